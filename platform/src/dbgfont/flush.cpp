// The debug font's start, end and flush: the queued prints drawn into a frame buffer.
#include <cstring>
#include <mutex>

#include "dbgfont/glyphs.h"
#include "dbgfont/print_queue.h"

namespace kivhost::dbgfont {
namespace {

// The main thread and the display thread both flush; one draws at a time.
std::mutex& FlushMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

// Ink pixels only: what lies under the text stays. A newline starts the next row of glyphs
// under the print's first column; characters without a glyph take their cell blank.
void Draw(const KivDbgFontFrameBuf& fb, const QueuedPrint& print) {
    auto* pixels = static_cast<uint32_t*>(fb.base);
    int64_t x = print.x, y = print.y;
    for (const char* p = print.text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            x = print.x;
            y += kGlyphSize;
            continue;
        }
        if (const uint8_t* rows = GlyphRows(c)) {
            for (int row = 0; row < kGlyphSize; ++row) {
                const int64_t py = y + row;
                if (py < 0 || py >= int64_t(fb.height)) continue;
                for (int column = 0; column < kGlyphSize; ++column) {
                    const int64_t px = x + column;
                    if (!((rows[row] >> column) & 1) || px < 0 || px >= int64_t(fb.width)) continue;
                    pixels[size_t(py) * fb.pitch + size_t(px)] = print.colour;
                }
            }
        }
        x += kGlyphSize;
    }
}

}  // namespace
}  // namespace kivhost::dbgfont

extern "C" {

int kivDbgFontInit(const KivDbgFontConfig* config) {
    if (!config) return KIV_DBGFONT_ERROR_INVALID_POINTER;
    return config->fontSize == 0 ? 0 : KIV_DBGFONT_ERROR_INVALID_VALUE;
}

int kivDbgFontFlush(const KivDbgFontFrameBuf* frameBuffer) {
    if (!frameBuffer || !frameBuffer->base) return KIV_DBGFONT_ERROR_INVALID_POINTER;
    if (frameBuffer->pixelFormat != 0 || frameBuffer->pitch < frameBuffer->width)
        return KIV_DBGFONT_ERROR_INVALID_VALUE;
    std::lock_guard lock(kivhost::dbgfont::FlushMutex());
    for (const kivhost::dbgfont::QueuedPrint& print : kivhost::dbgfont::TakeAll())
        kivhost::dbgfont::Draw(*frameBuffer, print);
    return 0;
}

int kivDbgFontExit(void) {
    return 0;
}

}  // extern "C"
