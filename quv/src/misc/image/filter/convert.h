// The mode conversion kernel: 16-bit colour, 32-bit and indexed pixels to RGBA8888.
#pragma once

#include "misc/image/image/image_types.h"

namespace quv::image::filter {

bool ConvertMode(ImageBuffer* dstimage, const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                 int dstpitch, int srcpitch, ImageExtent ext, ImageMode mode, ImageFormat format,
                 ImageMode dstmode);

}  // namespace quv::image::filter
