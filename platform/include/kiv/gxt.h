/* Texture containers: a header, one record per texture, the texture data and the palettes.
 *
 * Layout (little-endian):
 *   header, 32 bytes: "GXT\0", u32 version (1), u32 texture count, u32 data offset,
 *     u32 data size, u32 P4 palette count, u32 P8 palette count, u32 0
 *   per texture, 32 bytes: u32 data offset, u32 data size, i32 palette index (-1: none),
 *     u32 texture type, u32 texture format, u16 width, u16 height, u16 mip count, 6 bytes 0
 *   the data area: texture data, then the P4 palettes (16 words each), then the P8 palettes
 *     (256 words each); offsets count from the start of the container. */
#ifndef KIV_GXT_H
#define KIV_GXT_H

#include <kiv/gxm.h>

KIV_EXTERN_C_BEGIN

#define KIV_GXT_ERROR_INVALID_VALUE ((int32_t)0x805D0001)
#define KIV_GXT_ERROR_INVALID_POINTER ((int32_t)0x805D0002)
#define KIV_GXT_ERROR_INVALID_DATA ((int32_t)0x805D0003)
#define KIV_GXT_ERROR_UNSUPPORTED_VERSION ((int32_t)0x805D0004)

#define KIV_GXT_HEADER_SIZE 32u
#define KIV_GXT_TEXTURE_INFO_SIZE 32u
#define KIV_GXT_VERSION 1u

/* 0 when the container is whole and consistent; a negative code otherwise. */
int kivGxtCheckData(const void* gxt);
/* Host-named: the same check bounded by the size of the file image. */
int kivGxtCheckDataSize(const void* gxt, KivSize size);
uint32_t kivGxtGetTextureCount(const void* gxt);
uint32_t kivGxtGetHeaderSize(const void* gxt);
uint32_t kivGxtGetDataSize(const void* gxt);
const void* kivGxtGetDataAddress(const void* gxt);
/* Fills the record of texture `index` over the data area at textureData (the container's own
 * data area, or a copy of it). */
int kivGxtInitTexture(KivGxmTexture* texture, const void* gxt, const void* textureData,
                      uint32_t index);

KIV_EXTERN_C_END

#endif
