// Fuzz target of the image layer: any bytes opened from memory and decoded whole, cropped and
// scaled must give results or refusals, never a crash, an out-of-bounds access or a hang.
#include <cstddef>
#include <cstdint>

#include "misc/image/image/image.h"

namespace {

using namespace quv::image;

volatile uint32_t g_sink;

void Decode(ImagePtr image) {
    ImageBuffer b = image->ToBuffer();
    if (b.buff && b.size) g_sink = static_cast<const uint8_t*>(b.buff)[b.size - 1];
    ImageBuffer c = image->ToCLUTBuffer();
    if (c.buff && c.size) g_sink = static_cast<const uint8_t*>(c.buff)[c.size - 1];
}

// Extents past a few million pixels only measure memory, not the decoders.
bool Small(const ImagePtr& image) {
    ImageExtent e = image->GetExtent();
    return int64_t(e.w) * e.h <= 4 * 1024 * 1024;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    void* addr = const_cast<uint8_t*>(data);
    ImagePtr whole = Image::Open(addr, size);
    if (!whole || !Small(whole)) return 0;
    Decode(whole);
    ImageExtent e = whole->GetExtent();
    ImagePtr cropped = Image::Open(addr, size);
    if (cropped->SetDecSubRect(ImageRect({e.w / 3, e.h / 4}, {e.w / 2 + 1, e.h / 2 + 1})) &&
        cropped->SetDecExtent(cropped->GetSubRect().extent))
        Decode(cropped);
    ImagePtr scaled = Image::Open(addr, size);
    if (scaled->SetDecExtent({e.w / 3 + 1, e.h / 2 + 1}, ImageResizeType_Linear)) Decode(scaled);
    ImagePtr both = Image::Open(addr, size);
    if (both->SetDecSubRect(ImageRect({e.w / 2, 0}, {e.w, e.h / 3 + 1})) &&
        both->SetDecExtent({e.w / 4 + 3, e.h + 1}))
        Decode(both);
    return 0;
}
