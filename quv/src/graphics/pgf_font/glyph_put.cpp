// Putting a grey-level glyph image into the caller's 4-, 8- or 32-bit buffer at a sub-pixel
// position: each pixel splits between two columns and adds with saturation.
#include "graphics/pgf_font/font_internal.h"

namespace kivfont {

namespace {

void Add(uint8_t* p, uint32_t value) {
    // The sum is formed in 32 bits, so 200 + 100 is seen as 300 and capped at 255 instead of
    // wrapping to 44.
    uint32_t sum = *p + value;
    *p = static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

// Adds to one half of a byte and keeps the other half. From 0x3C, adding 5 to the high half gives
// 0x8C; adding 5 to the low half makes 17, which is capped to give 0x3F.
void AddNibble(uint8_t* p, bool high, uint32_t value) {
    uint32_t shift = high ? 4 : 0;
    uint32_t sum = ((*p >> shift) & 15) + value;
    // Without the cap a carry would run into the neighbouring pixel.
    if (sum > 15) sum = 15;
    *p = static_cast<uint8_t>((*p & ~(15u << shift)) | sum << shift);
}

}  // namespace

Clip WholeBuffer(const KivFont_t_userImageBufferRec* buffer) {
    return {0, 0, buffer->rect.width, buffer->rect.height};
}

bool ClipIsEmpty(const KivFont_t_userImageBufferRec* buffer, int32_t clipX, int32_t clipY,
                 uint32_t clipW, uint32_t clipH) {
    // The sums are 64-bit so that a clipX of 1 with a clipW of 0xFFFFFFFF does not wrap to 0 and
    // pass for an empty clip.
    return clipW == 0 || clipH == 0 || int64_t{clipX} + clipW == 0 || int64_t{clipY} + clipH == 0 ||
           clipX >= buffer->rect.width || clipY >= buffer->rect.height;
}

bool IsPixelFormat(uint32_t format) {
    return format == KIV_FONT_USERIMAGE_DIRECT4_L || format == KIV_FONT_USERIMAGE_DIRECT8 ||
           format == KIV_FONT_USERIMAGE_DIRECT32;
}

// Expects one byte per pixel in rows of w bytes. Each byte must be a level from 0 to 15, as it
// indexes the 16-entry tables below.
void PutImage(const uint8_t* image, uint32_t w, uint32_t h,
              const KivFont_t_userImageBufferRec* buffer, const Clip& clip, int32_t dx64,
              int32_t dy64) {
    const uint32_t format = buffer->pixelFormat;
    const int64_t bytesPerLine = buffer->bytesPerLine;
    // Columns the buffer really holds: a row is never written past its bytes per line.
    int64_t width = buffer->rect.width;
    // Ten bytes per line hold 20 pixels at 4 bits, 10 at 8 bits and 2 at 32 bits.
    if (format == KIV_FONT_USERIMAGE_DIRECT4_L && width > bytesPerLine * 2)
        width = bytesPerLine * 2;
    if (format == KIV_FONT_USERIMAGE_DIRECT8 && width > bytesPerLine) width = bytesPerLine;
    if (format == KIV_FONT_USERIMAGE_DIRECT32 && width > bytesPerLine / 4) width = bytesPerLine / 4;
    // The shift rounds down for negative positions too: with no offset, an xPos64 of -10 gives
    // column -1 and a fraction of 54, and -64 + 54 is -10 again.
    const int64_t x0 = (int64_t{buffer->xPos64} + dx64) >> 6;
    const int64_t y0 = (int64_t{buffer->yPos64} + dy64) >> 6;
    // dx64 is left out of the fraction because the callers pass whole pixels, multiples of 64.
    const uint32_t f = static_cast<uint32_t>(buffer->xPos64) & 63;
    const int64_t xMin = clip.x > 0 ? clip.x : 0;
    const int64_t xMax = clip.x + clip.w < width ? clip.x + clip.w : width;
    const int64_t yMin = clip.y > 0 ? clip.y : 0;
    const int64_t yMax =
        clip.y + clip.h < buffer->rect.height ? clip.y + clip.h : buffer->rect.height;
    // The two parts of every level at this sub-pixel fraction.
    const uint32_t scale = format == KIV_FONT_USERIMAGE_DIRECT4_L ? 1 : 17;
    uint8_t left[16], right[16];
    // The left part is what remains after the right part is rounded down, so no brightness is
    // lost. Level 15 at 8 bits with a fraction of 16 gives 255 * 16 / 64 = 63 on the right and 192
    // on the left.
    for (uint32_t v = 0; v < 16; ++v) {
        right[v] = static_cast<uint8_t>((v * scale * f) >> 6);
        left[v] = static_cast<uint8_t>(v * scale - right[v]);
    }
    for (uint32_t j = 0; j < h; ++j) {
        int64_t row = y0 + j;
        if (row < yMin) continue;
        if (row >= yMax) break;
        uint8_t* line = buffer->buffer + row * bytesPerLine;
        const uint8_t* src = image + uint64_t{j} * w;
        const int64_t end = x0 + w < xMax ? x0 + w : xMax;
        // Starts at x0 even when that lies left of the clip, since a pixel outside can still spill
        // into the first column inside.
        for (int64_t c = x0; c < end; ++c) {
            uint32_t v = src[c - x0];
            // A blank level adds nothing, but a 32-bit pixel inside the clip still takes the
            // white colour that its neighbour's spill is seen with.
            if (v == 0 && format != KIV_FONT_USERIMAGE_DIRECT32) continue;
            uint32_t l = left[v], r = right[v];
            bool inside = c >= xMin;
            switch (format) {
                case KIV_FONT_USERIMAGE_DIRECT8:
                    if (inside) Add(line + c, l);
                    // The spill has its own check against the row: column -1 can still feed column
                    // 0, while the last column's spill is dropped.
                    if (c + 1 >= 0 && c + 1 < width) Add(line + c + 1, r);
                    break;
                case KIV_FONT_USERIMAGE_DIRECT4_L: {
                    int64_t byte = c >> 1;  // floor, also left of the buffer
                    bool odd = (c & 1) != 0;
                    // Even columns use the low half of a byte, so both parts of an even pixel land
                    // in one byte. An odd pixel's right part goes to the low half of the next
                    // byte, which needs its own bounds check.
                    if (inside && !odd) {
                        AddNibble(line + byte, false, l);
                        AddNibble(line + byte, true, r);
                    } else if (odd) {
                        if (inside) AddNibble(line + byte, true, l);
                        if (byte + 1 >= 0 && byte + 1 < bytesPerLine)
                            AddNibble(line + byte + 1, false, r);
                    }
                    break;
                }
                case KIV_FONT_USERIMAGE_DIRECT32:
                    if (inside) {
                        // The level builds up in the first byte of the pixel only; the other three
                        // are set, not added to.
                        uint8_t* p = line + 4 * c;
                        Add(p, l);
                        p[1] = p[2] = p[3] = 255;
                    }
                    if (c + 1 >= 0 && c + 1 < width) Add(line + 4 * (c + 1), r);
                    break;
            }
        }
    }
}

}  // namespace kivfont
