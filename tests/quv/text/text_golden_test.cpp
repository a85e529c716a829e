// Runs of Latin, Cyrillic, Japanese and Chinese text drawn by the glyph rasteriser with the run
// root's fonts under two locales, directly and as pictures of the text surface cache, against
// golden pictures within a tolerance. Run with KIV_TEXT_UPDATE_GOLDEN=1 to write them again.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/surface/surface.h"
#include "graphics/text/font_rasterizer_pgf.h"
#include "graphics/text/text_surface_cache.h"
#include "graphics/text/text_utility.h"

namespace {

using quv::graph::FontRasterizerPgf;

// Draws short runs of text into 320 × 40 gray pages and compares them pixel by pixel with stored
// PNG files. Each case takes two paths from one rasteriser: straight into a byte page, then
// through a surface cache, and both results must match the same picture. The direct path runs
// first, because in update mode its page is written out and then read back as the reference for
// both comparisons. The static setup is done once before the loop, while the locale is set anew
// for each case before its rasteriser is built.
constexpr int kWidth = 320, kHeight = 40;

std::string GoldenPath(const std::string& name) {
    return std::string(KIV_TEXT_TEST_DATA) + "/" + name + ".png";
}

bool ReadGray(const std::string& path, std::vector<uint8_t>* pixels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_GRAY;
    // A picture of another size is refused here, since ExpectNearGolden indexes both buffers with
    // one counter. The early return has to free the reader itself; on the path below,
    // png_image_finish_read does that.
    if (png.width != kWidth || png.height != kHeight) {
        png_image_free(&png);
        return false;
    }
    pixels->resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, pixels->data(), 0, nullptr) != 0;
}

void WriteGray(const std::string& path, const std::vector<uint8_t>& pixels) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = kWidth;
    png.height = kHeight;
    png.format = PNG_FORMAT_GRAY;
    png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), 0, nullptr);
}

void ExpectNearGolden(const std::vector<uint8_t>& page, const std::vector<uint8_t>& golden) {
    int differing = 0, ink = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        // Both bytes are promoted to int, so the difference can be negative and does not wrap. A
        // difference of 8 still passes; 9 counts.
        if (std::abs(page[i] - golden[i]) > 8) ++differing;
        if (page[i] > 128) ++ink;
    }
    // The limit is 12800 / 200 = 64 pixels.
    EXPECT_LE(differing, kWidth * kHeight / 200);  // 0.5 % of the pixels
    // Two blank pages would agree perfectly, so at least 41 pixels brighter than 128 are required.
    EXPECT_GT(ink, 40);
}

TEST(TextGoldenTest, ScriptsDrawAsTheirGoldenPictures) {
    struct Case {
        const char* name;
        quv::Locale locale;
        std::u16string text;
    } cases[] = {
        {"latin_cyrillic_jp", quv::Locale_JP,
         u"Hello, W\u00f6rld! \u041f\u0440\u0438\u0432\u0435\u0442"},
        {"japanese_jp", quv::Locale_JP, u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3002"},
        {"chinese_jp", quv::Locale_JP, u"\u4e2d\u6587\u6587\u672c\u6d4b\u8bd5"},
        {"chinese_zh_s", quv::Locale_ZH_S, u"\u4e2d\u6587\u6587\u672c\u6d4b\u8bd5"},
        {"mixed_zh_s", quv::Locale_ZH_S, u"Text \u4e2d\u6587 \u304b\u306a"},
    };
    quv::graph::FontRasterizerPgfInitParam param;
    param.heapSize = 0x80000;
    ASSERT_EQ(FontRasterizerPgf::Init(param), 0);
    const bool update = std::getenv("KIV_TEXT_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontRasterizerPgf::SetLocale(c.locale);
        FontRasterizerPgf ras("");
        auto* style = new quv::graph::TextStyle;
        style->m_point = 10.125f / 2;
        ASSERT_EQ(ras.SetStyle(quv::common::SharedPtr<quv::graph::TextStyle>(style)), 0);
        quv::graph::FontInfo info;
        ASSERT_EQ(ras.GetInfo(info), 0);
        std::vector<uint8_t> page(kWidth * kHeight);
        EXPECT_EQ(ras.DrawRun(c.text.data(), static_cast<uint32_t>(c.text.size()), page.data(),
                              kWidth, kHeight, kWidth, kWidth * kHeight),
                  0);
        if (update) WriteGray(GoldenPath(c.name), page);
        std::vector<uint8_t> golden;
        ASSERT_TRUE(ReadGray(GoldenPath(c.name), &golden)) << GoldenPath(c.name);
        ExpectNearGolden(page, golden);

        // The same run as the text system takes it: a picture of the surface cache.
        quv::graph::TextSurfaceCache cache(nullptr, 64 * 1024, "KivQuvTextSurfaceCache");
        // Declared after the cache, so this surface reference is dropped before the cache is
        // destroyed.
        quv::intrusive_ptr<quv::graph::Surface> surf;
        bool gray = false;
        ASSERT_EQ(ras.GetSurface(&cache, kWidth, kHeight, c.text.data(),
                                 static_cast<uint32_t>(c.text.size()),
                                 quv::graph::TextUtility::GetHashValue(
                                     c.text.data(), static_cast<uint32_t>(c.text.size())),
                                 surf, gray),
                  0);
        EXPECT_TRUE(gray);
        std::vector<uint8_t> picture(kWidth * kHeight);
        // Rows are copied one at a time because the surface advances by m_stride, which need not
        // equal the 320 bytes of a packed row.
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(surf->GetPagePtr(0) + y * surf->m_stride, kWidth, &picture[y * kWidth]);
        ExpectNearGolden(picture, golden);
    }
    FontRasterizerPgf::Term();
}

}  // namespace
