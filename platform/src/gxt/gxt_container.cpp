// Texture containers in our own layout (see kiv/gxt.h): checks and texture set-up.
#include <kiv/gxt.h>

#include <cstring>

#include "gxm/texture_decode.h"
#include "gxt/gxt_layout.h"

namespace {

using kivhost::gxt::Read32;

// Checks the container; `size` bounds every offset when known (0 = trust the header).
int Check(const void* gxt, KivSize size) {
    // Both public checks and the getters come through here, so the fields are read from the raw
    // bytes again on each call and nothing is cached.
    if (!gxt) return KIV_GXT_ERROR_INVALID_POINTER;
    const auto* p = static_cast<const uint8_t*>(gxt);
    // The header must fit before its fields are read. With size 0 the length is unknown and this
    // test is skipped.
    if (size && size < KIV_GXT_HEADER_SIZE) return KIV_GXT_ERROR_INVALID_DATA;
    if (std::memcmp(p, "GXT\0", 4) != 0) return KIV_GXT_ERROR_INVALID_DATA;
    if (Read32(p + 4) != KIV_GXT_VERSION) return KIV_GXT_ERROR_UNSUPPORTED_VERSION;
    const uint32_t count = Read32(p + 8), data_offset = Read32(p + 12), data_size = Read32(p + 16);
    const uint32_t p4 = Read32(p + 20), p8 = Read32(p + 24);
    // The caps also keep the later sums small: 4096 palettes of both kinds take 4096 * 64 + 4096 *
    // 1024 = 4456448 bytes.
    if (count == 0 || count > 4096 || p4 > 4096 || p8 > 4096) return KIV_GXT_ERROR_INVALID_DATA;
    // The data area must start right behind the info table, so the stored offset can take one
    // value for a given count.
    if (data_offset != KIV_GXT_HEADER_SIZE + count * KIV_GXT_TEXTURE_INFO_SIZE) {
        return KIV_GXT_ERROR_INVALID_DATA;
    }
    // Added in 64 bits, because 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the size
    // test.
    const uint64_t end = uint64_t(data_offset) + data_size;
    if (size && end > size) return KIV_GXT_ERROR_INVALID_DATA;
    // A P4 palette is 16 colours of 4 bytes, a P8 palette 256 of them. Two P4 and one P8 take 128
    // + 1024 = 1152 bytes.
    const uint64_t palettes = uint64_t(p4) * 64 + uint64_t(p8) * 1024;
    if (palettes > data_size) return KIV_GXT_ERROR_INVALID_DATA;
    // Palettes fill the end of the data area, so texels have to stop where they begin.
    const uint64_t texture_end = end - palettes;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* info = p + KIV_GXT_HEADER_SIZE + i * KIV_GXT_TEXTURE_INFO_SIZE;
        // Offsets count from the start of the container, not of the data area. Ranges are held to
        // their bounds, but two textures may share bytes.
        const uint64_t offset = Read32(info), bytes = Read32(info + 4);
        const int32_t palette = int32_t(Read32(info + 8));
        const uint32_t format = Read32(info + 16);
        if (offset < data_offset || offset + bytes > texture_end) return KIV_GXT_ERROR_INVALID_DATA;
        if (kivhost::gxt::IsPaletted(format)) {
            // P4 and P8 palettes are numbered separately, each from 0. The field is ignored for
            // other formats, where the writer stores -1.
            const uint32_t limit = format == KIV_GXM_TEXTURE_FORMAT_P4_ABGR ? p4 : p8;
            if (palette < 0 || uint32_t(palette) >= limit) return KIV_GXT_ERROR_INVALID_DATA;
        }
        if (kivhost::gxt::Read16(info + 20) == 0 || kivhost::gxt::Read16(info + 22) == 0) {
            return KIV_GXT_ERROR_INVALID_DATA;
        }
    }
    return 0;
}

}  // namespace

extern "C" {

int kivGxtCheckData(const void* gxt) {
    return Check(gxt, 0);
}

// Size 0 is refused here because Check would take it as "length unknown" and skip the bounds.
int kivGxtCheckDataSize(const void* gxt, KivSize size) {
    return size == 0 ? KIV_GXT_ERROR_INVALID_DATA : Check(gxt, size);
}

// A valid container has at least one texture, so 0 can only mean that the check failed.
uint32_t kivGxtGetTextureCount(const void* gxt) {
    return Check(gxt, 0) == 0 ? Read32(static_cast<const uint8_t*>(gxt) + 8) : 0;
}

// This is the data offset: the fixed header and the info table together.
uint32_t kivGxtGetHeaderSize(const void* gxt) {
    return Check(gxt, 0) == 0 ? Read32(static_cast<const uint8_t*>(gxt) + 12) : 0;
}

uint32_t kivGxtGetDataSize(const void* gxt) {
    return Check(gxt, 0) == 0 ? Read32(static_cast<const uint8_t*>(gxt) + 16) : 0;
}

const void* kivGxtGetDataAddress(const void* gxt) {
    if (Check(gxt, 0) != 0) return nullptr;
    return static_cast<const uint8_t*>(gxt) + Read32(static_cast<const uint8_t*>(gxt) + 12);
}

// The data area may have been copied elsewhere, such as into GPU memory, so texels and palettes
// are addressed from textureData and only the header and info table are read from gxt.
int kivGxtInitTexture(KivGxmTexture* texture, const void* gxt, const void* textureData,
                      uint32_t index) {
    if (!texture || !textureData) return KIV_GXT_ERROR_INVALID_POINTER;
    const int checked = Check(gxt, 0);
    if (checked != 0) return checked;
    const auto* p = static_cast<const uint8_t*>(gxt);
    if (index >= Read32(p + 8)) return KIV_GXT_ERROR_INVALID_VALUE;
    const uint32_t data_offset = Read32(p + 12), data_size = Read32(p + 16);
    const uint8_t* info = p + KIV_GXT_HEADER_SIZE + index * KIV_GXT_TEXTURE_INFO_SIZE;
    const auto* data = static_cast<const uint8_t*>(textureData);
    // Rebases the offset onto the data area: with the data at 96, a texture stored at 112 starts
    // at textureData + 16.
    const uint8_t* texels = data + (Read32(info) - data_offset);
    const uint32_t type = Read32(info + 12), format = Read32(info + 16);
    const uint32_t width = kivhost::gxt::Read16(info + 20),
                   height = kivhost::gxt::Read16(info + 22);
    const uint32_t mips = kivhost::gxt::Read16(info + 24);
    int result;
    if (type == KIV_GXM_TEXTURE_SWIZZLED) {
        result = kivGxmTextureInitSwizzled(texture, texels, format, width, height, mips);
    } else if (type == KIV_GXM_TEXTURE_TILED) {
        result = kivGxmTextureInitTiled(texture, texels, format, width, height, mips);
    } else if (type == KIV_GXM_TEXTURE_LINEAR) {
        result = kivGxmTextureInitLinear(texture, texels, format, width, height, mips);
    } else {
        return KIV_GXT_ERROR_INVALID_DATA;
    }
    if (result < 0) return result;
    // The texels the GPU reads for these dimensions must lie within the texture's stored bytes.
    if (kivhost::gxm::TextureDataSize(*texture) > Read32(info + 4))
        return KIV_GXT_ERROR_INVALID_DATA;
    if (kivhost::gxt::IsPaletted(format)) {
        const uint32_t p4 = Read32(p + 20), p8 = Read32(p + 24);
        const uint32_t palette = Read32(info + 8);
        // Counted back from the end of the data area; Check has made sure that this cannot go
        // below zero. With data_size 2000, two P4 palettes and one P8, the palettes start at 848,
        // the second P4 palette is at 912 and the P8 palette at 976, ending at 2000.
        const size_t palette_start = data_size - (size_t(p4) * 64 + size_t(p8) * 1024);
        const size_t at = format == KIV_GXM_TEXTURE_FORMAT_P4_ABGR
                              ? palette_start + size_t(palette) * 64
                              : palette_start + size_t(p4) * 64 + size_t(palette) * 1024;
        kivGxmTextureSetPalette(texture, data + at);
    }
    return 0;
}

}  // extern "C"
