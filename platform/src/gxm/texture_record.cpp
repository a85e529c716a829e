// Texture records: plain data filled on the CPU, safe to build on any thread.
#include <kiv/gxm.h>

#include "gxm/texture_decode.h"

namespace {

// Checks the arguments, then rebuilds the record from scratch, so a palette, filters or address
// modes set earlier are lost and the setters have to run after it. A null record or a bad size
// returns before anything is written. An unsupported format or null data is reported only once the
// fields are filled in, so the getters work on such a record although the call returned an error.
int InitRecord(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format, uint32_t type,
               uint32_t width, uint32_t height, uint32_t mips, uint32_t byte_stride) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    // 13 levels are the full chain of the largest size: 4096 is 2 to the 12th, so halving down to
    // 1 gives 12 + 1 levels. A count of 0 passes and is stored as it is.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || mips > 13) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    *texture = KivGxmTexture{};
    texture->data = data;
    texture->format = format;
    texture->type = type;
    texture->width = width;
    texture->height = height;
    texture->mipCount = mips;
    texture->byteStride = byte_stride;
    texture->uAddrMode = KIV_GXM_TEXTURE_ADDR_CLAMP;
    texture->vAddrMode = KIV_GXM_TEXTURE_ADDR_CLAMP;
    texture->lodBias = 31;
    // A format the GPU cannot show keeps its record (it samples as magenta) but is refused.
    if (kivhost::gxm::LookupFormat(format).kind == kivhost::gxm::TexelKind::kRefused) {
        return KIV_GXM_ERROR_UNSUPPORTED;
    }
    // Checked last, so a refused format with null data reports the format.
    return data ? 0 : KIV_GXM_ERROR_INVALID_POINTER;
}

}  // namespace

extern "C" {

int kivGxmTextureInitLinear(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format,
                            uint32_t width, uint32_t height, uint32_t mipCount) {
    return InitRecord(texture, data, format, KIV_GXM_TEXTURE_LINEAR, width, height, mipCount, 0);
}

int kivGxmTextureInitLinearStrided(KivGxmTexture* texture, const void* data,
                                   KivGxmTextureFormat format, uint32_t width, uint32_t height,
                                   uint32_t byteStride) {
    const auto info = kivhost::gxm::LookupFormat(format);
    // Runs before InitRecord, so a failure here leaves the record untouched. P4 and YUV have 0
    // element bytes and a DXT element is a 4x4 block, so none of them has a bytes-per-pixel row to
    // hold against the stride. A row of 100 pixels at 4 bytes each needs a stride of at least 400.
    // A width big enough to wrap the product is still refused by InitRecord's limit of 4096.
    if (info.element_bytes == 0 || kivhost::gxm::IsBlockFormat(info.kind) ||
        byteStride < width * info.element_bytes) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    return InitRecord(texture, data, format, KIV_GXM_TEXTURE_LINEAR_STRIDED, width, height, 1,
                      byteStride);
}

int kivGxmTextureInitSwizzled(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format,
                              uint32_t width, uint32_t height, uint32_t mipCount) {
    return InitRecord(texture, data, format, KIV_GXM_TEXTURE_SWIZZLED, width, height, mipCount, 0);
}

int kivGxmTextureInitTiled(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format,
                           uint32_t width, uint32_t height, uint32_t mipCount) {
    return InitRecord(texture, data, format, KIV_GXM_TEXTURE_TILED, width, height, mipCount, 0);
}

int kivGxmTextureSetMinFilter(KivGxmTexture* texture, uint32_t filter) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    // Compared at full width, before the cast: 256 would otherwise be stored as 0.
    if (filter > KIV_GXM_TEXTURE_FILTER_ANISO_LINEAR) return KIV_GXM_ERROR_INVALID_VALUE;
    texture->minFilter = uint8_t(filter);
    return 0;
}

int kivGxmTextureSetMagFilter(KivGxmTexture* texture, uint32_t filter) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    if (filter > KIV_GXM_TEXTURE_FILTER_ANISO_LINEAR) return KIV_GXM_ERROR_INVALID_VALUE;
    texture->magFilter = uint8_t(filter);
    return 0;
}

int kivGxmTextureSetMipFilter(KivGxmTexture* texture, uint32_t mipFilter) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    if (mipFilter != KIV_GXM_TEXTURE_MIP_FILTER_DISABLED &&
        mipFilter != KIV_GXM_TEXTURE_MIP_FILTER_ENABLED) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    texture->mipFilter = uint16_t(mipFilter);
    return 0;
}

int kivGxmTextureSetUAddrMode(KivGxmTexture* texture, uint32_t mode) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    if (mode > KIV_GXM_TEXTURE_ADDR_CLAMP_HALF_BORDER) return KIV_GXM_ERROR_INVALID_VALUE;
    texture->uAddrMode = uint8_t(mode);
    return 0;
}

int kivGxmTextureSetVAddrMode(KivGxmTexture* texture, uint32_t mode) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    if (mode > KIV_GXM_TEXTURE_ADDR_CLAMP_HALF_BORDER) return KIV_GXM_ERROR_INVALID_VALUE;
    texture->vAddrMode = uint8_t(mode);
    return 0;
}

int kivGxmTextureSetAnisoMode(KivGxmTexture* texture, uint32_t mode) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    texture->anisoMode = uint16_t(mode);
    return 0;
}

int kivGxmTextureSetLodBias(KivGxmTexture* texture, uint32_t bias) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    if (bias > 63) return KIV_GXM_ERROR_INVALID_VALUE;
    texture->lodBias = bias;
    return 0;
}

int kivGxmTextureSetPalette(KivGxmTexture* texture, const void* palette) {
    if (!texture) return KIV_GXM_ERROR_INVALID_POINTER;
    // Only the pointer is kept, so the entries have to stay in place for as long as the record is
    // decoded. Null is accepted and takes the palette away.
    texture->palette = palette;
    return 0;
}

KivGxmTextureFormat kivGxmTextureGetFormat(const KivGxmTexture* texture) {
    // A null record gives 0, which the caller cannot tell from a stored 0.
    return texture ? texture->format : 0;
}
uint32_t kivGxmTextureGetType(const KivGxmTexture* texture) {
    return texture ? texture->type : 0;
}
uint32_t kivGxmTextureGetWidth(const KivGxmTexture* texture) {
    return texture ? texture->width : 0;
}
uint32_t kivGxmTextureGetHeight(const KivGxmTexture* texture) {
    return texture ? texture->height : 0;
}
uint32_t kivGxmTextureGetMipmapCount(const KivGxmTexture* texture) {
    return texture ? texture->mipCount : 0;
}
const void* kivGxmTextureGetData(const KivGxmTexture* texture) {
    // Null for a null record and also for one initialised with null data.
    return texture ? texture->data : nullptr;
}

}  // extern "C"
