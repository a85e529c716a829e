// Font library fixtures: a counting heap that can fail on request, a library over it, and
// small described fonts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/pgf_font/kivfont.h"
#include "pgf_writer.h"

namespace fonttest {

// Counts live blocks; the allocation numbered failAt (0 first) and every later one fail.
struct CountingHeap {
    int live = 0;
    int calls = 0;
    int failAt = -1;

    static void* Alloc(void* user, uint32_t size) {
        auto* heap = static_cast<CountingHeap*>(user);
        if (heap->failAt >= 0 && heap->calls++ >= heap->failAt) return nullptr;
        if (heap->failAt < 0) heap->calls++;
        heap->live++;
        return std::malloc(size ? size : 1);
    }
    static void Free(void* user, void* block) {
        static_cast<CountingHeap*>(user)->live--;
        std::free(block);
    }
};

inline KivFont_t_initRec InitRec(CountingHeap* heap, uint32_t maxNumFonts = 4) {
    KivFont_t_initRec init = {};
    init.userData = heap;
    init.maxNumFonts = maxNumFonts;
    init.allocFunc = CountingHeap::Alloc;
    init.freeFunc = CountingHeap::Free;
    return init;
}

// A library over its own counting heap, checked for leaks at the end.
class FontLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        KivFont_t_initRec init = InitRec(&heap_);
        init.cache = cache_;
        KivFont_t_error err;
        lib_ = kivFontNewLib(&init, &err);
        ASSERT_NE(lib_, nullptr);
    }
    void TearDown() override {
        if (lib_) kivFontDoneLib(lib_);
        EXPECT_EQ(heap_.live, 0);
    }
    // Opens a written font from memory; the bytes stay alive with the fixture.
    KivFont_t_fontId OpenMemory(const std::vector<uint8_t>& bytes) {
        held_.push_back(bytes);
        KivFont_t_error err = 0;
        KivFont_t_fontId id = kivFontOpenUserMemory(
            lib_, held_.back().data(), static_cast<uint32_t>(held_.back().size()), &err);
        EXPECT_EQ(err, 0);
        return id;
    }

    CountingHeap heap_;
    KivFont_t_cacheSystemInterface* cache_ = nullptr;
    KivFont_t_libId lib_ = nullptr;
    std::vector<std::vector<uint8_t>> held_;
};

// A glyph of the given size whose pixel (x, y) has level (x + y * w + seed) % 16.
inline pgfgen::Glyph PatternGlyph(uint16_t code, uint32_t w, uint32_t h, int seed = 0) {
    pgfgen::Glyph g;
    g.code = code;
    g.image.width = w;
    g.image.height = h;
    g.image.left = 1;
    g.image.top = static_cast<int32_t>(h);
    for (uint32_t i = 0; i < w * h; ++i)
        g.image.pixels.push_back(static_cast<uint8_t>((i + seed) % 16));
    g.rect[0] = static_cast<int32_t>(w * 64);
    g.rect[1] = static_cast<int32_t>(h * 64);
    g.bearingX[0] = 64;
    g.bearingY[0] = static_cast<int32_t>(h * 64);
    g.advance[0] = static_cast<int32_t>((w + 2) * 64);
    g.advance[1] = 1280;
    return g;
}

// An 8-bit buffer with a pointer record over it.
struct Buffer8 {
    std::vector<uint8_t> pixels;
    KivFont_t_userImageBufferRec rec = {};
    Buffer8(uint16_t w, uint16_t h, uint32_t format = KIV_FONT_USERIMAGE_DIRECT8) {
        uint32_t bpl = format == KIV_FONT_USERIMAGE_DIRECT32    ? w * 4u
                       : format == KIV_FONT_USERIMAGE_DIRECT4_L ? (w + 1u) / 2
                                                                : w;
        pixels.assign(bpl * h, 0);
        rec.pixelFormat = format;
        rec.rect = {w, h};
        rec.bytesPerLine = static_cast<uint16_t>(bpl);
        rec.buffer = pixels.data();
    }
    uint8_t at(int x, int y) const { return pixels[y * rec.bytesPerLine + x]; }
};

}  // namespace fonttest
