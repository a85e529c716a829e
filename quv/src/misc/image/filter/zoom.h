// The separable filtered zoom over 4-byte pixels: per-output contribution lists, a horizontal
// pass into a column-ordered work buffer and a vertical pass out of it.
#pragma once

#include <cstdint>

#include "misc/image/image/image_types.h"

namespace quv::image {

struct CONTRIB {
    int32_t pixel;  // byte offset of the source pixel: its index times 4
    float weight;
};

struct CLIST {
    int32_t n;
    CONTRIB* p;
};

bool SetFilter(ImageResizeType type, float (**filter)(float), float* support);
CLIST* InitZoom(int in_length, int out_length, ImageResizeType type,
                memory::HeapAllocator* allocator);
void EndZoom(CLIST* contrib, int out_length, memory::HeapAllocator* allocator);
// Output pixel x of one input row goes to out_org - x * in_memheight.
void DoZoomX(const unsigned char* in_org, unsigned char* out_org, int out_width, int in_memheight,
             const CLIST* contrib);
// Work column slot k holds output column out_width - 1 - k.
void DoZoomY(int in_height, int out_height, int out_mempitch, const unsigned char* in_org,
             int out_width, void* dst, const CLIST* contrib);
bool ZoomRGBA8888(void* dst, const void* src, int dstpitch, int srcpitch, ImageExtent ext,
                  ImageMode mode, ImageExtent dstext, ImageResizeType type,
                  memory::HeapAllocator* allocator);

namespace filter_kernel {
float box_filter(float t);
float triangle_filter(float t);
float bell_filter(float t);
float hermit_filter(float t);
float b_spline_filter(float t);
float mitchell_filter(float t);
float lanczos3_filter(float t);
}  // namespace filter_kernel

}  // namespace quv::image
