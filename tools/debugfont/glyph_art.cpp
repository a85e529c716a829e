// Parsing and packing of the debug font's text art.
#include "glyph_art.h"

#include <sstream>

namespace debugfont {

// Blocks read before an error stay in `glyphs`, so its content counts only when the result is
// true.
bool ParseGlyphArt(const std::string& text, std::vector<GlyphRows>* glyphs, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    glyphs->clear();
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(line_no) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_no;
        if (line.rfind("glyph ", 0) != 0) continue;
        // The count so far fixes the next code: after 33 glyphs only "glyph 65" is accepted. A
        // repeated, skipped or misplaced block therefore fails at its heading.
        const int expected = kFirstChar + static_cast<int>(glyphs->size());
        if (line != "glyph " + std::to_string(expected)) {
            return fail("expected \"glyph " + std::to_string(expected) + "\"");
        }
        GlyphRows rows;
        for (std::string& row : rows) {
            // Rows are read past the outer loop, so they are counted here to keep the line numbers
            // in messages right.
            ++line_no;
            if (!std::getline(in, row)) return fail("glyph cut short");
            if (row.size() != kColumns || row.find_first_not_of("#.") != std::string::npos) {
                return fail("a row is 8 characters of \"#\" and \".\"");
            }
        }
        glyphs->push_back(rows);
        if (glyphs->size() > kNumChars) return fail("more than 95 glyphs");
    }
    // Reached at the end of the text, so this catches a file that stops early or has no blocks at
    // all.
    if (glyphs->size() != kNumChars) {
        *error = "found " + std::to_string(glyphs->size()) + " glyphs, not 95";
        return false;
    }
    return true;
}

std::vector<uint16_t> PackGlyphs(const std::vector<GlyphRows>& glyphs) {
    std::vector<uint16_t> words;
    words.reserve(glyphs.size() * kRows);
    for (const GlyphRows& rows : glyphs) {
        for (const std::string& row : rows) {
            uint16_t word = 0;
            for (int b = 0; b < kColumns; ++b) {
                // Column b becomes bit b: "##......" packs to 0x0003, and ink in column 7 alone to
                // 0x0080.
                if (row[b] == '#') word |= uint16_t(1u << b);
            }
            words.push_back(word);
        }
    }
    return words;
}

}  // namespace debugfont
