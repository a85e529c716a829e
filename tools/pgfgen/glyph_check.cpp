// Read-back check of written fonts through the font library's memory mode.
#include "glyph_check.h"

#include <cstdlib>
#include <cstring>

#include "graphics/pgf_font/kivfont.h"

namespace pgfgen {

namespace {

// A written font is opened from memory in a fresh library instance, and each described glyph is
// asked for in turn until one differs. CheckGlyphs owns the library's lifetime and supplies
// malloc-based memory callbacks; CheckGlyph compares the bitmap box, then the metrics, then the
// pixels. An empty string means agreement throughout, and any other text is the first problem
// found.
void* Allocate(void*, uint32_t size) {
    // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
    // one byte.
    return std::malloc(size ? size : 1);
}
void Release(void*, void* block) {
    std::free(block);
}

std::string Mismatch(uint16_t code, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "U+%04X: %s", code, what);
    return text;
}

std::string CheckGlyph(KivFont_t_fontId font, const Glyph& g) {
    KivFont_t_charInfo info;
    if (kivFontGetCharInfo(font, g.code, &info) != 0) return Mismatch(g.code, "no information");
    const KivFont_t_iGlyphMetricsInfo& m = info.glyphMetrics;
    if (info.bitmapWidth != g.image.width || info.bitmapHeight != g.image.height ||
        info.bitmapLeft != g.image.left || info.bitmapTop != g.image.top)
        return Mismatch(g.code, "bitmap box");
    if (m.width64 != static_cast<uint32_t>(g.rect[0]) ||
        m.height64 != static_cast<uint32_t>(g.rect[1]) || m.horizontalBearingX64 != g.bearingX[0] ||
        m.verticalBearingX64 != g.bearingX[1] || m.horizontalBearingY64 != g.bearingY[0] ||
        m.verticalBearingY64 != g.bearingY[1] || m.horizontalAdvance64 != g.advance[0] ||
        m.verticalAdvance64 != g.advance[1])
        return Mismatch(g.code, "metrics");
    // Composed glyphs are stored as a list of parts and empty ones have no pixels, so for both the
    // check ends with the metrics.
    if (!g.components.empty() || g.image.width == 0 || g.image.height == 0) return {};
    std::vector<uint8_t> pixels(g.image.width * g.image.height, 0);
    KivFont_t_userImageBufferRec buffer = {};
    buffer.pixelFormat = KIV_FONT_USERIMAGE_DIRECT8;
    buffer.rect = {static_cast<uint16_t>(g.image.width), static_cast<uint16_t>(g.image.height)};
    // The line length equals the width, so rows follow each other without gaps and one index
    // serves both the buffer and the described pixels.
    buffer.bytesPerLine = static_cast<uint16_t>(g.image.width);
    buffer.buffer = pixels.data();
    if (kivFontGetCharGlyphImage(font, g.code, &buffer) != 0) return Mismatch(g.code, "no image");
    // The description holds 4-bit levels and the library fills 8-bit ones. Multiplying by 17
    // spreads 0 to 15 over 0 to 255: 8 becomes 136 and 15 becomes 255.
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != g.image.pixels[i] * 17) return Mismatch(g.code, "pixels");
    return {};
}

}  // namespace

std::string CheckGlyphs(const Font& font, const std::vector<uint8_t>& bytes) {
    KivFont_t_initRec init = {};
    init.maxNumFonts = 1;
    init.allocFunc = Allocate;
    init.freeFunc = Release;
    KivFont_t_error err;
    KivFont_t_libId lib = kivFontNewLib(&init, &err);
    if (!lib) return "the font library did not start";
    KivFont_t_fontId id =
        kivFontOpenUserMemory(lib, bytes.data(), static_cast<uint32_t>(bytes.size()), &err);
    // A font that fails to open sets the problem and skips the loop, yet control still reaches the
    // release of the library below.
    std::string problem = id ? "" : "the font does not open";
    for (size_t i = 0; id && problem.empty() && i < font.glyphs.size(); ++i)
        problem = CheckGlyph(id, font.glyphs[i]);
    kivFontDoneLib(lib);
    return problem;
}

}  // namespace pgfgen
