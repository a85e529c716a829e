/*
 * Builds a container in one growing buffer. Zeroed room for the header and info table comes first,
 * then texels are appended while each texture's info is filled in, then the palettes; the header
 * goes in last, when counts and sizes are known. Both loops must walk the textures in the same
 * order, or the palette numbers would point at the wrong palettes.
 */
#include "gxt/gxt_layout.h"

#include <kiv/gxt.h>

#include <cstring>

namespace kivhost::gxt {
namespace {

// Overwrites four bytes that must already exist, lowest byte first, as Read32 expects: 0x11223344
// becomes 44 33 22 11.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) out[at + k] = uint8_t(value >> (8 * k));
}
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

}  // namespace

std::vector<uint8_t> WriteContainer(const std::vector<TextureEntry>& textures) {
    const size_t data_offset = KIV_GXT_HEADER_SIZE + textures.size() * KIV_GXT_TEXTURE_INFO_SIZE;
    std::vector<uint8_t> out(data_offset, 0);
    uint32_t p4 = 0, p8 = 0;
    std::vector<int32_t> palette_index;
    for (size_t i = 0; i < textures.size(); ++i) {
        const TextureEntry& t = textures[i];
        const size_t info = KIV_GXT_HEADER_SIZE + i * KIV_GXT_TEXTURE_INFO_SIZE;
        while (out.size() % 16) out.push_back(0);  // keep texel data aligned
        Put32(out, info, uint32_t(out.size()));
        Put32(out, info + 4, uint32_t(t.texels.size()));
        // Each kind counts from 0: formats P8, P4, P8 get palettes 0, 0, 1.
        int32_t palette = -1;
        if (t.format == KIV_GXM_TEXTURE_FORMAT_P4_ABGR) palette = int32_t(p4++);
        if (t.format == KIV_GXM_TEXTURE_FORMAT_P8_ABGR) palette = int32_t(p8++);
        Put32(out, info + 8, uint32_t(palette));
        Put32(out, info + 12, t.type);
        Put32(out, info + 16, t.format);
        Put16(out, info + 20, t.width);
        Put16(out, info + 22, t.height);
        Put16(out, info + 24, t.mips);
        out.insert(out.end(), t.texels.begin(), t.texels.end());
    }
    // Palettes close the data area: all P4 palettes, then all P8 palettes.
    for (uint32_t pass = 0; pass < 2; ++pass) {
        const uint32_t format =
            pass == 0 ? KIV_GXM_TEXTURE_FORMAT_P4_ABGR : KIV_GXM_TEXTURE_FORMAT_P8_ABGR;
        const size_t bytes = pass == 0 ? 64 : 1024;
        for (const TextureEntry& t : textures) {
            if (t.format != format) continue;
            std::vector<uint8_t> palette = t.palette;
            // The reader finds a palette by multiplying its index, so each must have exactly this
            // size; short ones are padded with zeros and long ones cut.
            palette.resize(bytes, 0);
            out.insert(out.end(), palette.begin(), palette.end());
        }
    }
    std::memcpy(out.data(), "GXT\0", 4);
    Put32(out, 4, KIV_GXT_VERSION);
    Put32(out, 8, uint32_t(textures.size()));
    Put32(out, 12, uint32_t(data_offset));
    Put32(out, 16, uint32_t(out.size() - data_offset));
    Put32(out, 20, p4);
    Put32(out, 24, p8);
    return out;
}

}  // namespace kivhost::gxt
