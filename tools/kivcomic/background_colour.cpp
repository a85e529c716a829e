// Background blocks: RGB565 colours expanded to 8 bits as the reader's texture decoder does, and
// the nearest of them to a written colour.
#include "background_colour.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace kivcomic {
namespace {

// A channel of `bits` bits widened to 8, its high bits repeated into the low ones.
unsigned Widen(unsigned value, unsigned bits) {
    return value << (8 - bits) | value >> (2 * bits - 8);
}

std::array<unsigned, 3> Expand565(unsigned colour) {
    return {Widen(colour >> 11, 5), Widen((colour >> 5) & 63, 6), Widen(colour & 31, 5)};
}

// The `bits`-bit value whose widening is nearest to the 8-bit one.
unsigned Nearest(unsigned value, unsigned bits) {
    unsigned best = 0;
    for (unsigned v = 1; v < 1u << bits; ++v)
        if (std::abs(int(Widen(v, bits)) - int(value)) <
            std::abs(int(Widen(best, bits)) - int(value)))
            best = v;
    return best;
}

}  // namespace

Rgb BlockColour(const Block& block) {
    const unsigned first = block[0] & 0xFFFF, second = block[0] >> 16;
    const std::array<unsigned, 3> c0 = Expand565(first), c1 = Expand565(second);
    std::array<std::array<unsigned, 3>, 4> palette{c0, c1};
    for (int c = 0; c < 3; ++c) {
        // Four colours when the first is the larger, else three and transparent black.
        palette[2][c] = first > second ? (2 * c0[c] + c1[c]) / 3 : (c0[c] + c1[c]) / 2;
        palette[3][c] = first > second ? (c0[c] + 2 * c1[c]) / 3 : 0;
    }
    std::array<unsigned, 3> sum{};
    for (int texel = 0; texel < 16; ++texel)
        for (int c = 0; c < 3; ++c) sum[c] += palette[(block[1] >> (2 * texel)) & 3][c];
    return {uint8_t((sum[0] + 8) / 16), uint8_t((sum[1] + 8) / 16), uint8_t((sum[2] + 8) / 16)};
}

Block PlainBlock(const Rgb& colour) {
    const uint32_t c565 =
        Nearest(colour[0], 5) << 11 | Nearest(colour[1], 6) << 5 | Nearest(colour[2], 5);
    // Both end colours the same and every texel the first.
    return {c565 | c565 << 16, 0};
}

bool ParseColour(const std::string& text, Rgb* colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
    *colour = {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return true;
}

std::string WriteBackground(const Block& block) {
    char text[32];
    const Rgb colour = BlockColour(block);
    if (PlainBlock(colour) == block)
        std::snprintf(text, sizeof text, "#%02x%02x%02x", colour[0], colour[1], colour[2]);
    else
        std::snprintf(text, sizeof text, "0x%X 0x%X", block[0], block[1]);
    return text;
}

}  // namespace kivcomic
