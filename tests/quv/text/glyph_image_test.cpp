// Glyph and shadow images: missing codes, sub-pixel putting into 4-, 8- and 32-bit buffers,
// clipping, shared shadows, composed glyphs and the brightness table.
#include <gtest/gtest.h>

#include "font_fixture.h"
#include "graphics/pgf_font/font_internal.h"

namespace {

using fonttest::Buffer8;
using fonttest::FontLibTest;
using fonttest::PatternGlyph;

// Levels run from 0 to 15, and the pixel list holds one entry per pixel, so its length must stay w
// * h. Drawing into an 8-bit buffer multiplies a level by 17: 15 becomes 255 and 8 becomes 136.
pgfgen::Glyph Solid(uint16_t code, uint32_t w, uint32_t h, uint8_t level, int32_t left = 0,
                    int32_t top = 0) {
    pgfgen::Glyph g = PatternGlyph(code, w, h);
    g.image.pixels.assign(w * h, level);
    g.image.left = left;
    g.image.top = top;
    return g;
}

class GlyphImageTest : public FontLibTest {};

TEST_F(GlyphImageTest, MissingCodesGiveEmptyGlyphsOrTheAlternativeCharacter) {
    pgfgen::Font font;
    font.startCode = 0x20;
    font.endCode = 0x3100;
    // Each pair is a first code and a count, so the first one covers 0x20 to 0x7F. 0x3042 lies
    // inside the font's range but in neither run, which makes it a missing code.
    font.packing = {{0x20, 0x60}, {0x1100, 0x10}};
    font.jamo = {{0x1100, 0x10}};
    // The three glyphs have different widths, so the width alone tells which one was used: 2 for
    // 0x41, 6 for 0x5F and 3 for 0x1100.
    font.glyphs = {Solid(0x41, 2, 2, 15), Solid(0x5F, 6, 1, 15), Solid(0x1100, 3, 3, 15)};
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    // 0x0A lies below startCode and gives an empty glyph. The codes expecting 6 fall back to 0x5F,
    // even 0x1100, which has a glyph of its own: a jamo code asked for directly is treated as
    // missing. 0x110F is the last code of the jamo run and 0x1110 the first one after it.
    struct Case {
        uint16_t code;
        uint32_t width;
    } cases[] = {{0x0A, 0}, {0x3042, 6}, {0x41, 2}, {0x1100, 6}, {0x110F, 6}, {0x1110, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        KivFont_t_charInfo info;
        ASSERT_EQ(kivFontGetCharInfo(id, c.code, &info), 0);
        EXPECT_EQ(info.bitmapWidth, c.width);
        Buffer8 buffer(8, 4);
        EXPECT_EQ(kivFontGetCharGlyphImage(id, c.code, &buffer.rec), 0);
    }
    // The alternative character is a setting of the library, not of the font, and applies to a
    // font that is already open: 0x3042 now measures 2 wide, like 0x41.
    ASSERT_EQ(kivFontSetAltCharacterCode(lib_, 0x41), 0);
    KivFont_t_irect rect;
    ASSERT_EQ(kivFontGetCharImageRect(id, 0x3042, &rect), 0);
    EXPECT_EQ(rect.width, 2);
}

TEST_F(GlyphImageTest, PixelsSplitAtSubPixelPositionsAndAccumulate) {
    pgfgen::Font font;
    font.glyphs = {Solid(0x41, 1, 1, 15), Solid(0x42, 1, 1, 8), Solid(0x43, 1, 2, 15),
                   Solid(0x44, 2, 1, 15)};
    // The two rows differ, so the case that moves the glyph up by one row can tell which of them
    // landed in the buffer: level 10 gives 170.
    font.glyphs[2].image.pixels = {5, 10};
    font.glyphs[3].image.pixels = {15, 0};
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    // A pixel at a fractional position is shared between two neighbours without losing any
    // coverage. At x64 = 32, half a pixel, 255 becomes 128 and 127, and in a 4-bit buffer 15
    // becomes 8 and 7.
    struct Case {
        const char* name;
        uint32_t format;
        uint16_t code;
        // Positions are in 1/64 pixel and may be negative. 96 is one and a half pixels, so in the
        // 4-bit case pixel 1 gets 8 in the high half of byte 0 and pixel 2 gets 7 in the low half
        // of byte 1.
        int32_t x64, y64;
        // Drawing adds to what the buffer already holds and stops at the maximum: level 8 drawn
        // twice is 136 + 136 = 272, stored as 255.
        int draws;
        // The clip is tested against the pixel where the glyph pixel starts, not against the one
        // that takes the spill. With clipX 1, pixel 0 loses its 128 but pixel 1 still receives
        // 127; with clipW 1, the spill lands outside the clip.
        int32_t clipX, clipW;
        std::vector<uint8_t> bytes;  // the first row (second row for 'C')
    } cases[] = {
        {"8-bit whole pixel", 2, 0x41, 0, 0, 1, 0, 4, {255, 0, 0, 0}},
        {"8-bit half pixel", 2, 0x41, 32, 0, 1, 0, 4, {128, 127, 0, 0}},
        {"8-bit twice saturates", 2, 0x42, 64, 0, 2, 0, 4, {0, 255, 0, 0}},
        {"8-bit left of the clip spills only", 2, 0x41, 32, 0, 1, 1, 3, {0, 127, 0, 0}},
        {"8-bit spill passes the clip's right edge", 2, 0x41, 32, 0, 1, 0, 1, {128, 127, 0, 0}},
        {"8-bit left of the buffer", 2, 0x41, -32, 0, 1, 0, 4, {127, 0, 0, 0}},
        {"8-bit past the buffer", 2, 0x41, 4 * 64, 0, 1, 0, 4, {0, 0, 0, 0}},
        {"8-bit rows above the buffer", 2, 0x43, 0, -64, 1, 0, 4, {170, 0, 0, 0}},
        {"4-bit even pixel", 0, 0x41, 32, 0, 1, 0, 4, {0x78, 0}},
        {"4-bit odd pixel", 0, 0x41, 96, 0, 1, 0, 4, {0x80, 0x07}},
        {"4-bit odd pixel left of the clip", 0, 0x41, 96, 0, 1, 2, 2, {0x00, 0x07}},
        {"32-bit half pixel", 4, 0x41, 32, 0, 1, 0, 4, {128, 255, 255, 255, 127, 0, 0, 0}},
        // The blank second pixel receives the spill and is white like every glyph pixel.
        {"32-bit blank pixel under a spill",
         4,
         0x44,
         32,
         0,
         1,
         0,
         4,
         {128, 255, 255, 255, 127, 255, 255, 255, 0, 0, 0, 0}},
        {"32-bit blank pixel left of the clip", 4, 0x44, 0, 0, 1, 2, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is created anew for each case, since a draw accumulates and would otherwise
        // add to the previous result.
        Buffer8 buffer(4, 2, c.format);
        buffer.rec.xPos64 = c.x64;
        buffer.rec.yPos64 = c.y64;
        for (int i = 0; i < c.draws; ++i)
            ASSERT_EQ(kivFontGetCharGlyphImage_Clip(id, c.code, &buffer.rec, c.clipX, 0,
                                                    static_cast<uint32_t>(c.clipW), 2),
                      0);
        // Only as many bytes as the case lists are compared, so the 32-bit cases check the first
        // two or three pixels, each made of a coverage byte followed by three colour bytes.
        std::vector<uint8_t> row(buffer.pixels.begin(), buffer.pixels.begin() + c.bytes.size());
        EXPECT_EQ(row, c.bytes);
    }
}

TEST_F(GlyphImageTest, BadPixelFormatsAndEmptyClips) {
    pgfgen::Font font;
    font.glyphs = {Solid(0x41, 2, 2, 15)};
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    for (uint32_t format : {1u, 3u, 5u}) {
        SCOPED_TRACE(format);
        Buffer8 buffer(4, 4);
        buffer.rec.pixelFormat = format;
        EXPECT_EQ(kivFontGetCharGlyphImage(id, 0x41, &buffer.rec), KIV_FONT_ERROR_ARG);
        // The font handle is a pointer to its slot, which allows a look at the stored character.
        // The width of 2 shows that the glyph had been read before the format was refused.
        EXPECT_EQ(static_cast<kivfont::FontSlot*>(id)->charInfo.bitmapWidth, 2u);  // read first
    }
    // Two clips have no area and the other four only touch the 4 by 4 buffer. For example, x = -4
    // with width 4 ends exactly at column 0, and x = 4 starts just past the last column.
    struct Clip {
        int32_t x, y;
        uint32_t w, h;
    } empty[] = {{0, 0, 0, 4},  {0, 0, 4, 0}, {-4, 0, 4, 4},
                 {0, -4, 4, 4}, {4, 0, 4, 4}, {0, 4, 4, 4}};
    for (const Clip& c : empty) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        Buffer8 buffer(4, 4);
        buffer.rec.pixelFormat = 1;  // would be refused if the glyph were read
        // Returning 0 despite the bad format shows that an empty clip ends the call before the
        // glyph is read, for characters and shadows alike.
        EXPECT_EQ(kivFontGetCharGlyphImage_Clip(id, 0x41, &buffer.rec, c.x, c.y, c.w, c.h), 0);
        EXPECT_EQ(kivFontGetShadowGlyphImage_Clip(id, 0x41, &buffer.rec, c.x, c.y, c.w, c.h), 0);
    }
    EXPECT_EQ(kivFontGetCharGlyphImage(nullptr, 0x41, nullptr), KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontGetCharInfo(id, 0x41, nullptr), KIV_FONT_ERROR_ARG);
    EXPECT_EQ(kivFontFlush(id), 0);
    // A flush drops the extracted glyph image held by the slot, and the pointer is cleared along
    // with it.
    EXPECT_EQ(static_cast<kivfont::FontSlot*>(id)->extractedGlyphImage, nullptr);
    EXPECT_EQ(kivFontFlush(nullptr), KIV_FONT_ERROR_ARG);
}

TEST_F(GlyphImageTest, ShadowsAreSharedWithTheOwnersImageAndTheCharactersMetrics) {
    pgfgen::Font font;
    // Glyphs refer to shadows by their position in this list, so the valid indices are 0 and 1.
    font.shadowOwners = {0x41, 0x43};
    pgfgen::Glyph a = Solid(0x41, 2, 2, 15);
    a.hasShadow = true;
    a.shadow.width = 3;
    a.shadow.height = 2;
    a.shadow.left = -1;
    a.shadow.top = 3;
    a.shadow.pixels = {1, 2, 3, 4, 5, 6};
    pgfgen::Glyph b = Solid(0x42, 4, 4, 15);
    // 0x42 has no shadow picture of its own. The odd advance proves that the answer joins the
    // shadow bitmap of 0x41 with the metrics of 0x42.
    b.advance[0] = 777;
    pgfgen::Glyph c = Solid(0x43, 1, 1, 15);
    c.shadowIndex = 2;  // equal to the number of entries
    font.glyphs = {a, b, c};
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    struct Case {
        uint16_t code;
        KivFont_t_error err;
        uint32_t w, h;
        int32_t advance;
    } cases[] = {{0x41, 0, 3, 2, a.advance[0]},
                 {0x42, 0, 3, 2, 777},
                 {0x43, KIV_FONT_ERROR_DATAINCONSISTENT, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        KivFont_t_charInfo info = {};
        EXPECT_EQ(kivFontGetShadowInfo(id, k.code, &info), k.err);
        // After an error the record's contents are not checked; the zeros in that case are only
        // placeholders.
        if (k.err) continue;
        EXPECT_EQ(info.bitmapWidth, k.w);
        EXPECT_EQ(info.bitmapHeight, k.h);
        EXPECT_EQ(info.bitmapLeft, -1);
        EXPECT_EQ(info.glyphMetrics.horizontalAdvance64, k.advance);
        KivFont_t_irect rect;
        ASSERT_EQ(kivFontGetShadowImageRect(id, k.code, &rect), 0);
        EXPECT_EQ(rect.width, k.w);
        Buffer8 buffer(4, 2);
        ASSERT_EQ(kivFontGetShadowGlyphImage(id, k.code, &buffer.rec), 0);
        // Levels 1 to 6 become 17 to 102. The shadow is 3 wide in a 4 wide buffer, so the last
        // column stays 0. Its left value of -1 does not shift the drawing, which starts at the
        // buffer position.
        EXPECT_EQ(buffer.pixels, (std::vector<uint8_t>{17, 34, 51, 0, 68, 85, 102, 0}));
    }
    // A font without shadows answers with nothing.
    pgfgen::Font plain;
    plain.glyphs = {Solid(0x41, 2, 2, 15)};
    KivFont_t_fontId none = OpenMemory(pgfgen::Write(plain).bytes);
    // Left unset on purpose of the check below: the call itself has to write the zeros.
    KivFont_t_charInfo info;
    ASSERT_EQ(kivFontGetShadowInfo(none, 0x41, &info), 0);
    EXPECT_EQ(info.bitmapWidth + info.glyphMetrics.width64 + info.glyphMetrics.horizontalAdvance64,
              0u);
    Buffer8 buffer(4, 2);
    EXPECT_EQ(kivFontGetShadowGlyphImage(none, 0x41, &buffer.rec), 0);
    EXPECT_EQ(buffer.pixels, std::vector<uint8_t>(8, 0));
}

TEST_F(GlyphImageTest, ComposedGlyphsDrawTheirComponents) {
    pgfgen::Font font;
    font.numMaxJamoPair = 2;
    pgfgen::Glyph syllable = Solid(0xAC00, 5, 4, 0, 0, 4);
    // Components are placed relative to the composed glyph's top of 4. 0x1100 has top 4 and starts
    // in row 0; 0x1161 has top 3 and left 3, so it covers rows 1 to 3 of columns 3 and 4.
    syllable.components = {0x1100, 0x1161};
    pgfgen::Glyph nested = Solid(0xAC01, 5, 4, 0, 0, 4);
    // Composition goes one level deep: the composed component adds no ink, and only 0x1161 appears
    // in the expected picture.
    nested.components = {0xAC00, 0x1161};  // its first component is itself composed
    font.glyphs = {Solid(0x1100, 2, 2, 15, 0, 4), Solid(0x1161, 2, 3, 8, 3, 3), syllable, nested};
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    KivFont_t_irect rect;
    // The size reported is the composed glyph's own 5 by 4, not one worked out from its
    // components.
    ASSERT_EQ(kivFontGetCharImageRect(id, 0xAC00, &rect), 0);
    EXPECT_EQ(rect.width, 5);
    EXPECT_EQ(rect.height, 4);
    const uint8_t F = 255, H = 136;
    struct Case {
        uint16_t code;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {0xAC00, {F, F, 0, 0, 0, F, F, 0, H, H, 0, 0, 0, H, H, 0, 0, 0, H, H}},
        {0xAC01, {0, 0, 0, 0, 0, 0, 0, 0, H, H, 0, 0, 0, H, H, 0, 0, 0, H, H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Buffer8 buffer(5, 4);
        ASSERT_EQ(kivFontGetCharGlyphImage(id, c.code, &buffer.rec), 0);
        EXPECT_EQ(buffer.pixels, c.pixels);
    }
}

TEST_F(GlyphImageTest, BrightnessFlagMapsLevelsExceptSingleRowGlyphs) {
    pgfgen::Font font;
    font.glyphs = {Solid(0x41, 2, 2, 1), Solid(0x42, 2, 1, 1)};
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    // Set before either glyph is read, because the levels are mapped while the glyph image is
    // being produced.
    static_cast<kivfont::LibInstance*>(lib_)->flag0 = 1;
    Buffer8 square(2, 2), row(2, 1);
    ASSERT_EQ(kivFontGetCharGlyphImage(id, 0x41, &square.rec), 0);
    ASSERT_EQ(kivFontGetCharGlyphImage(id, 0x42, &row.rec), 0);
    // Level 1 is raised to 3 in the glyph with two rows, giving 51, while the single-row glyph
    // keeps level 1 and gives 17.
    EXPECT_EQ(square.pixels, std::vector<uint8_t>(4, 3 * 17));
    EXPECT_EQ(row.pixels, std::vector<uint8_t>(2, 17));
}

}  // namespace
