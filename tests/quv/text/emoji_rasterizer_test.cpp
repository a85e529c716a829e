// The emoji rasteriser: metrics, decoded pictures (palettes, transparency, page times) from the
// run root's emoji font and from described files, and every malformed file refused cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../common/device_folder.h"
#include "emoji_writer.h"
#include "graphics/text/emoji_rasterizer.h"
#include "graphics/text/text_result.h"
#include "graphics/text/text_surface.h"
#include "graphics/text/text_surface_cache.h"

namespace {

using quv::graph::EmojiPicture;
using quv::graph::EmojiRasterizer;
using quv::graph::TextResult_Error;

// Checks EmojiRasterizer from metrics through decoded palette pages to surfaces kept in a cache.
// Most fonts are made here: an image is described, emojigen::Write turns it into bytes, a test may
// damage those, and WriteFont stores them for the rasteriser to open. Still supplies the basic
// image, in which each pixel uses palette entry 1, the colour 10, 20, 30, and entry 0 is
// transparent. Tests change one aspect of it at a time and compare the result.
emojigen::Image Still(uint16_t code, int16_t w, int16_t h) {
    emojigen::Image image;
    image.code = code;
    image.width = w;
    image.height = h;
    image.colorType = 3;
    image.palette = {0, 0, 0, 10, 20, 30};
    emojigen::Pattern p;
    // One index byte per pixel; a pattern with fewer than width times height is refused when the
    // picture is loaded.
    p.indices.assign(static_cast<size_t>(w) * h, 1);
    p.transFlag = 1;
    image.patterns = {p};
    return image;
}

class EmojiTest : public ::testing::Test {
protected:
    std::string WriteFont(const std::vector<uint8_t>& bytes) {
        // The counter gives each font its own file name, so a later font in the same test does not
        // overwrite one that a rasteriser was opened on.
        return folder_.Write("imagefont" + std::to_string(n_++) + ".bin",
                             std::string(bytes.begin(), bytes.end()));
    }
    kivtest::DeviceFolder folder_{"emoji"};
    int n_ = 0;
};

TEST_F(EmojiTest, TheSystemFontHasStillAndAnimatedEmoji) {
    // The system font must give the same answers whether or not it is held in memory.
    for (bool onMemory : {false, true}) {
        SCOPED_TRACE(onMemory);
        EmojiRasterizer ras("", "vs0:data/font/emoji/imagefont.bin", onMemory);
        quv::graph::FontMetrics m;
        ASSERT_EQ(ras.GetMetrics(0xF000, m), 0);
        EXPECT_EQ(m.advance, 24.0f);
        EXPECT_EQ(m.info.scale, 1.0f);
        EmojiPicture still, moon;
        ASSERT_EQ(ras.LoadPicture(0xF000, 24, 24, &still), 0);
        ASSERT_EQ(still.pages.size(), 1u);
        EXPECT_TRUE(still.pages[0].drawn);
        // The top byte of a palette entry is its alpha, so 0 here means fully transparent.
        EXPECT_EQ(still.clut[0] >> 24, 0u);  // the transparent index
        ASSERT_EQ(ras.LoadPicture(0xF000 + 50, 24, 24, &moon), 0);
        ASSERT_EQ(moon.pages.size(), 8u);
        EXPECT_EQ(moon.pages[0].timeMs, 500u);
        EXPECT_EQ(moon.pages[7].timeMs, 250u);
        // A code the font does not contain is an error and not an empty result.
        EXPECT_EQ(ras.GetMetrics(0xF8FF, m), TextResult_Error);
    }
}

TEST_F(EmojiTest, PalettesTransparencyAndPageTimes) {
    emojigen::Image rgb = Still(0xF001, 24, 20);
    emojigen::Image opaque = Still(0xF002, 2, 2);
    opaque.patterns[0].transFlag = 0;
    emojigen::Image cycle = Still(0xF003, 2, 2), shortCycle = Still(0xF004, 2, 2);
    for (emojigen::Image* image : {&cycle, &shortCycle}) {
        // Grows the list to three equal patterns, which makes the image an animation of three
        // pages.
        image->patterns.resize(3, image->patterns[0]);
        for (auto& p : image->patterns) p.showDelay = 10;
    }
    // Delays are in hundredths of a second and pages are timed in milliseconds. Three pages of 10
    // use 30 of the 50, and the remaining 20 go to the first page: (10 + 20) * 10 = 300. A total
    // of 30 leaves nothing over, so all three pages stay at 100.
    cycle.totalDelay = 50;
    shortCycle.totalDelay = 30;
    emojigen::Image later = Still(0xF001, 5, 5);  // the same code again: the later one wins
    EmojiRasterizer ras(
        "", WriteFont(emojigen::Write({rgb, opaque, cycle, shortCycle, later}).bytes), false);
    quv::graph::FontMetrics m;
    ASSERT_EQ(ras.GetMetrics(0xF002, m), 0);
    EXPECT_EQ(m.ascender, 2.0f);
    EXPECT_EQ(m.rightBearing, 2.0f);
    ASSERT_EQ(ras.GetMetrics(0xF001, m), 0);
    // Width 5 belongs to the second image stored under 0xF001; the first one is 24 wide.
    EXPECT_EQ(m.advance, 5.0f);
    EmojiPicture picture;
    ASSERT_EQ(ras.LoadPicture(0xF002, 3, 3, &picture), 0);
    // Entries are packed with red in the low byte, then green, blue and alpha.
    EXPECT_EQ(picture.clut[1], 10u | 20u << 8 | 30u << 16 | 255u << 24);
    EXPECT_EQ(picture.clut[0], 255u << 24);  // no transparency: entry 0 keeps its alpha
    // The 2 × 2 image sits in the top left corner of the 3 × 3 picture, and the rest is filled
    // with index 0.
    EXPECT_EQ(picture.pages[0].rows, (std::vector<uint8_t>{1, 1, 0, 1, 1, 0, 0, 0, 0}));
    ASSERT_EQ(ras.LoadPicture(0xF001, 5, 5, &picture), 0);
    EXPECT_EQ(picture.clut[0], 0u);
    struct Case {
        uint16_t code;
        std::vector<uint32_t> times;
    } cases[] = {{0xF003, {300, 100, 100}}, {0xF004, {100, 100, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(ras.LoadPicture(c.code, 2, 2, &picture), 0);
        std::vector<uint32_t> times;
        for (const auto& page : picture.pages) times.push_back(page.timeMs);
        EXPECT_EQ(times, c.times);
    }
    EXPECT_EQ(ras.SetStyle({}), quv::graph::TextResult_NotSupported);
    EXPECT_EQ(ras.ClearStyle(), quv::graph::TextResult_NotSupported);
    quv::graph::FontInfo info;
    EXPECT_EQ(ras.GetInfo(info), quv::graph::TextResult_NotSupported);
}

void Patch16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    // Stores the value low byte first. There is no bounds check, so both `at` and `at + 1` must
    // lie inside the vector.
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

TEST_F(EmojiTest, MalformedFilesAreRefused) {
    // `describe` alters the image before it is written, so the file stays consistent with itself,
    // while `damage` edits the finished bytes. Faults in the file header or table make both calls
    // fail. Faults in the image data leave the metrics readable and fail only when the picture is
    // loaded.
    struct Case {
        const char* name;
        std::function<void(emojigen::Image&)> describe;
        std::function<void(emojigen::Written&)> damage;
        int metrics;  // GetMetrics of the one emoji
        int picture;  // LoadPicture at 4 × 4
        bool drawn;
    } cases[] = {
        {"intact", {}, {}, 0, 0, true},
        {"version 0x0101",
         {},
         [](auto& w) { Patch16(w.bytes, 0, 0x0101); },
         TextResult_Error,
         TextResult_Error,
         false},
        {"no images",
         {},
         [](auto& w) { Patch16(w.bytes, 2, 0); },
         TextResult_Error,
         TextResult_Error,
         false},
        {"table past the end",
         {},
         [](auto& w) { w.bytes.resize(12); },
         TextResult_Error,
         TextResult_Error,
         false},
        {"header block of length 0",
         {},
         [](auto& w) { Patch16(w.bytes, w.tableOffsets[0] + 4, 0); },
         0,
         TextResult_Error,
         false},
        {"block size above what it inflates to",
         {},
         [](auto& w) { w.bytes[w.tableOffsets[0] + 6]++; },
         0,
         TextResult_Error,
         false},
        {"block past the end",
         {},
         [](auto& w) { w.bytes.resize(w.bytes.size() - 3); },
         0,
         TextResult_Error,
         false},
        {"no patterns", [](auto& i) { i.patterns.clear(); }, {}, 0, TextResult_Error, false},
        {"no colours", [](auto& i) { i.palette.clear(); }, {}, 0, TextResult_Error, false},
        {"257 colours",
         [](auto& i) { i.palette.assign(257 * 3, 7); },
         {},
         0,
         TextResult_Error,
         false},
        {"width 0",
         {},
         [](auto& w) { Patch16(w.bytes, w.tableOffsets[0] + 10, 0); },
         0,
         TextResult_Error,
         false},
        {"image larger than the picture",
         [](auto& i) {
             // The index list grows along with the width, 5 * 3 = 15, so the only fault left is a
             // width above the 4 of the requested picture.
             i.width = 5;
             i.patterns[0].indices.assign(5 * 3, 1);
         },
         {},
         0,
         TextResult_Error,
         false},
        {"pattern with too few pixels",
         [](auto& i) { i.patterns[0].indices.resize(5); },
         {},
         0,
         TextResult_Error,
         false},
        {"unknown colour type draws nothing", [](auto& i) { i.colorType = 5; }, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emojigen::Image image = Still(0xF010, 3, 3);
        // An empty std::function throws when called, so rows that give {} have to be skipped here
        // and for `damage`.
        if (c.describe) c.describe(image);
        emojigen::Written w = emojigen::Write({image});
        if (c.damage) c.damage(w);
        EmojiRasterizer ras("", WriteFont(w.bytes), true);
        quv::graph::FontMetrics m;
        EXPECT_EQ(ras.GetMetrics(0xF010, m), c.metrics);
        EmojiPicture picture;
        EXPECT_EQ(ras.LoadPicture(0xF010, 4, 4, &picture), c.picture);
        // Failed loads may leave no pages, hence the test for empty before indexing. `drawn` is
        // checked apart from the result because an unknown colour type loads with 0 and still
        // draws nothing.
        EXPECT_EQ(!picture.pages.empty() && picture.pages[0].drawn, c.drawn);
    }
    // A font that does not exist shows up as a negative result from the first query, not from the
    // constructor.
    EmojiRasterizer missing("", "host0:no/such/imagefont.bin", false);
    quv::graph::FontMetrics m;
    EXPECT_LT(missing.GetMetrics(0xF000, m), 0);
}

TEST_F(EmojiTest, PicturesArePalettePagesInTheCache) {
    emojigen::Image opaque = Still(0xF002, 2, 2);
    opaque.patterns[0].transFlag = 0;
    emojigen::Image cycle = Still(0xF003, 2, 2);
    cycle.patterns.resize(3, cycle.patterns[0]);
    for (auto& p : cycle.patterns) p.showDelay = 10;
    cycle.totalDelay = 50;
    EmojiRasterizer ras("emoji", WriteFont(emojigen::Write({opaque, cycle}).bytes), false);
    quv::graph::TextSurfaceCache cache(nullptr, 64 * 1024, "KivQuvTextSurfaceCache");
    quv::intrusive_ptr<quv::graph::Surface> surf;
    // Starts true so that the false expected after the first successful call must have been
    // written by GetSurface.
    bool gray = true;
    const char16_t still[] = {0xF002, 0xF003};
    // One row for each refused argument: no cache, no characters, and a length other than one
    // character.
    struct Refused {
        quv::graph::TextSurfaceCache* cache;
        const char16_t* chars;
        uint32_t len;
    } refused[] = {{nullptr, still, 1}, {&cache, nullptr, 1}, {&cache, still, 2}};
    for (const Refused& r : refused)
        EXPECT_EQ(ras.GetSurface(r.cache, 3, 3, r.chars, r.len, 1, surf, gray),
                  quv::graph::TextResult_InvalidArg);

    ASSERT_EQ(ras.GetSurface(&cache, 3, 3, still, 1, 1, surf, gray), 0);
    EXPECT_FALSE(gray);
    ASSERT_TRUE(surf);
    EXPECT_EQ(surf->GetFormat(), ImageMode_index8);
    EXPECT_EQ(surf->m_num_page, 1);
    const uint8_t* page = surf->GetPagePtr(0);
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        // Rows are m_stride bytes apart, which may be more than the width of 3, so each row is
        // addressed by the stride and cut to three bytes.
        const std::vector<uint8_t> row(page + y * surf->m_stride, page + y * surf->m_stride + 3);
        EXPECT_EQ(row, y < 2 ? (std::vector<uint8_t>{1, 1, 0}) : std::vector<uint8_t>(3, 0));
    }
    const auto* clut = static_cast<const uint32_t*>(surf->m_clut->GetCLUT());
    EXPECT_EQ(clut[1], 10u | 20u << 8 | 30u << 16 | 255u << 24);
    quv::intrusive_ptr<quv::graph::Surface> again;
    // The same request again must return the very same surface object, taken from the cache and
    // not decoded a second time.
    ASSERT_EQ(ras.GetSurface(&cache, 3, 3, still, 1, 1, again, gray), 0);
    EXPECT_EQ(again.get(), surf.get());

    quv::intrusive_ptr<quv::graph::Surface> animated;
    ASSERT_EQ(ras.GetSurface(&cache, 2, 2, still + 1, 1, 2, animated, gray), 0);
    // An image with several patterns comes back as a TextSurfaceFlip, which carries the page
    // times; the cast gives null for any other surface type.
    auto* flip = dynamic_cast<quv::graph::TextSurfaceFlip*>(animated.get());
    ASSERT_NE(flip, nullptr);
    // The times match what LoadPicture gives for the same delays: the 20 left over from the total
    // of 50 lengthen the first page.
    EXPECT_EQ(std::vector<float>(flip->m_pageTime, flip->m_pageTime + 3),
              (std::vector<float>{300, 100, 100}));

    const char16_t missing = 0xF0FF;
    quv::intrusive_ptr<quv::graph::Surface> none;
    EXPECT_EQ(ras.GetSurface(&cache, 3, 3, &missing, 1, 3, none, gray), TextResult_Error);
    EXPECT_FALSE(none);
    // One entry for the still picture and one for the animation. The repeated request and the
    // missing code added nothing.
    EXPECT_EQ(cache.GetItemCount(), 2u);
}

}  // namespace
