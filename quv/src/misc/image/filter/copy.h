// The copy kernel: the source window unchanged, in any mode of 4, 8, 16 or 32 bits a pixel.
#pragma once

#include "misc/image/image/image_types.h"

namespace quv::image::filter {

bool Copy(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
          ImageExtent ext, ImageMode mode, ImageFormat format);

}  // namespace quv::image::filter
