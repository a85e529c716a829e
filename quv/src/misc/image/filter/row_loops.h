// Row loops shared by the copy and conversion kernels: w pixels a row, h rows, each pointer
// moving on by its own pitch in bytes.
#pragma once

#include <cstdint>

#include "misc/image/image/image_types.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

// Empty argument type that gives the plain copy loops the same parameter list as the conversion
// loops, which take a converter object in that place.
struct ImageCopyObj {};

// Copies whole pixels of type T; pitches are taken in whole pixels, a remainder dropped.
template <class T>
void LoopCopy(void* outbuf, const void* inbuf, int dstpitch, int srcpitch, ImageExtent ext) {
    // Besides skipping empty images, this keeps a negative width from turning into a huge size_t
    // below.
    if (ext.h < 1 || ext.w < 1) return;
    auto* out = static_cast<T*>(outbuf);
    auto* in = static_cast<const T*>(inbuf);
    int dstep = dstpitch / int(sizeof(T));
    int sstep = srcpitch / int(sizeof(T));
    // Only the w pixels of a row are written and padding is left alone. The rows must not overlap,
    // as for any memcpy.
    for (int y = 0; y < ext.h; ++y, out += dstep, in += sstep)
        kiv_quv_memcpy(out, in, size_t(ext.w) * sizeof(T));
}

inline void Loop8b8b(void* out, const void* in, int dp, int sp, ImageExtent ext, ImageCopyObj) {
    LoopCopy<uint8_t>(out, in, dp, sp, ext);
}
inline void Loop16w16w(void* out, const void* in, int dp, int sp, ImageExtent ext, ImageCopyObj) {
    LoopCopy<uint16_t>(out, in, dp, sp, ext);
}
inline void Loop32dw32dw(void* out, const void* in, int dp, int sp, ImageExtent ext, ImageCopyObj) {
    LoopCopy<uint32_t>(out, in, dp, sp, ext);
}
// Two pixels a byte: (w + 1) / 2 whole bytes a row, pairs never split.
inline void Loop4b4b(void* out, const void* in, int dp, int sp, ImageExtent ext, ImageCopyObj) {
    // A width of 5 copies 3 bytes a row, so the unused sixth nibble comes along with the fifth
    // pixel.
    LoopCopy<uint8_t>(out, in, dp, sp, ImageExtent{(ext.w + 1) / 2, ext.h});
}

}  // namespace quv::image

namespace quv::image {

// Colour-table lookup; the table holds 32-bit entries.
class ImageConvertObj1 {
public:
    // The table is borrowed, not copied: it must stay alive while this object or any copy of it
    // converts pixels.
    void SetCLUT(const uint32_t* clut) { m_clut = clut; }
    // SetCLUT must have been called first. The index is not range-checked, so the table has to
    // cover what the pixels hold: up to 16 entries for 4-bit and 256 for 8-bit sources.
    uint32_t operator()(unsigned index) const { return m_clut[index]; }

private:
    const uint32_t* m_clut = nullptr;
};

// 16-bit packed colours to 4 bytes in memory order.
struct ImageConvertObj2 {  // 5-6-5
    // The top bits of each field are repeated in its low bits, so that the full range is reached:
    // 31 becomes 248 | 7 = 255, 0 stays 0, and 16 becomes 128 | 4 = 132. The lowest field goes to
    // the first byte.
    void operator()(uint16_t p, uint8_t* out) const {
        unsigned a = p & 31, b = (p >> 5) & 63, c = (p >> 11) & 31;
        out[0] = uint8_t((a << 3) | (a >> 2));
        out[1] = uint8_t((b << 2) | (b >> 4));
        out[2] = uint8_t((c << 3) | (c >> 2));
        out[3] = 255;
    }
};
struct ImageConvertObj3 {  // 1-5-5-5
    void operator()(uint16_t p, uint8_t* out) const {
        for (int i = 0; i < 3; ++i) {
            unsigned v = (p >> (5 * i)) & 31;
            out[i] = uint8_t((v << 3) | (v >> 2));
        }
        // The single top bit becomes a fourth byte of either 0 or 255.
        out[3] = (p & 0x8000) ? 255 : 0;
    }
};
struct ImageConvertObj4 {  // 4-4-4-4
    void operator()(uint16_t p, uint8_t* out) const {
        // Multiplying by 17 repeats the nibble: 15 gives 255 and 8 gives 136, or 0x88. The lowest
        // nibble lands in out[0], the highest in out[3].
        for (int i = 0; i < 4; ++i) out[i] = uint8_t(((p >> (4 * i)) & 15) * 17);
    }
};

// The first pixel of the inner rectangle of an image with a border of extlines pixels.
inline void* Inner(void* outbuf, int dstpitch, unsigned extlines) {
    // Skips extlines rows and then extlines 4-byte pixels: one border pixel at pitch 64 is an
    // offset of 68. The pitch must be that of the whole bordered image.
    return static_cast<uint8_t*>(outbuf) + ptrdiff_t(extlines) * dstpitch + ptrdiff_t(extlines) * 4;
}

inline void Loop4b32dw(void* outbuf, const void* inbuf, int dstpitch, int srcpitch, ImageExtent ext,
                       ImageConvertObj1 obj) {
    auto* out = static_cast<uint8_t*>(outbuf);
    auto* in = static_cast<const uint8_t*>(inbuf);
    // Both pointers advance in bytes, so padding is stepped over. Each output row must still start
    // at an address fit for uint32_t.
    for (int y = 0; y < ext.h; ++y, out += dstpitch, in += srcpitch) {
        auto* o = reinterpret_cast<uint32_t*>(out);
        // The low nibble is the left pixel of the pair, the same order as in the 4-bit resize.
        for (int x = 0; x < ext.w; ++x) o[x] = obj((x & 1) ? in[x / 2] >> 4 : in[x / 2] & 15);
    }
}

inline void Loop8b32dw(void* outbuf, const void* inbuf, int dstpitch, int srcpitch, ImageExtent ext,
                       ImageConvertObj1 obj) {
    auto* out = static_cast<uint8_t*>(outbuf);
    auto* in = static_cast<const uint8_t*>(inbuf);
    for (int y = 0; y < ext.h; ++y, out += dstpitch, in += srcpitch) {
        auto* o = reinterpret_cast<uint32_t*>(out);
        for (int x = 0; x < ext.w; ++x) o[x] = obj(in[x]);
    }
}

// Obj turns one 16-bit pixel into four bytes, and any of the three packed-colour converters fits.
// Unlike in the table loops, pitches are counted in whole pixels here.
template <class Obj>
void Loop16w32b(void* outbuf, const void* inbuf, int dstpitch, int srcpitch, ImageExtent ext,
                Obj obj) {
    auto* out = static_cast<uint32_t*>(outbuf);
    auto* in = static_cast<const uint16_t*>(inbuf);
    int dstep = dstpitch / 4, sstep = srcpitch / 2;
    for (int y = 0; y < ext.h; ++y, out += dstep, in += sstep)
        for (int x = 0; x < ext.w; ++x) obj(in[x], reinterpret_cast<uint8_t*>(out + x));
}

// The _WithEdge loops fill only the inner rectangle. ext is its size without the border, and the
// border pixels are left unwritten.
inline void Loop4b32dw_WithEdge(void* out, const void* in, int dp, int sp, ImageExtent ext,
                                ImageConvertObj1 obj, unsigned extlines) {
    Loop4b32dw(Inner(out, dp, extlines), in, dp, sp, ext, obj);
}
inline void Loop8b32dw_WithEdge(void* out, const void* in, int dp, int sp, ImageExtent ext,
                                ImageConvertObj1 obj, unsigned extlines) {
    Loop8b32dw(Inner(out, dp, extlines), in, dp, sp, ext, obj);
}
template <class Obj>
void Loop16w32b_WithEdge(void* out, const void* in, int dp, int sp, ImageExtent ext, Obj obj,
                         unsigned extlines) {
    Loop16w32b(Inner(out, dp, extlines), in, dp, sp, ext, obj);
}
inline void Loop32dw32dw_WithEdge(void* out, const void* in, int dp, int sp, ImageExtent ext,
                                  ImageCopyObj obj, unsigned extlines) {
    Loop32dw32dw(Inner(out, dp, extlines), in, dp, sp, ext, obj);
}

}  // namespace quv::image
