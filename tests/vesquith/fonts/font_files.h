// Font configurations written record by record for the font tests, and their fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Fonts/FontManager.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/ResourceManager.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "font_builder.h"
#include "texture_files.h"

namespace fonttest {

using Bytes = std::vector<uint8_t>;

// With the defaults, u0 runs from 0.25 at phase 0 to 0.625 at phase 3 and u1 from 0.5 to 0.875, so
// the phases stay inside the sheet.
struct Glyph {
    uint32_t codePoint;
    int32_t advance;
    int16_t xOffset = 0, yOffset = 0, width = 4, height = 6;
    bool picture = true;
    std::vector<std::pair<uint32_t, int32_t>> kerning = {};
    float u0 = 0.25f, v0 = 0.5f, u1 = 0.5f, v1 = 0.75f;  // phase p adds p / 8 to u
};

// The bytes are a 16-byte header of four words, then one record a glyph in the order added: 24
// words (96 bytes) plus 8 bytes for each kerning pair. Nothing is sorted or checked for
// duplicates, so a test can write any order it wants.
class ConfigWriter {
public:
    ConfigWriter(int lineHeight, int exponent, uint32_t version = 0) {
        Put(version);
        Put(uint32_t(lineHeight));
        Put(uint32_t(exponent));
        Put(0);  // count, set by Finish
    }
    ConfigWriter& Add(Glyph const& g) {
        Put(g.codePoint);
        Put(uint32_t(g.advance));
        Put(g.picture ? 0u : 127u);
        // The cast to uint16_t stops sign extension: an offset of -1 goes out as 0xABCDFFFF, where
        // a plain widening would overwrite the marker in the high half.
        for (int16_t value : {g.xOffset, g.yOffset, g.width, g.height})
            Put(uint32_t(uint16_t(value)) | 0xABCD0000u);  // high halves unused
        for (int p = 0; p < 4; ++p) {
            PutFloat(g.u0 + p / 8.0f);
            PutFloat(g.v0);
            PutFloat(g.u1 + p / 8.0f);
            PutFloat(g.v1);
        }
        Put(uint32_t(g.kerning.size()));
        for (auto const& [next, advance] : g.kerning) {
            Put(next);
            Put(uint32_t(advance));
        }
        ++m_count;
        return *this;
    }
    // Works on a copy, so the writer can take more glyphs and be finished again. The count goes in
    // at byte 12, after the header's first three words; the trailer word and a null-terminated
    // name add 10 bytes, so a configuration without glyphs is 26 bytes long.
    Bytes Finish(uint32_t trailer = 1) {
        Bytes out = m_bytes;
        std::memcpy(&out[12], &m_count, 4);
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(trailer >> (8 * i)));
        for (char c : {'a', '.', 'p', 'n', 'g', '\0'}) out.push_back(uint8_t(c));
        return out;
    }

private:
    // Lowest byte first: 18 becomes 12 00 00 00 in hex.
    void Put(uint32_t value) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(value >> (8 * i)));
    }
    // Writes the float's bit pattern, not its rounded value: 0.5f goes out as 0x3F000000.
    void PutFloat(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Put(bits);
    }
    Bytes m_bytes;
    uint32_t m_count = 0;
};

// An opaque white 32-bit DDS sheet.
inline Bytes Sheet(int width, int height) {
    return kivtex::Dds32(width, height, Bytes(size_t(width) * height * 4, 0xFF));
}

// A font kivfont renders from DejaVu Sans Bold at 14 pixels on 18-pixel lines: the characters
// of `ranges` and, when asked, the pad's buttons at 0x10-0x1B.
inline kivfont::Font RenderedBoldFont(char const* ranges, bool padButtons, int exponent,
                                      int sheetWidth, int sheetHeight) {
    kivfont::Options options;
    options.fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    options.pixelSize = 14;
    options.lineHeight = 18;
    options.exponent = exponent;
    options.sheetWidth = sheetWidth;
    options.sheetHeight = sheetHeight;
    options.padButtons = padButtons;
    // A failed expectation is recorded but does not stop the function, which still has to return a
    // Font; the caller then gets whatever was built.
    EXPECT_TRUE(kivfont::ParseRanges(ranges, &options.codePoints)) << ranges;
    kivfont::Font built;
    std::string error;
    EXPECT_TRUE(kivfont::Build(options, &built, &error)) << error;
    return built;
}

// Records the glyph rectangles prints hand to the graphics layer.
class RecordingCanvas : public GlyphCanvas {
public:
    GlyphVertex* AllocVertices(unsigned count) override {
        return refuse ? nullptr : new GlyphVertex[count];
    }
    void FreeVertices(GlyphVertex* vertices) override { delete[] vertices; }
    // The vertices are copied because FreeVertices deletes the array. Each call adds one entry to
    // `draws`, while `drawnSheet` keeps only the latest sheet.
    void DrawGlyphs(Texture* sheet, GlyphVertex* vertices, unsigned count) override {
        drawnSheet = sheet;
        draws.emplace_back(vertices, vertices + count);
    }
    std::vector<std::vector<GlyphVertex>> draws;
    Texture* drawnSheet = nullptr;
    bool refuse = false;
};

// Managers for the sheets, a canvas, and fonts over written configurations.
class FontFixture : public ::testing::Test {
protected:
    // Runs before the first fixture object is constructed, so memory and threads are ready for the
    // manager members below.
    static void SetUpTestSuite() {
        FwMem::Initialise(nullptr, true);
        ASSERT_TRUE(Thread::InitialiseEnvironment());
    }
    void SetUp() override {
        m_textures = std::make_unique<TextureManager>();
        m_fonts = std::make_unique<FontManager>();
        GlyphCanvas::ms_current = &m_canvas;
    }
    // The canvas pointer is cleared first, as the canvas dies with the fixture; the fonts then go
    // before the texture manager, the reverse of SetUp.
    void TearDown() override {
        GlyphCanvas::ms_current = nullptr;
        m_fonts.reset();
        m_textures.reset();
    }
    // A loaded resource over a copy of the bytes.
    ResourcePtr Loaded(Bytes const& bytes) {
        // The copy lets callers pass a temporary, as Make does with its sheet.
        char* data =
            static_cast<char*>(FwMem::CallAllocCallback(unsigned(bytes.size()), 16, nullptr, 0));
        std::memcpy(data, bytes.data(), bytes.size());
        return m_resources.Request(data, unsigned(bytes.size()), true, nullptr);
    }
    // The caller owns the font and should let it go before TearDown ends the managers. On the
    // default 64x32 sheet, a default glyph's phase 0 covers texels 16 to 32 across and 16 to 24
    // down.
    std::unique_ptr<Font> Make(Bytes const& config, int sheetWidth = 64, int sheetHeight = 32) {
        return std::unique_ptr<Font>(
            m_fonts->Request(Loaded(config), Loaded(Sheet(sheetWidth, sheetHeight))));
    }

    // Declared first, so it is destroyed last, after the cache and the managers.
    ResourceManager m_resources;
    TextureCache m_cache;
    std::unique_ptr<TextureManager> m_textures;
    std::unique_ptr<FontManager> m_fonts;
    RecordingCanvas m_canvas;
};

}  // namespace fonttest
