// Neighbourhood filters of 32-bit images: a separable Gaussian blur and an unsharp mask with a
// threshold.
#pragma once

#include "misc/image/image/image_types.h"

namespace quv::image::filter {

bool Blur(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
          ImageExtent ext, ImageMode mode, ImageFormat format, float sigma,
          memory::HeapAllocator* allocator);
bool Sharpen(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
             ImageExtent ext, ImageMode mode, ImageFormat format, float amount, int threshold,
             memory::HeapAllocator* allocator);

}  // namespace quv::image::filter
