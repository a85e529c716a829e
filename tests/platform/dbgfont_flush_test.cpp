// The debug font's flush: queued prints drawn in 8 x 8 glyphs into a frame buffer, clipped to
// it, ink only; the queue emptied; bad buffers refused.
#include <gtest/gtest.h>
#include <kiv/dbgfont.h>
#include <kiv/testing.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kBackground = 0x11223344, kInk = 0xFF00FFFF;

struct Buffer {
    explicit Buffer(uint32_t width, uint32_t height, uint32_t pitch)
        : pixels(size_t(pitch) * height, kBackground), fb{pixels.data(), pitch, width, height, 0} {}
    uint32_t At(int x, int y) const { return pixels[size_t(y) * fb.pitch + size_t(x)]; }
    int Ink() const {
        int n = 0;
        for (uint32_t p : pixels) n += p == kInk;
        return n;
    }
    std::vector<uint32_t> pixels;
    KivDbgFontFrameBuf fb;
};

TEST(DbgFontFlushTest, PrintsAreDrawnAsGlyphInkClippedToTheBuffer) {
    const KivDbgFontConfig config = {0};
    ASSERT_EQ(kivDbgFontInit(&config), 0);
    kivTestTakeDbgFontPrints(nullptr, 0);
    struct Row {
        const char* what;
        int x, y;
        const char* text;
        int ink;  // pixels of ink inside the buffer
    };
    // "H" has 30 ink pixels, "I" 18; the buffer is 16 x 16.
    const Row rows[] = {
        {"whole glyph", 0, 0, "H", 30},
        {"space", 0, 0, " ", 0},
        {"two glyphs", 0, 0, "HI", 48},
        {"past the right edge", 8, 0, "HI", 30},
        {"left of the buffer", -8, 0, "HI", 18},
        {"below the buffer", 0, 16, "H", 0},
        {"second line below the buffer", 0, 8, "\nH", 0},
        {"no glyph, a blank cell", 0, 0, "\x01H", 30},
        {"no glyph past the edge", 8, 0, "\x01H", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Buffer buffer(16, 16, 20);
        ASSERT_EQ(kivDbgFontPrint(row.x, row.y, kInk, row.text), 0);
        ASSERT_EQ(kivDbgFontFlush(&buffer.fb), 0);
        EXPECT_EQ(buffer.Ink(), row.ink);
        for (int y = 0; y < 16; ++y)  // the padding beyond the width stays
            for (int x = 16; x < 20; ++x) EXPECT_EQ(buffer.At(x, y), kBackground);
    }
    // The glyph's rows: "H" is 0x33 at the top, 0x3F in its fourth row, blank in its last.
    Buffer buffer(16, 16, 16);
    ASSERT_EQ(kivDbgFontPrint(0, 0, kInk, "H"), 0);
    ASSERT_EQ(kivDbgFontFlush(&buffer.fb), 0);
    const int top[8] = {1, 1, 0, 0, 1, 1, 0, 0};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(buffer.At(x, 0) == kInk, bool(top[x])) << x;
        EXPECT_EQ(buffer.At(x, 3) == kInk, x < 6) << x;
        EXPECT_EQ(buffer.At(x, 7), kBackground) << x;
    }
    // Flushed prints are gone.
    ASSERT_EQ(kivDbgFontFlush(&buffer.fb), 0);
    EXPECT_EQ(kivTestTakeDbgFontPrints(nullptr, 0), 0u);
    EXPECT_EQ(kivDbgFontExit(), 0);
}

TEST(DbgFontFlushTest, BadBuffersAndConfigurationsAreRefused) {
    std::vector<uint32_t> pixels(64);
    const KivDbgFontFrameBuf noBase = {nullptr, 8, 8, 8, 0};
    const KivDbgFontFrameBuf badFormat = {pixels.data(), 8, 8, 8, 1};
    const KivDbgFontFrameBuf shortPitch = {pixels.data(), 4, 8, 8, 0};
    EXPECT_EQ(kivDbgFontFlush(nullptr), KIV_DBGFONT_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivDbgFontFlush(&noBase), KIV_DBGFONT_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivDbgFontFlush(&badFormat), KIV_DBGFONT_ERROR_INVALID_VALUE);
    EXPECT_EQ(kivDbgFontFlush(&shortPitch), KIV_DBGFONT_ERROR_INVALID_VALUE);
    const KivDbgFontConfig large = {16};
    EXPECT_EQ(kivDbgFontInit(nullptr), KIV_DBGFONT_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivDbgFontInit(&large), KIV_DBGFONT_ERROR_INVALID_VALUE);
}

}  // namespace
