// A spread's background: the DXT1 block the reader shows behind its page, and the colour a
// person writes for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kivcomic {

using Rgb = std::array<uint8_t, 3>;
using Block = std::array<uint32_t, 2>;

// The colour a DXT1 block shows on average: what transparent parts of a page are composited
// over.
Rgb BlockColour(const Block& block);
// The block of one colour, every texel the RGB565 colour nearest to it (the reader stretches
// the block over the screen, so a dithered one would show its pattern).
Block PlainBlock(const Rgb& colour);
// "#rrggbb" (either case) as a colour; false for anything else.
bool ParseColour(const std::string& text, Rgb* colour);
// The block as a comic.txt writes it: "#rrggbb" when it is one colour, else its two words.
std::string WriteBackground(const Block& block);

}  // namespace kivcomic
