// Fuzz target of the framework's texture reading: any bytes decoded as an image through the
// image layer with the platform's real texture container calls behind its GXT adapter, and the
// same bytes as a resource texture stored compressed: deflated as the resource compiler does,
// cut and changed where the input says, inflated by the framework into the room the resource
// names, and decoded. Every result must be a length within that room or a refusal.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "misc/compress/decompress.h"
#include "misc/image/image/image.h"

namespace {

using namespace quv::image;

volatile uint32_t g_sink;

// Extents past a few million pixels only measure memory, not the decoders.
void Decode(void* addr, size_t size) {
    ImagePtr image = Image::Open(addr, size);
    if (!image) return;
    const ImageExtent e = image->GetExtent();
    if (int64_t(e.w) * e.h > 4 * 1024 * 1024) return;
    ImageBuffer b = image->ToBuffer();
    if (b.buff && b.size) g_sink = static_cast<const uint8_t*>(b.buff)[b.size - 1];
}

// The resource's stored form of the image, with the input's last two bytes choosing where it
// is cut and which byte is changed, and the room its "origsize" gives.
void DecodeCompressed(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const uint8_t cut = data[size - 1], changed = data[size - 2];
    uLongf stored = compressBound(uLong(size));
    std::vector<uint8_t> compressed(stored);
    if (compress2(compressed.data(), &stored, data, uLong(size), Z_BEST_COMPRESSION) != Z_OK)
        return;
    compressed.resize(stored);
    if (cut & 1) compressed.resize(compressed.size() * (cut >> 1) / 128);
    if (!compressed.empty() && (changed & 1))
        compressed[(changed >> 1) * compressed.size() / 128] ^= changed;
    // A resource whose "origsize" is too small, exact or generous.
    const long wanted = long(size) + (long(cut % 3) - 1) * 16;
    const unsigned room = unsigned(wanted > 1 ? wanted : 1);
    std::vector<uint8_t> out(room);
    const int length =
        quv::compress::Decompress(out.data(), room, compressed.data(), unsigned(compressed.size()),
                                  quv::compress::DecompressType_Zlib);
    if (length > int(room)) __builtin_trap();
    if (length > 0) Decode(out.data(), size_t(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    Decode(bytes.data(), bytes.size());
    DecodeCompressed(data, size);
    return 0;
}
