// Bitmap font building with FreeType: shifted outlines (or pad button pictures) per phase,
// shelf packing, kerning.
#include "font_builder.h"

#include "button_pictures.h"
#include "common_ideographs.h"
#include "texture_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace kivfont {

namespace {

// Bytes go out lowest first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
// Signed values are cast by the callers, so -1 becomes four FF bytes.
void Put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
// The float's bits are copied through memcpy, which avoids aliasing trouble, and then take the
// same byte order: 1.0 is 0x3F800000 and goes out as 00 00 80 3F.
void PutFloat(Bytes& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}

// x and y are texels in the sheet; left and top place the box from the pen and above the baseline.
// All zero means nothing was placed.
struct Placed {
    int x = 0, y = 0, width = 0, height = 0, left = 0, top = 0;
};

// The four phases match the largest exponent Build accepts, 2. The face is compared while kerning
// is gathered and must not be used after the faces are closed.
struct Glyph {
    uint32_t codePoint;
    FT_Face face;     // the outline font that draws it
    int32_t advance;  // 1/2^s pixel
    bool picture;
    Placed phases[4];
};

// Places rectangles left to right in rows, one pixel apart.
class Shelves {
public:
    Shelves(int width, int height) : m_width(width), m_height(height) {}
    // On a sheet 256 wide, a first picture 10 wide gets x = 1 and covers texels 1 to 10; the next
    // gets x = 12, so texel 11 stays blank. A row once left is not returned to, even if a narrower
    // picture would still fit there.
    bool Place(int width, int height, int* x, int* y) {
        if (m_x + width + 1 > m_width) {
            m_y += m_row + 1;
            m_x = 0;
            m_row = 0;
        }
        // The width is tested again because a picture wider than the whole sheet fails on a fresh
        // row too.
        if (width + 1 > m_width || m_y + height + 1 > m_height) return false;
        *x = m_x + 1;
        *y = m_y + 1;
        m_x += width + 1;
        // The row grows to its tallest picture, which decides how far down the next row starts.
        if (height > m_row) m_row = height;
        return true;
    }

private:
    // m_x and m_y are the blank column and row just before the next picture, hence the + 1 when a
    // place is given out.
    int m_width, m_height, m_x = 0, m_y = 0, m_row = 0;
};

// One phase of an outline glyph shifted right by phase / phases of a pixel, with its advance
// in 1/phases pixel; false when it has no picture (the advance is still given when known).
bool RenderOutline(FT_Face face, FT_UInt index, int phase, int phases, Coverage* out,
                   int32_t* advance) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) return false;
    FT_GlyphSlot slot = face->glyph;
    *advance = int32_t(std::lround(slot->advance.x * phases / 64.0));
    // The advance is taken before this test, so a glyph that is no outline still reports it. At 4
    // phases an advance of 672/64 pixels (10.5) becomes 42.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Outline units are 1/64 pixel, so phase 1 of 4 moves the shape by 16. The shift has to come
    // before rendering, since afterwards only pixels are left.
    FT_Outline_Translate(&slot->outline, FT_Pos(64 * phase / phases), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return false;
    FT_Bitmap const& bitmap = slot->bitmap;
    // A space ends here: no picture, but its advance is already set, and Build keeps the glyph for
    // it.
    if (bitmap.width == 0 || bitmap.rows == 0) return false;
    *out = {slot->bitmap_left, slot->bitmap_top, int(bitmap.width), int(bitmap.rows),
            Bytes(size_t(bitmap.width) * bitmap.rows)};
    // Rows are copied one at a time because FreeType's pitch may be larger than the width, while
    // Coverage holds its rows without padding.
    for (unsigned row = 0; row < bitmap.rows; ++row)
        std::memcpy(&out->pixels[row * bitmap.width], bitmap.buffer + row * bitmap.pitch,
                    bitmap.width);
    return true;
}

}  // namespace

// The last four characters are cut whatever they are: "menu.fnt" gives "menu_b.dds". A shorter
// name gives an empty string.
std::string SheetName(std::string const& configName) {
    if (configName.size() < 4) return {};
    return configName.substr(0, configName.size() - 4) + "_b.dds";
}

// "0x20-0x7E,kanji" adds 95 code points and then the named set. Results are appended, so
// overlapping ranges leave duplicates, and a false return can leave the earlier parts in the list.
bool ParseRanges(std::string const& text, std::vector<uint32_t>* codePoints) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty() && std::isalpha(static_cast<unsigned char>(part[0]))) {
            if (!CommonIdeographs(part, codePoints)) return false;
            continue;
        }
        unsigned long first, last;
        char* end;
        // Base 0 accepts decimal, 0x hex and octal with a leading zero, so "010" is 8. An empty
        // part between two commas has no digits and fails on the next test.
        first = std::strtoul(part.c_str(), &end, 0);
        if (end == part.c_str()) return false;
        last = first;
        if (*end == '-') {
            char const* second = end + 1;
            last = std::strtoul(second, &end, 0);
            if (end == second) return false;
        }
        // Rejects trailing characters, reversed ranges such as 9-5, and values above the last
        // Unicode code point. The upper bound also keeps the loop below finite and each value
        // within 32 bits.
        if (*end != 0 || last < first || last > 0x10FFFF) return false;
        for (unsigned long c = first; c <= last; ++c) codePoints->push_back(uint32_t(c));
    }
    return !codePoints->empty();
}

// Draws every glyph into one alpha sheet, gathers kerning while the faces are open, then writes
// the config and the texture. Every failure returns before font is touched, so the caller's font
// keeps its old contents.
bool Build(Options const& options, Font* font, std::string* error) {
    auto fail = [&](std::string const& message) {
        *error = message;
        return false;
    };
    if (options.exponent < 0 || options.exponent > 2) return fail("exponent must be 0, 1 or 2");
    if (options.sheetWidth < 1 || options.sheetHeight < 1 || options.pixelSize < 1)
        return fail("sizes must be positive");
    FT_Library library;
    if (FT_Init_FreeType(&library)) return fail("FreeType does not start");
    // The first font, then the fallbacks; a character comes from the first that has it.
    std::vector<FT_Face> faces;
    // Also runs when a later font fails to open, closing those already in the list. Faces go
    // before the library that owns them.
    auto done = [&] {
        for (FT_Face opened : faces) FT_Done_Face(opened);
        FT_Done_FreeType(library);
    };
    std::vector<std::string> paths = {options.fontPath};
    paths.insert(paths.end(), options.fallbackPaths.begin(), options.fallbackPaths.end());
    for (std::string const& path : paths) {
        FT_Face opened;
        if (FT_New_Face(library, path.c_str(), 0, &opened)) {
            done();
            return fail("cannot open " + path);
        }
        // RenderOutline relies on this size being set; DrawPadButton changes it on the first face
        // while it works and puts it back.
        FT_Set_Pixel_Sizes(opened, 0, FT_UInt(options.pixelSize));
        faces.push_back(opened);
    }
    FT_Face const face = faces[0];
    int const phases = 1 << options.exponent;
    int const W = options.sheetWidth, H = options.sheetHeight;
    Bytes alpha(size_t(W) * H, 0);
    Shelves shelves(W, H);
    std::vector<Glyph> glyphs;
    std::vector<uint32_t> codePoints = options.codePoints;
    if (options.padButtons)
        for (uint32_t c = kFirstPadButton; c < kFirstPadButton + kPadButtonCount; ++c)
            if (std::find(codePoints.begin(), codePoints.end(), c) == codePoints.end())
                codePoints.push_back(c);
    bool fits = true, drawn = true;
    for (uint32_t codePoint : codePoints) {
        // Without padButtons, the codes 0x10 to 0x1B are looked up in the fonts like any other
        // character.
        bool const button = options.padButtons && IsPadButton(codePoint);
        // Code point 0 is the first font's glyph 0, its missing-glyph mark.
        FT_Face from = face;
        FT_UInt index = 0;
        if (!button && codePoint != 0)
            for (FT_Face candidate : faces)
                if ((index = FT_Get_Char_Index(candidate, codePoint)) != 0) {
                    from = candidate;
                    break;
                }
        if (!button && index == 0 && codePoint != 0) continue;  // no font has such a character
        Glyph glyph{codePoint, from, 0, false, {}};
        // Every phase shares one box: the union of the phases' bitmaps.
        std::vector<Coverage> rendered;
        for (int p = 0; p < phases; ++p) {
            Coverage r;
            int32_t advance = 0;
            bool pictured;
            if (button) {
                int pixels = 0;
                // A failed button clears drawn and ends the whole build, whereas an outline
                // without a picture only leaves its glyph blank.
                pictured = drawn =
                    DrawPadButton(face, options.pixelSize, codePoint, p, phases, &r, &pixels);
                advance = pixels * phases;
            } else {
                pictured = RenderOutline(from, index, p, phases, &r, &advance);
            }
            // Recorded before the break below, so a blank glyph keeps its advance. Button advances
            // are whole pixels scaled to the same unit: 12 pixels at 4 phases is 48.
            if (p == 0) glyph.advance = advance;
            if (!pictured) break;
            rendered.push_back(std::move(r));
        }
        if (!drawn) break;
        if (int(rendered.size()) == phases) {
            // Tops count upward from the baseline, so the union takes the largest top and the
            // smallest bottom. If phase 0 spans 1 to 6 and phase 3 spans 1 to 7, both get a box 6
            // wide, and one set of measures serves every phase.
            int left = rendered[0].left, top = rendered[0].top, right = left, bottom = top;
            for (Coverage const& r : rendered) {
                left = std::min(left, r.left);
                top = std::max(top, r.top);
                right = std::max(right, r.left + r.width);
                bottom = std::min(bottom, r.top - r.height);
            }
            for (int p = 0; p < phases && fits; ++p) {
                Placed& placed = glyph.phases[p];
                placed = {0, 0, right - left, top - bottom, left, top};
                if (!shelves.Place(placed.width, placed.height, &placed.x, &placed.y)) {
                    fits = false;
                    break;
                }
                Coverage const& r = rendered[p];
                // Each phase's bitmap is set into the shared box at its own offset; the texels
                // around it stay 0.
                for (int row = 0; row < r.height; ++row)
                    std::memcpy(&alpha[size_t(placed.y + (top - r.top) + row) * W + placed.x +
                                       (r.left - left)],
                                &r.pixels[size_t(row) * r.width], size_t(r.width));
            }
            glyph.picture = true;
        }
        if (!fits) break;
        glyphs.push_back(glyph);
    }
    // Kerning: the font's pairs, then the given ones, as advances to use instead.
    std::map<uint32_t, std::map<uint32_t, int32_t>> kerning;
    if (options.fontKerning && FT_HAS_KERNING(face))
        for (Glyph const& a : glyphs)
            for (Glyph const& b : glyphs) {
                // The pad buttons, the missing-glyph mark and the fallbacks' characters are none
                // of the font's characters.
                if (a.face != face || b.face != face || a.codePoint == 0 || b.codePoint == 0 ||
                    (options.padButtons && (IsPadButton(a.codePoint) || IsPadButton(b.codePoint))))
                    continue;
                FT_Vector delta;
                // Unfitted kerning is in 1/64 pixel, not rounded to whole pixels. At 4 phases a
                // delta of -32 is -2, so an advance of 42 becomes 40 for this pair.
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.codePoint),
                                   FT_Get_Char_Index(face, b.codePoint), FT_KERNING_UNFITTED,
                                   &delta) == 0 &&
                    delta.x != 0)
                    kerning[a.codePoint][b.codePoint] =
                        a.advance + int32_t(std::lround(delta.x * phases / 64.0));
            }
    // Kerning was the last use of the faces. Closing them here, ahead of the two checks below,
    // covers both the failing and the successful path.
    done();
    if (!drawn)
        return fail(
            "the font cannot draw the pad buttons (it needs H, L, R and the letters of SELECT "
            "and START)");
    if (!fits)
        return fail("the glyphs do not fit a " + std::to_string(W) + " x " + std::to_string(H) +
                    " sheet");
    // A given pair replaces the font's own and is stored as it stands, so it must already be in
    // 1/phases pixel. Pairs whose first character has no glyph are not written.
    for (KerningPair const& pair : options.kerning) kerning[pair.first][pair.second] = pair.advance;

    Bytes& config = font->config;
    config.clear();
    Put32(config, 0);
    Put32(config, uint32_t(options.lineHeight));
    Put32(config, uint32_t(options.exponent));
    Put32(config, uint32_t(glyphs.size()));
    // A record takes 96 bytes plus 8 for each kerning pair, so records can only be found by
    // reading them in order.
    for (Glyph const& glyph : glyphs) {
        // Phases the sheet does not hold repeat phase 0.
        Placed const& first = glyph.phases[0];
        Put32(config, glyph.codePoint);
        Put32(config, uint32_t(glyph.advance));
        Put32(config, glyph.picture ? 0u : 127u);
        // Each measure is cut to 16 bits and widened with zeros: a left of -1 is written as
        // 0x0000FFFF.
        for (int value : {first.left, first.top, first.width, first.height})
            Put32(config, uint32_t(uint16_t(int16_t(value))));
        // The bottom-right corner lies one texel beyond the picture, in the gap the shelves
        // leave: the reader pulls it in by a texel as it reads the font, which leaves the
        // picture's own texels, one to each pixel of the glyph.
        for (int p = 0; p < 4; ++p) {
            // With two phases, entries 2 and 3 repeat phase 0. A glyph without a picture has an
            // all-zero first, so its four entries all describe the sheet's top-left texel.
            Placed const& at = p < phases && glyph.phases[p].width ? glyph.phases[p] : first;
            PutFloat(config, float(at.x) / float(W));
            PutFloat(config, float(at.y) / float(H));
            PutFloat(config, float(at.x + at.width + 1) / float(W));
            PutFloat(config, float(at.y + at.height + 1) / float(H));
        }
        auto pairs = kerning.find(glyph.codePoint);
        Put32(config, pairs == kerning.end() ? 0u : uint32_t(pairs->second.size()));
        if (pairs != kerning.end())
            for (auto const& [second, advance] : pairs->second) {
                Put32(config, second);
                Put32(config, uint32_t(advance));
            }
    }
    Put32(config, 1);
    config.insert(config.end(), options.pictureName.begin(), options.pictureName.end());
    // The name is written without a length, so this zero byte marks its end.
    config.push_back(0);

    Bytes bgra(size_t(W) * H * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        // Colour is white even where alpha is 0, so blending between neighbouring texels does not
        // darken the glyph edges.
        bgra[4 * i] = bgra[4 * i + 1] = bgra[4 * i + 2] = 0xFF;
        bgra[4 * i + 3] = alpha[i];
    }
    font->sheet = kivtex::Dds32(W, H, bgra);
    return true;
}

}  // namespace kivfont
