// Rotation by quarter turns and mirroring: pixels are moved, never recomputed.
#pragma once

#include "misc/image/image/image_types.h"

namespace quv::image::filter {

// ext is the destination's size.
bool Rotate(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
            ImageExtent ext, ImageMode mode, ImageFormat format, ImageRotateType type);
bool Flip(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
          ImageExtent ext, ImageMode mode, ImageFormat format, ImageFlipType type);

}  // namespace quv::image::filter
