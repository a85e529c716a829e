// Kernels that copy 32-bit pixels and change only the border or the alpha byte: copy with a
// repeated border, fade of the outer frame, and one alpha for every pixel.
#pragma once

#include "misc/image/image/image_types.h"

namespace quv::image::filter {

// ext is the destination size, border included; mode is the source's.
bool CopyWithEdge(ImageBuffer* dstimage, const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                  int dstpitch, int srcpitch, ImageExtent ext, ImageMode mode, ImageFormat format,
                  unsigned extlines);
bool FadeWithEdge(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                  ImageExtent ext, ImageMode mode, ImageFormat format);
bool Transparentize(ImageBuffer* dstimage, const ImageBuffer* srcimage, int dstpitch, int srcpitch,
                    ImageExtent ext, ImageMode mode, ImageFormat format, float alpha);

}  // namespace quv::image::filter
