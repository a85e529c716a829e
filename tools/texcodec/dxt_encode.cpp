// DXT block encoding: end points are a block's brightest and darkest texels, each texel takes
// the nearest of the colours the decoder gives.
#include "dxt_encode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gxm/texture_decode.h"

namespace texcodec {

namespace {

uint16_t To565(const uint8_t* p) {
    return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
}

// One colour block: end points are the brightest and darkest texels, each texel takes the
// nearest of the four decoded colours.
void EncodeColorBlock(const uint8_t texels[64], uint8_t out[8]) {
    int lo = 0, hi = 0;
    auto luma = [&](int i) {
        return texels[i * 4] * 3 + texels[i * 4 + 1] * 6 + texels[i * 4 + 2];
    };
    for (int i = 1; i < 16; ++i) {
        if (luma(i) < luma(lo)) lo = i;
        if (luma(i) > luma(hi)) hi = i;
    }
    uint16_t c0 = To565(&texels[hi * 4]), c1 = To565(&texels[lo * 4]);
    if (c0 < c1) std::swap(c0, c1);
    out[0] = uint8_t(c0), out[1] = uint8_t(c0 >> 8), out[2] = uint8_t(c1),
    out[3] = uint8_t(c1 >> 8);
    std::memset(out + 4, 0, 4);
    if (c0 == c1) return;
    // The decoder's four colours at once: a probe block whose first four texels take the codes
    // 0 to 3 (a texel's colour depends on the end points and its own code alone).
    uint8_t probe[8] = {out[0], out[1], out[2], out[3], 0xE4, 0, 0, 0};
    uint8_t decoded[64];
    kivhost::gxm::DecodeDxtBlock(kivhost::gxm::TexelKind::kDxt1, probe, decoded);
    uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, best_error = 1 << 30;
        for (int code = 0; code < 4; ++code) {
            int error = 0;
            for (int k = 0; k < 3; ++k) {
                const int d = int(texels[i * 4 + k]) - decoded[code * 4 + k];
                error += d * d;
            }
            if (error < best_error) best = code, best_error = error;
        }
        bits |= uint32_t(best) << (2 * i);
    }
    for (int k = 0; k < 4; ++k) out[4 + k] = uint8_t(bits >> (8 * k));
}

void EncodeAlphaBlock(const uint8_t texels[64], uint8_t out[8]) {
    int a0 = 0, a1 = 255;
    for (int i = 0; i < 16; ++i)
        a0 = std::max<int>(a0, texels[i * 4 + 3]), a1 = std::min<int>(a1, texels[i * 4 + 3]);
    out[0] = uint8_t(a0), out[1] = uint8_t(a1);
    int palette[8] = {a0, a1};
    for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * a0 + k * a1) / 7;
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0;
        for (int code = 1; code < 8; ++code) {
            if (std::abs(palette[code] - texels[i * 4 + 3]) <
                std::abs(palette[best] - texels[i * 4 + 3]))
                best = code;
        }
        if (a0 == a1) best = 0;
        bits |= uint64_t(best) << (3 * i);
    }
    for (int k = 0; k < 6; ++k) out[2 + k] = uint8_t(bits >> (8 * k));
}

// Explicit alpha: four bits a texel.
void EncodeExplicitAlphaBlock(const uint8_t texels[64], uint8_t out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t((texels[(2 * i) * 4 + 3] >> 4) | (texels[(2 * i + 1) * 4 + 3] >> 4) << 4);
}

}  // namespace

std::vector<uint8_t> EncodeDxt(const Image& image, DxtKind kind) {
    const bool with_alpha = kind != DxtKind::kDxt1;
    const uint32_t bw = (image.width + 3) / 4, bh = (image.height + 3) / 4;
    std::vector<uint8_t> out;
    out.reserve(size_t(bw) * bh * (with_alpha ? 16 : 8));
    for (uint32_t by = 0; by < bh; ++by) {
        for (uint32_t bx = 0; bx < bw; ++bx) {
            uint8_t texels[64];
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = std::min(bx * 4 + i % 4, image.width - 1);
                const uint32_t y = std::min(by * 4 + i / 4, image.height - 1);
                std::memcpy(&texels[i * 4], &image.rgba[(size_t(y) * image.width + x) * 4], 4);
            }
            uint8_t block[16];
            if (kind == DxtKind::kDxt5) EncodeAlphaBlock(texels, block);
            if (kind == DxtKind::kDxt3) EncodeExplicitAlphaBlock(texels, block);
            EncodeColorBlock(texels, with_alpha ? block + 8 : block);
            out.insert(out.end(), block, block + (with_alpha ? 16 : 8));
        }
    }
    return out;
}

}  // namespace texcodec
