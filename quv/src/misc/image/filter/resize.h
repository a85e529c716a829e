// The resize kernel (nearest-neighbour sampling per pixel width, or the filtered zoom) and the
// fixed 2:1 and 4:1 box reductions.
#pragma once

#include "misc/image/image/image_types.h"

namespace quv::image::filter {

bool Resize(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
            ImageExtent ext, ImageMode mode, ImageFormat format, ImageExtent dstext,
            ImageResizeType type, memory::HeapAllocator* allocator);

void ResizeHalf(void* dstbuf, const void* srcbuf, int dstpitch, int srcpitch, int srcwidth,
                int srcheight);
bool ResizeHalf(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                ImageExtent ext, ImageMode mode);
void ResizeQuarter(void* dstbuf, const void* srcbuf, int dstpitch, int srcpitch, int srcwidth,
                   int srcheight);
bool ResizeQuarter(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                   ImageExtent ext, ImageMode mode);

}  // namespace quv::image::filter
