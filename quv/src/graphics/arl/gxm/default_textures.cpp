// Default textures: solid white and blue, and the noise texture.
#include "graphics/arl/gxm/default_textures.h"

#include <cstring>
#include <vector>

namespace quv::graph {
namespace {

// Builds the small built-in textures on the CPU, as arrays of 32-bit texels, and uploads them
// through CreateTexture2D with repeat wrapping.
unsigned Channel(uint32_t v) {
    // The top 23 bits of v become the mantissa of a float from 2 up to but not including 4, mapped
    // below to 0 up to 1: v = 0x80000000 gives 3.0, then 0.5, then 127.
    const uint32_t bits = (v >> 9) | 0x40000000u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    float t = ((f - 3.0f) + 1.0f) * 0.5f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    return unsigned(t * 255.0f);
}

quv::common::SharedPtr<arl::Texture2D> Solid(quv::common::SharedPtr<arl::VramAllocator> alloc,
                                             uint32_t word) {
    const std::vector<uint32_t> texels(16 * 16, word);
    auto tex = CreateTexture2D<unsigned int>(std::move(alloc), {16, 16}, texels.data(), {}, 0);
    if (tex) {
        tex->setWrapS(arl::REPEAT);
        tex->setWrapT(arl::REPEAT);
        tex->setMinFilter(arl::NEAREST, false);
        tex->setMagFilter(arl::NEAREST);
    }
    return tex;
}

}  // namespace

namespace glwrap_internal {

void DefaultTexturesBase::initialize(quv::common::SharedPtr<arl::VramAllocator> alloc) {
    m_white = Solid(alloc, 0xFFFFFFFFu);
    m_blue = Solid(alloc, 0x000000FFu);
    // Four steps of a multiplicative generator a texel, one channel each.
    std::vector<uint32_t> noise(64 * 64);
    // The seed must not be 0, where the sequence would stick; as the multiplier is odd, a nonzero
    // state never wraps to 0. Being fixed, the seed gives the same noise each time.
    uint32_t state = 1;
    for (uint32_t& word : noise) {
        const uint32_t a = state * 16807u, b = a * 16807u, c = b * 16807u, d = c * 16807u;
        state = d;
        word = Channel(a) | Channel(b) << 8 | Channel(c) << 16 | Channel(d) << 24;
    }
    m_noise64 = CreateTexture2D<unsigned int>(alloc, {64, 64}, noise.data(), {}, 0);
    if (m_noise64) {
        m_noise64->setWrapS(arl::REPEAT);
        m_noise64->setWrapT(arl::REPEAT);
    }
}

void DefaultTexturesBase::finalize() {
    m_blue.reset();
    m_white.reset();
    m_noise64.reset();
}

}  // namespace glwrap_internal

}  // namespace quv::graph
