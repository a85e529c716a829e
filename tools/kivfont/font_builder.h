// Bitmap font building: glyphs rendered at a pixel size into a sheet, with the character
// configuration that describes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivfont {

using Bytes = std::vector<uint8_t>;

struct KerningPair {
    uint32_t first, second;
    int32_t advance;  // in 1/2^s pixel, used instead of the first's advance
};

struct Options {
    std::string fontPath;
    // Outline fonts asked in order for the characters the first font lacks (a collection's
    // first face); kerning is the first font's only.
    std::vector<std::string> fallbackPaths;
    int pixelSize = 12;
    int lineHeight = 16;
    int exponent = 0;  // 2^exponent sub-pixel phases, at most 2
    int sheetWidth = 256;
    int sheetHeight = 128;
    // Code point 0 stands for the first font's own missing-glyph mark, which the reader draws
    // for the characters the font lacks.
    std::vector<uint32_t> codePoints;
    bool padButtons = false;  // pictures of the pad's twelve buttons at 0x10-0x1B
    bool fontKerning = true;
    std::vector<KerningPair> kerning;  // given pairs, overriding the font's
    std::string pictureName;           // written after the trailer word
};

struct Font {
    Bytes config;
    Bytes sheet;  // 32-bit DDS: white pixels, alpha = coverage
};

// False with a message when the font cannot be read or the glyphs do not fit the sheet.
bool Build(Options const& options, Font* font, std::string* error);

// Code points from "32-126,160-255" style ranges, where a range may also be the name of a set,
// "kanji": the 2,965 common ideographs of Japanese (the first level of the JIS X 0208 kanji);
// false on a malformed list or an unknown name.
bool ParseRanges(std::string const& text, std::vector<uint32_t>* codePoints);

// The sheet file name of a configuration name: its last four characters replaced by
// "_b.dds"; empty when the name is shorter than four characters.
std::string SheetName(std::string const& configName);

}  // namespace kivfont
