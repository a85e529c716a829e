// The bitmap-font glyph rasteriser: class-wide set-up, font type choice by range, locale and
// coverage, styles and the fonts they open, metrics, and drawing runs into coverage pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "font_fixture.h"
#include "graphics/text/font_rasterizer_pgf.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface_cache.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::FontInfo;
using quv::graph::FontMetrics;
using quv::graph::FontRasterizerPgf;
using quv::graph::TextStyle;
using Type = FontRasterizerPgf::FontType;

// Each call gives a distinct object whose ownership goes to the returned pointer, so two calls
// with equal arguments make styles that match in content but not in address.
// StylesOpenFontsOfOneSizeAndScaleTheMetrics relies on that difference. Both attributes are
// written even when false.
SharedPtr<TextStyle> MakeStyle(float point, bool bold = false, bool oblique = false) {
    auto* style = new TextStyle;
    style->m_point = point;
    style->SetStyleAttribute(quv::graph::TextStyleAttribute_Bold, bold);
    style->SetStyleAttribute(quv::graph::TextStyleAttribute_Oblique, oblique);
    return SharedPtr<TextStyle>(style);
}

class FontRasterizerTest : public ::testing::Test {
protected:
    // The rasteriser's set-up belongs to the class, not to an instance, so it is made before each
    // test body and undone in TearDown. The fixture's constructor has already run here, which lets
    // a derived fixture choose heapSize_. If Init fails, the assertion keeps the test body from
    // running.
    void SetUp() override {
        quv::graph::FontRasterizerPgfInitParam param;
        param.heapSize = heapSize_;
        ASSERT_EQ(FontRasterizerPgf::Init(param), 0);
    }
    void TearDown() override { FontRasterizerPgf::Term(); }
    // Read once, in SetUp, so a change made later in a test body has no effect. At 0x80000 the
    // Latin font opens with m_mode 1; SmallHeapTest shows that one byte less gives 0.
    uint32_t heapSize_ = 0x80000;
};

// Some codes are settled by range alone, others by locale and by which font has the character.
// 0x4E00, for example, goes to the Japanese font under JP but to the Chinese one under KO and
// ZH_S, while 0x30F7 stays Japanese even under ZH_S.
TEST_F(FontRasterizerTest, CharactersGoToTheirFontType) {
    struct Case {
        quv::Locale locale;
        char16_t code;
        Type type;
    } cases[] = {
        {quv::Locale_JP, u'A', Type::FontType_Latin},
        {quv::Locale_JP, 0x0416, Type::FontType_Latin},
        {quv::Locale_JP, 0xAC00, Type::FontType_Hangul},
        {quv::Locale_JP, 0xFFE6, Type::FontType_Hangul},
        {quv::Locale_JP, 0xFFE5, Type::FontType_Japanese},  // coverage: both or neither
        {quv::Locale_JP, 0x4E00, Type::FontType_Japanese},
        {quv::Locale_KO, 0x4E00, Type::FontType_Chinese},
        {quv::Locale_ZH_S, 0x4E00, Type::FontType_Chinese},   // both have it
        {quv::Locale_ZH_S, 0x30F7, Type::FontType_Japanese},  // only the Japanese font
        {quv::Locale_ZH_S, 0x2E81, Type::FontType_Chinese},   // only the dot font
        {quv::Locale_JP, 0x2E81, Type::FontType_Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.code) << " locale " << c.locale);
        // The locale is shared by the whole class and carries over from one case to the next, so
        // it is set for every case and before the instance exists.
        FontRasterizerPgf::SetLocale(c.locale);
        FontRasterizerPgf ras("");
        ASSERT_EQ(ras.SetStyle(MakeStyle(10)), 0);
        FontInfo info;
        // SetStyle alone leaves the fonts to be opened by a later query. This call gets them
        // opened before GetFontType is asked about coverage.
        ASSERT_EQ(ras.GetInfo(info), 0);
        EXPECT_EQ(ras.GetFontType(c.code), c.type);
    }
}

TEST_F(FontRasterizerTest, StylesOpenFontsOfOneSizeAndScaleTheMetrics) {
    FontRasterizerPgf ras("");
    FontInfo info;
    // With no style set there is nothing to measure or to clear, so both calls report an error. A
    // null style is refused as a bad argument instead.
    EXPECT_EQ(ras.GetInfo(info), quv::graph::TextResult_Error);
    EXPECT_EQ(ras.ClearStyle(), quv::graph::TextResult_Error);
    EXPECT_EQ(ras.SetStyle(SharedPtr<TextStyle>()), quv::graph::TextResult_InvalidArg);
    SharedPtr<TextStyle> style = MakeStyle(10, true, true);
    ASSERT_EQ(ras.SetStyle(style), 0);
    ASSERT_EQ(ras.GetInfo(info), 0);
    // Bold oblique (6) at 20: the list's 10.125-point sans bold oblique, scaled to 20.
    EXPECT_EQ(FontRasterizerPgf::FindFont(Type::FontType_Latin, 10.125f, 6), 7);
    KivFont_t_fontInfo latin;
    ASSERT_EQ(kivFontGetFontInfo(ras.m_pOpenedFonts[Type::FontType_Latin]->GetId(), &latin), 0);
    EXPECT_EQ(latin.fontStyleInfo.style, 6);
    // The style's 10 points count as 20 here, so the factor is 20 / 10.125, about 1.975. It makes
    // up the gap between the wanted size and the size of the font in the list.
    EXPECT_FLOAT_EQ(info.scale, 20 / 10.125f);
    EXPECT_FLOAT_EQ(info.height, ras.m_height * info.scale);
    EXPECT_EQ(ras.m_pOpenedFonts[Type::FontType_Latin]->m_mode, 1u);  // the first Latin file
    // A new style object of the same font style keeps the old one and its fonts.
    ASSERT_EQ(ras.SetStyle(MakeStyle(10, true, true)), 0);
    // Comparing addresses shows that the second, equal style was dropped in favour of the first.
    // m_invalid staying false means that no reopening is pending.
    EXPECT_EQ(ras.m_pStyle.get(), style.get());
    EXPECT_FALSE(ras.m_invalid);
    ASSERT_EQ(ras.SetStyle(MakeStyle(7)), 0);
    // A different size only marks the fonts as out of date. The GetMetrics calls below work with
    // the new ones, which is why m_pOpenedFonts is read only after them.
    EXPECT_TRUE(ras.m_invalid);
    FontMetrics control, letter;
    ASSERT_EQ(ras.GetMetrics(0x0A, control), 0);
    // A control code is not an error: the call succeeds and the pen does not move.
    EXPECT_EQ(control.advance, 0.0f);
    ASSERT_EQ(ras.GetMetrics(u'W', letter), 0);
    KivFont_t_charInfo w;
    // The expected values are worked out from the library's own record of the glyph. Advances are
    // in 1/64 pixel, hence the division by 64 before scaling, while the bitmap sizes are whole
    // pixels.
    ASSERT_EQ(kivFontGetCharInfo(ras.m_pOpenedFonts[Type::FontType_Latin]->GetId(), u'W', &w), 0);
    EXPECT_FLOAT_EQ(letter.advance, w.glyphMetrics.horizontalAdvance64 / 64.0f * ras.m_scale);
    // The width is unsigned; without the cast the sum would be unsigned too, and a negative one
    // would wrap to a huge number.
    EXPECT_FLOAT_EQ(letter.rightBearing, (w.bitmapLeft + int(w.bitmapWidth)) * ras.m_scale);
    EXPECT_FLOAT_EQ(letter.info.scale, ras.m_scale);
    EXPECT_EQ(ras.ClearStyle(), 0);
    EXPECT_FALSE(ras.m_pOpenedFonts[Type::FontType_Latin]);
}

class SmallHeapTest : public FontRasterizerTest {
protected:
    // This must happen in the constructor, because SetUp passes the value to Init before the test
    // body starts. 0x7FFFF is the largest size below the 0x80000 used by the base fixture.
    SmallHeapTest() { heapSize_ = 0x7FFFF; }
};

TEST_F(SmallHeapTest, EveryFontIsOpenedFileBased) {
    FontRasterizerPgf ras("");
    ASSERT_EQ(ras.SetStyle(MakeStyle(10)), 0);
    FontInfo info;
    ASSERT_EQ(ras.GetInfo(info), 0);
    for (const auto& font : ras.m_pOpenedFonts) {
        ASSERT_TRUE(font);
        EXPECT_NE(font->GetId(), nullptr);
        EXPECT_EQ(font->m_mode, 0u);
    }
}

TEST_F(FontRasterizerTest, OpenedFontsStayWhileInstancesUseThem) {
    std::vector<std::unique_ptr<FontRasterizerPgf>> users;
    // The four instances stay alive in the vector, so each one still holds its fonts when the map
    // is counted. The total is one Japanese, one Chinese, one Hangul and four Latin fonts, 7 in
    // all.
    for (bool bold : {false, true})
        for (bool oblique : {false, true}) {
            users.push_back(std::make_unique<FontRasterizerPgf>(""));
            users.back()->SetStyle(MakeStyle(10, bold, oblique));
            FontInfo info;
            users.back()->GetInfo(info);
        }
    // Japanese and Chinese are shared; four Latin and one Hangul font are in use: all stay.
    EXPECT_EQ(FontRasterizerPgf::s_openedFontsMap.size(), 7u);
    // Released by the instances, they stay open in the map until the locale changes.
    users.clear();
    EXPECT_EQ(FontRasterizerPgf::s_openedFontsMap.size(), 7u);
    FontRasterizerPgf::SetLocale(quv::Locale_EN);
    EXPECT_TRUE(FontRasterizerPgf::s_openedFontsMap.empty());
}

// A Latin memory image: 'A' with its ink 3 pixels right of the pen, 'B' without bearing.
std::vector<uint8_t> EdgeFont() {
    pgfgen::Font font;
    pgfgen::Glyph a = fonttest::PatternGlyph(u'A', 2, 2), b = fonttest::PatternGlyph(u'B', 1, 2);
    // 15 is the highest glyph level and is drawn as 255, so every inked pixel is easy to recognise
    // in the picture.
    a.image.pixels.assign(4, 15);
    b.image.pixels.assign(2, 15);
    a.image.left = 3;
    // Advances are in 1/64 pixel: 'A' moves the pen by 5 pixels, just past its ink in columns 3
    // and 4, and 'B' moves it by 1.
    a.advance[0] = 5 * 64;
    b.image.left = 0;
    b.advance[0] = 64;
    a.image.top = b.image.top = 2;
    font.glyphs = {a, b};
    return pgfgen::Write(font).bytes;
}

// The Latin font becomes the memory image, which must outlive its use.
void UseLatinImage(const std::vector<uint8_t>& bytes) {
    quv::graph::FontRasterizerPgfFontData data;
    data.pLatinAddr = bytes.data();
    data.latinSize = static_cast<uint32_t>(bytes.size());
    FontRasterizerPgf::SetFontData(data);
}

TEST_F(FontRasterizerTest, RunsStartAtThePictureEdgeAndControlCodesDrawNothing) {
    const std::vector<uint8_t> bytes = EdgeFont();
    UseLatinImage(bytes);
    FontRasterizerPgf ras("");
    ASSERT_EQ(ras.SetStyle(MakeStyle(10)), 0);
    FontInfo info;
    ASSERT_EQ(ras.GetInfo(info), 0);
    EXPECT_EQ(FontRasterizerPgf::FindFont(Type::FontType_Latin, 10, 1), 0x10001);
    const int w = 8, h = 40;
    // The filler is neither 0 nor 255, so a zero found later must have been written by DrawRun.
    std::vector<uint8_t> page(w * h, 0xAA);
    ASSERT_EQ(ras.DrawRun(u"AB", 2, page.data(), w, h, w, w * h), 0);
    // The ascender, in 1/64 pixel, gives the baseline row, and both glyphs start 2 rows above it.
    // The two checks that follow keep the row copied below inside the page.
    const int top = ras.m_ascender64 / 64 - 2;
    ASSERT_GE(top, 0);
    ASSERT_LT(top, h);
    // The run is moved left by the first glyph's bearing of 3. The ink of 'A' goes from columns 3
    // and 4 to 0 and 1, 'B' goes from pen position 5 to column 2, and column 3 stays empty.
    std::vector<uint8_t> row(page.begin() + top * w, page.begin() + top * w + 4);
    EXPECT_EQ(row, (std::vector<uint8_t>{255, 255, 255, 0}));  // 'B' 3 pixels left of its advance

    std::vector<uint8_t> cleared(w * h, 0xAA);
    // A run without any ink reports an error, yet the picture is still cleared, so the caller
    // never sees the old filler.
    EXPECT_EQ(ras.DrawRun(u"\n\t", 2, cleared.data(), w, h, w, w * h),
              quv::graph::TextResult_Error);
    EXPECT_EQ(cleared, std::vector<uint8_t>(w * h, 0));
}

TEST_F(FontRasterizerTest, PicturesAreDrawnOnceIntoTheCacheAsCoverageMasks) {
    const std::vector<uint8_t> bytes = EdgeFont();
    UseLatinImage(bytes);
    FontRasterizerPgf ras("pgf");
    ASSERT_EQ(ras.SetStyle(MakeStyle(10)), 0);
    // An 8 by 40 picture takes 320 bytes at one byte per pixel and fits easily, whereas the 1024
    // by 1024 one asked for at the end needs 1 MiB, sixteen times this budget.
    quv::graph::TextSurfaceCache cache(nullptr, 64 * 1024, "KivQuvTextSurfaceCache");
    quv::intrusive_ptr<quv::graph::Surface> surf, again;
    bool gray = false;
    EXPECT_EQ(ras.GetSurface(nullptr, 8, 40, u"AB", 2, 1, surf, gray),
              quv::graph::TextResult_InvalidArg);
    ASSERT_EQ(ras.GetSurface(&cache, 8, 40, u"AB", 2, 1, surf, gray), 0);
    EXPECT_TRUE(gray);
    ASSERT_TRUE(surf);
    EXPECT_EQ(surf->GetFormat(), ImageMode_A8);
    const int w = 8, h = 40;
    std::vector<uint8_t> expected(w * h);
    ASSERT_EQ(ras.DrawRun(u"AB", 2, expected.data(), w, h, w, w * h), 0);
    const uint8_t* page = surf->GetPagePtr(0);
    // Rows are compared one at a time because the surface has its own stride, which need not equal
    // the picture width.
    for (int y = 0; y < h; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(std::vector<uint8_t>(page + y * surf->m_stride, page + y * surf->m_stride + w),
                  std::vector<uint8_t>(expected.begin() + y * w, expected.begin() + (y + 1) * w));
    }
    // Found again without drawing: the same picture, one item.
    std::memset(surf->GetPagePtr(0), 7, 1);
    // Reset so that the second call has to set the flag itself when it finds the picture in the
    // cache.
    gray = false;
    ASSERT_EQ(ras.GetSurface(&cache, 8, 40, u"AB", 2, 1, again, gray), 0);
    EXPECT_EQ(again.get(), surf.get());
    EXPECT_TRUE(gray);
    EXPECT_EQ(surf->GetPagePtr(0)[0], 7);
    // Nothing to draw is still a picture; one that cannot fit is not.
    quv::intrusive_ptr<quv::graph::Surface> blank, huge;
    // DrawRun answers such a run with an error, but GetSurface accepts the cleared picture and
    // keeps it as an item.
    EXPECT_EQ(ras.GetSurface(&cache, 8, 40, u"\n", 1, 2, blank, gray), 0);
    EXPECT_EQ(blank->GetPagePtr(0)[0], 0);
    EXPECT_EQ(ras.GetSurface(&cache, 1024, 1024, u"AB", 2, 1, huge, gray),
              quv::graph::TextResult_NoMemory);
    // The two items are the "AB" picture and the blank one; the request that did not fit left
    // nothing behind.
    EXPECT_EQ(cache.GetItemCount(), 2u);
}

// Metrics are remembered per character for the opened fonts only: a new size measures anew.
TEST_F(FontRasterizerTest, RememberedMetricsFollowTheStyle) {
    FontRasterizerPgf ras("");
    FontMetrics small, large, again;
    ASSERT_EQ(ras.SetStyle(MakeStyle(10)), 0);
    ASSERT_EQ(ras.GetMetrics(u'A', small), 0);
    ASSERT_EQ(ras.SetStyle(MakeStyle(20)), 0);
    ASSERT_EQ(ras.GetMetrics(u'A', large), 0);
    // Twice the size should give roughly twice the advance. The factor 1.5 leaves room for
    // differences between the fonts opened for the two sizes, but still fails if the first value
    // is simply returned again.
    EXPECT_GT(large.advance, small.advance * 1.5f);
    ASSERT_EQ(ras.SetStyle(MakeStyle(10)), 0);
    ASSERT_EQ(ras.GetMetrics(u'A', again), 0);
    // The character is the same throughout, so a value left over from size 20 would show up here.
    // Exact equality is fair because the same font and scale are used again.
    EXPECT_EQ(again.advance, small.advance);
    EXPECT_EQ(again.info.scale, small.info.scale);
}

}  // namespace
