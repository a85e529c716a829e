// Bitmap font files: code lookup, run-length images, header fields, versions and damaged files.
#include <gtest/gtest.h>

#include "font_fixture.h"
#include "glyph_check.h"
#include "graphics/pgf_font/font_internal.h"

namespace {

using fonttest::FontLibTest;
using fonttest::PatternGlyph;

class FontFormatTest : public FontLibTest {};

TEST_F(FontFormatTest, CodesMapThroughPackingRegionsAndCharacterMaps) {
    pgfgen::Font font;
    font.startCode = 0x41;
    font.endCode = 0x300;
    font.packing = {{0x41, 3}, {0x100, 16}, {0x200, 2}};
    for (uint16_t code : {0x41, 0x42}) font.glyphs.push_back(PatternGlyph(code, 2, 2));
    for (uint16_t code = 0x100; code < 0x110; ++code)
        font.glyphs.push_back(PatternGlyph(code, 3, 3));
    font.glyphs.push_back(PatternGlyph(0x200, 7, 2));
    font.glyphs.push_back(PatternGlyph(0x201, 8, 2));
    KivFont_t_fontId id = OpenMemory(pgfgen::Write(font).bytes);
    ASSERT_NE(id, nullptr);
    struct Case {
        uint16_t code;
        uint32_t width;  // 0: no glyph
    } cases[] = {
        {0x40, 0},                          // below startCharCode
        {0x301, 0},                         // above endCharCode
        {0x43, 0},                          // all-ones entry
        {0x41, 2},  {0x10F, 3}, {0x80, 0},  // gap between regions
        {0x110, 7},  // the bound start + num belongs to the region: index 16 + T
        {0x250, 0},  // behind the last region
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(kivFontIsElement(id, c.code), c.width ? 1 : 0);
        KivFont_t_charInfo info;
        ASSERT_EQ(kivFontGetCharInfo(id, c.code, &info), 0);
        EXPECT_EQ(info.bitmapWidth, c.width);
    }
    EXPECT_EQ(kivFontIsElement(id, 0xFFFF), 0);
}

TEST(RunLengthTest, CodesRunsAndLimits) {
    struct Case {
        const char* name;
        std::vector<uint8_t> nibbles;
        uint32_t w, h, mode;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"code 8: eight literals", {8, 1, 2, 3, 4, 5, 6, 7, 8}, 8, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"code 15: one literal", {15, 9}, 1, 1, 1, {9}},
        {"code 0: value once", {0, 5, 15, 1}, 2, 1, 1, {5, 1}},
        {"code 7: value eight times", {7, 3}, 8, 1, 1, {3, 3, 3, 3, 3, 3, 3, 3}},
        {"overshooting run ends at w x h", {7, 3}, 3, 1, 1, {3, 3, 3, 0xEE}},
        {"mode 2 fills columns", {12, 1, 2, 3, 4}, 2, 2, 2, {1, 3, 2, 4}},
        {"stream end stops decoding", {7}, 2, 1, 1, {0, 0}},
        {"mode 0 decodes nothing", {7, 3}, 2, 1, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> stream;
        for (size_t i = 0; i < c.nibbles.size(); ++i)
            pgfgen::PutBits(stream, 4 * i, 4, c.nibbles[i]);
        std::vector<uint8_t> out(c.pixels.size(), 0);
        if (c.pixels.size() > c.w * c.h) out.back() = 0xEE;  // must stay untouched
        kivfont::DecodeImage(stream.data(), stream.size(), 0, c.w, c.h, c.mode, out.data());
        EXPECT_EQ(out, c.pixels);
    }
}

TEST_F(FontFormatTest, GlyphsReadBackInEveryMetricLayout) {
    // paletteMask 1: an indexed rectangle and unindexed bearings put the image at bit 200.
    for (uint32_t mask : {0u, 1u, 0xFu}) {
        for (uint16_t version : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << " version " << version);
            pgfgen::Font font;
            font.version = version;
            font.paletteMask = mask;
            font.padding = 0;  // a padding unit of 0 counts as 1
            pgfgen::Glyph g = PatternGlyph(0x41, 5, 4, 3);
            g.image.left = -1;  // 1111111
            g.image.top = -5;
            font.glyphs = {g, PatternGlyph(0x42, 9, 1)};
            font.glyphs[1].image.compressMode = 2;
            EXPECT_EQ(pgfgen::CheckGlyphs(font, pgfgen::Write(font).bytes), "");
        }
    }
}

TEST_F(FontFormatTest, FontWithoutShadowsKeepsDefaultShadowScales) {
    pgfgen::Font font;
    font.version = 2;
    font.glyphs = {PatternGlyph(0x41, 2, 2)};
    auto* slot = static_cast<kivfont::FontSlot*>(OpenMemory(pgfgen::Write(font).bytes));
    ASSERT_NE(slot, nullptr);
    const kivfont::FileInfo& f = slot->fontAccessInfo->fontInfo;
    EXPECT_EQ(f.shadowGlyphImageHScale64, 32u);
    EXPECT_EQ(f.shadowGlyphImageVScale64, 32u);
    EXPECT_EQ(f.shadowHSpreadValue64, 64u);
    EXPECT_EQ(f.shadowVSpreadValue64, 64u);
    EXPECT_EQ(f.numShadowGlyphImageIndexPadding, 1);
}

TEST_F(FontFormatTest, VersionsOtherThanTwoAndThreeAreRefused) {
    for (uint16_t version : {1, 4}) {
        SCOPED_TRACE(version);
        pgfgen::Font font;
        font.version = version;
        font.glyphs = {PatternGlyph(0x41, 2, 2)};
        std::vector<uint8_t> bytes = pgfgen::Write(font).bytes;
        KivFont_t_error err = 0;
        EXPECT_EQ(
            kivFontOpenUserMemory(lib_, bytes.data(), static_cast<uint32_t>(bytes.size()), &err),
            nullptr);
        EXPECT_EQ(err, KIV_FONT_ERROR_ILLEGALVERSION);
    }
}

// A font of two glyphs whose first record is damaged by `damage`.
struct Damage {
    const char* name;
    void (*damage)(pgfgen::Written& w);
    KivFont_t_error open;  // expected result of the open
    KivFont_t_error read;  // expected result of reading 'A'
    uint32_t width;        // 'A' bitmap width afterwards
};

TEST_F(FontFormatTest, DamagedFilesFailCleanlyOrReadEmptyGlyphs) {
    const Damage cases[] = {
        {"intact", [](pgfgen::Written&) {}, 0, 0, 5},
        {"cut inside the tables", [](pgfgen::Written& w) { w.bytes.resize(w.dataOffset - 3); },
         KIV_FONT_ERROR_FILEREAD, 0, 0},
        {"cut inside the header", [](pgfgen::Written& w) { w.bytes.resize(100); },
         KIV_FONT_ERROR_FILEREAD, 0, 0},
        {"CH_Size below the header",
         [](pgfgen::Written& w) {
             uint64_t at = w.recordOffset[0x41];
             w.bytes[at] = 4;
             w.bytes[at + 1] &= 0xC0;
         },
         0, 0, 0},
        {"palette index outside the palette",
         [](pgfgen::Written& w) { w.bytes[w.recordOffset[0x41] + 8] = 200; }, 0, 0, 0},
        {"record cut by the end of the file",
         [](pgfgen::Written& w) { w.bytes.resize(w.recordOffset[0x41] + 10); }, 0,
         KIV_FONT_ERROR_FILEREAD, 0},
        {"record behind the end of the file",
         [](pgfgen::Written& w) { w.bytes.resize(w.recordOffset[0x41]); }, 0, 0, 0},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        pgfgen::Font font;
        font.glyphs = {PatternGlyph(0x41, 5, 4), PatternGlyph(0x42, 3, 3)};
        std::swap(font.glyphs[0], font.glyphs[1]);  // 'A' is not the last record
        pgfgen::Written w = pgfgen::Write(font);
        c.damage(w);
        held_.push_back(w.bytes);
        KivFont_t_error err = 0;
        KivFont_t_fontId id = kivFontOpenUserMemory(
            lib_, held_.back().data(), static_cast<uint32_t>(held_.back().size()), &err);
        EXPECT_EQ(err, c.open);
        if (!id) continue;
        fonttest::Buffer8 buffer(16, 16);
        EXPECT_EQ(kivFontGetCharGlyphImage(id, 0x41, &buffer.rec), c.read);
        KivFont_t_charInfo info = {};
        EXPECT_EQ(kivFontGetCharInfo(id, 0x41, &info), c.read);
        EXPECT_EQ(info.bitmapWidth, c.width);
        kivFontClose(id);
    }
}

}  // namespace
