// Fuzz target of the host's binary readers of application data: the texture container (its
// checks, every texture's set-up and the decoding for upload), texture records over raw texel
// bytes, and the GPU program binary. Each reader gets a copy of exactly the bytes it may read,
// so that a read past them is caught.
#include <kiv/gxm.h>
#include <kiv/gxt.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gxm/program_format.h"
#include "gxm/texture_decode.h"

namespace {

constexpr KivGxmTextureFormat kFormats[] = {
    KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB,
    KIV_GXM_TEXTURE_FORMAT_U8_1RRR,       KIV_GXM_TEXTURE_FORMAT_U8_R000,
    KIV_GXM_TEXTURE_FORMAT_U8_R111,       KIV_GXM_TEXTURE_FORMAT_U16_000R,
    KIV_GXM_TEXTURE_FORMAT_F16_R000,      KIV_GXM_TEXTURE_FORMAT_F32M_R000,
    KIV_GXM_TEXTURE_FORMAT_F32M_000R,     KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR,
    KIV_GXM_TEXTURE_FORMAT_UBC2_ABGR,     KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR,
    KIV_GXM_TEXTURE_FORMAT_P4_ABGR,       KIV_GXM_TEXTURE_FORMAT_P8_ABGR,
    KIV_GXM_TEXTURE_FORMAT_YVU420P2_CSC0, KIV_GXM_TEXTURE_FORMAT_YUV420P3_CSC0,
};

// The decoded levels must match the record's dimensions.
void Decode(const KivGxmTexture& texture) {
    kivhost::gxm::DecodedTexture decoded;
    kivhost::gxm::DecodeTexture(texture, &decoded);
    for (const auto& level : decoded.levels) {
        if (level.texels.size() < size_t(level.width) * level.height) __builtin_trap();
    }
}

void FuzzContainer(const uint8_t* data, size_t size) {
    if (kivGxtCheckDataSize(data, size) != 0) return;
    const uint32_t count = kivGxtGetTextureCount(data);
    const void* texels = kivGxtGetDataAddress(data);
    if (count == 0 || !texels) __builtin_trap();
    for (uint32_t i = 0; i < count; ++i) {
        KivGxmTexture texture;
        if (kivGxtInitTexture(&texture, data, texels, i) == 0) Decode(texture);
    }
}

// Raw texel bytes under a record whose format, layout and size come from the first bytes; the
// texels are copied to exactly the size the record says it reads, as an application allocates.
void FuzzRecord(const uint8_t* data, size_t size) {
    if (size < 8) return;
    const KivGxmTextureFormat format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    const uint32_t width = 1 + (data[1] | (data[2] & 1) << 8);
    const uint32_t height = 1 + (data[3] | (data[4] & 1) << 8);
    const uint32_t mips = data[5] % 14;
    KivGxmTexture texture;
    std::vector<uint8_t> palette(256 * 4);
    int rc;
    switch (data[6] % 3) {
        case 0:
            rc = kivGxmTextureInitLinear(&texture, data, format, width, height, mips);
            break;
        case 1:
            rc = kivGxmTextureInitSwizzled(&texture, data, format, width, height, mips);
            break;
        default:
            rc = kivGxmTextureInitTiled(&texture, data, format, width, height, mips);
            break;
    }
    if (rc != 0) return;
    const size_t need = kivhost::gxm::TextureDataSize(texture);
    if (need == 0 || need > size - 8 || need > (8u << 20)) return;
    std::vector<uint8_t> texels(data + 8, data + 8 + need);
    texture.data = texels.data();
    std::memcpy(palette.data(), data + 8, std::min(palette.size(), size - 8));
    if (data[7] & 1) kivGxmTextureSetPalette(&texture, palette.data());
    Decode(texture);
}

void FuzzProgram(const uint8_t* data, size_t size) {
    if (size < kivhost::gxm::kProgramHeaderSize) return;
    // A binary is read up to the size its header states, so only a stated size within the
    // bytes is the reader's to check.
    const uint32_t stated = kivhost::gxm::ProgramExactSize(data);
    if (stated != 0 && stated > size) return;
    kivhost::gxm::ProgramContent content;
    std::string error;
    if (kivhost::gxm::DecodeProgram(data, &content, &error)) {
        if (content.glsl.size() > stated) __builtin_trap();
        // What was read writes back to a binary that reads the same.
        const std::vector<uint8_t> again = kivhost::gxm::EncodeProgram(content);
        kivhost::gxm::ProgramContent reread;
        if (!kivhost::gxm::DecodeProgram(again.data(), &reread, &error) ||
            reread.glsl != content.glsl || reread.parameters.size() != content.parameters.size()) {
            __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Containers and programs are recognised by their magic, so the tools' files are seeds
    // as they are; the record reader takes every input.
    std::vector<uint8_t> copy(data, data + size);
    if (size >= 4 && std::memcmp(data, "GXT", 4) == 0) FuzzContainer(copy.data(), copy.size());
    // A program's header is read before its stated size is known: a program is at least that.
    if (size >= kivhost::gxm::kProgramHeaderSize && std::memcmp(data, "CGO", 4) == 0) {
        const uint32_t stated = kivhost::gxm::ProgramExactSize(data);
        // The stored array is the stated size padded to 4 bytes: cut to the bytes it owns.
        if (stated && stated <= size) copy.resize(stated);
        FuzzProgram(copy.data(), copy.size());
    }
    FuzzRecord(data, size);
    return 0;
}
