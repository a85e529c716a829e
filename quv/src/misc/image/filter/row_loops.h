// Row loops shared by the copy and conversion kernels: w pixels a row, h rows, each pointer
// moving on by its own pitch in bytes.
#pragma once

#include <cstdint>

#include "misc/image/image/image_types.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

struct ImageCopyObj {};

// Copies whole pixels of type T; pitches are taken in whole pixels, a remainder dropped.
template <class T>
void LoopCopy(void* outbuf, const void* inbuf, int dstpitch, int srcpitch, ImageExtent ext) {
    if (ext.h < 1 || ext.w < 1) return;
    auto* out = static_cast<T*>(outbuf);
    auto* in = static_cast<const T*>(inbuf);
    int dstep = dstpitch / int(sizeof(T));
    int sstep = srcpitch / int(sizeof(T));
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
    LoopCopy<uint8_t>(out, in, dp, sp, ImageExtent{(ext.w + 1) / 2, ext.h});
}

}  // namespace quv::image
