// DDS header checks, BGRA to RGBA exchange and padding to multiples of 8.
#include "Textures/DdsTexture.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The 4-byte magic and the 124-byte DDS header, so pixel or block data starts at byte 128.
constexpr unsigned kHeaderSize = 128;
constexpr uint32_t kFourCcFlag = 0x4;
constexpr uint32_t kRgbFlag = 0x40;
// The RGB flag 0x40 together with the alpha-pixels flag 0x1.
constexpr uint32_t kRgbAlphaFlags = 0x41;

uint32_t ReadU32(char const* bytes, unsigned offset) {
    uint32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

}  // namespace

DdsTexture* DdsTexture::Create(Allocator* allocator) {
    return Make<DdsTexture>(allocator);
}

// The data is used in place: pixels are not exchanged and rows are not padded, so 32-bit data must
// already be in RGBA order.
void DdsTexture::Create(unsigned int* data, int width, int height,
                        TextureMetaData::TextureFormat format) {
    MetaData().Set(width, height, format, 0, reinterpret_cast<char*>(data));
    m_format = format;
    m_channels = format == TextureMetaData::kDxt1 ? 3 : 4;
    SetOk(true);
    SetCreated();
}

int DdsTexture::FinishCreate() {
    char* bytes = Bytes();
    if (!bytes) return 0;
    unsigned size = GetSize();
    // Besides the magic, the header must give its own size as 124 and its pixel format's as 32. A
    // non-zero second caps word, which marks cube maps and volumes, is refused.
    if (size < kHeaderSize || std::memcmp(bytes, "DDS ", 4) != 0 || ReadU32(bytes, 4) != 124 ||
        ReadU32(bytes, 76) != 32 || ReadU32(bytes, 112) != 0) {
        SetOk(false);
        return 0;
    }
    // DDS stores the height before the width.
    uint32_t height = ReadU32(bytes, 12), width = ReadU32(bytes, 16);
    uint32_t flags = ReadU32(bytes, 80), bits = ReadU32(bytes, 88);
    if (width < 1 || width > unsigned(kMaxSide) || height < 1 || height > unsigned(kMaxSide)) {
        SetOk(false);
        return 0;
    }
    uint64_t needed;
    // Partial blocks count as whole ones: a 10 x 6 surface has 3 * 2 = 6 blocks, so 48 bytes as
    // DXT1 or 96 as DXT3.
    uint64_t blocks = uint64_t((width + 3) / 4) * ((height + 3) / 4);
    if (flags & kFourCcFlag) {
        if (std::memcmp(bytes + 84, "DXT1", 4) == 0) {
            m_format = TextureMetaData::kDxt1, m_channels = 3, needed = blocks * 8;
        } else if (std::memcmp(bytes + 84, "DXT3", 4) == 0) {
            m_format = TextureMetaData::kDxt3, m_channels = 4, needed = blocks * 16;
        } else {
            SetOk(false);
            return 0;
        }
    } else if ((flags == kRgbAlphaFlags || flags == kRgbFlag) && bits == 32) {
        m_format = TextureMetaData::kRgba8888, m_channels = 4;
        needed = uint64_t(width) * height * 4;
    } else {
        // 24-bit pixels among them: the graphics layer copies only 4-byte pixels.
        SetOk(false);
        return 0;
    }
    // Only the top-level surface has to fit; further data, such as mip levels, is allowed.
    if (size - kHeaderSize < needed) {
        SetOk(false);
        return 0;
    }
    // Swaps bytes 0 and 2 of each pixel, B G R A to R G B A, in the file buffer. It comes before
    // padding so that PadPixels copies finished pixels.
    if (m_format == TextureMetaData::kRgba8888)
        for (unsigned at = kHeaderSize; at + 4 <= size; at += 4)
            std::swap(bytes[at], bytes[at + 2]);
    if (width % 8 == 0) {
        MetaData().Set(int(width), int(height), m_format, 0, bytes + kHeaderSize);
        return 0;
    }
    // Compressed blocks cannot be widened by copying pixel rows, so a width that is not a multiple
    // of 8 is refused for them.
    if (m_format != TextureMetaData::kRgba8888) {
        SetOk(false);
        return 0;
    }
    PadPixels(int(width), int(height));
    return 0;
}

void DdsTexture::PadPixels(int width, int height) {
    // Rounds up to a multiple of 8: 13 x 5 becomes 16 x 8, which takes 16 * 8 * 4 + 128 = 640
    // bytes.
    int paddedWidth = (width + 7) & ~7, paddedHeight = (height + 7) & ~7;
    size_t size = size_t(paddedWidth) * paddedHeight * 4 + kHeaderSize;
    // Taken from the allocator the new resource will give it back to.
    Allocator* allocator = PixelAllocator();
    auto* block = static_cast<char*>(AllocateTextureMemory(allocator, unsigned(size), 16));
    if (!block) {
        SetOk(false);
        return;
    }
    // Zeroing makes the added columns and rows transparent black.
    std::memset(block, 0, size);
    char const* source = Bytes();
    std::memcpy(block, source, kHeaderSize);
    // Rows are copied singly because their spacing differs: at width 13, row 1 starts 52 bytes
    // into the source pixels but 64 into the padded ones.
    for (int row = 0; row < height; ++row)
        std::memcpy(block + kHeaderSize + size_t(row) * paddedWidth * 4,
                    source + kHeaderSize + size_t(row) * width * 4, size_t(width) * 4);
    if (!ReplaceData(block, unsigned(size))) {
        FreeTextureMemory(allocator, block);
        SetOk(false);
        return;
    }
    // Both pairs of sides are recorded, so the picture's real size is not lost to the padding.
    MetaData().Set(paddedWidth, paddedHeight, width, height, m_format, 0, block + kHeaderSize);
}

// The source must be a DdsTexture; its format and channel count are copied before the base class
// takes over the rest.
bool DdsTexture::AdoptFinishedState(Texture const& source) {
    auto const& dds = static_cast<DdsTexture const&>(source);
    m_format = dds.m_format;
    m_channels = dds.m_channels;
    return Texture::AdoptFinishedState(source);
}
