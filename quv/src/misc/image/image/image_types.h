// The image layer's vocabulary: pixel modes and memory orders, formats, geometric records, the
// attribute that describes one image, the array that holds its buffers by level and frame, and
// the layer's error words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quv::memory {
class HeapAllocator;
}

enum ImageMode : int32_t {
    ImageMode_NONE = -1,
    ImageMode_XBGR0565 = 0,
    ImageMode_ABGR1555 = 1,
    ImageMode_ABGR4444 = 2,
    ImageMode_ABGR8888 = 3,
    ImageMode_RGBA8888 = 4,
    ImageMode_ARGB8888 = 5,
    ImageMode_BGRA8888 = 6,
    ImageMode_WZYX16FP = 7,
    ImageMode_WZYX32FP = 8,
    ImageMode_XCRYCB8888 = 9,
    ImageMode_CRYCBX8888 = 10,
    ImageMode_XCRYCB16FP = 11,
    ImageMode_RGBX16INT = 12,
    ImageMode_CRYCBX16INT = 13,
    ImageMode_A8 = 14,
    ImageMode_L8 = 15,
    ImageMode_DXT1 = 16,
    ImageMode_DXT2 = 17,
    ImageMode_DXT3 = 18,
    ImageMode_DXT4 = 19,
    ImageMode_DXT5 = 20,
    ImageMode_index4 = 21,
    ImageMode_index8 = 22,
    ImageMode_index16 = 23,
    ImageMode_index32 = 24,
    ImageMode_BGR888 = 25,
    ImageMode_RGB888 = 26,
    ImageMode_YUV420P2 = 27,
    ImageMode_YUV420P3 = 28,
    ImageMode_PVRT2BPP = 29,
    ImageMode_PVRT4BPP = 30,
    ImageMode_PVRTII2BPP = 31,
    ImageMode_PVRTII4BPP = 32,
    ImageMode_depth16 = 100,
    ImageMode_depth32 = 101,
    ImageMode_A16FP = 102,
    ImageMode_A32FP = 103,
};

enum ImageOrder : int32_t {
    ImageOrder_NONE = 0,
    ImageOrder_Linear = 1,
    ImageOrder_Normal = 1,
    ImageOrder_Swizzle = 2,
    ImageOrder_Tiled = 3,
};

namespace quv::image {

enum ImageFormat : int32_t {
    ImageFormat_None = 0,
    ImageFormat_Png = 1,
    ImageFormat_Jpg = 2,
    ImageFormat_Tif = 3,
    ImageFormat_Gif = 4,
    ImageFormat_Bmp = 5,
    ImageFormat_Gim = 6,
    ImageFormat_Dds = 7,
    ImageFormat_Gxt = 8,
};

enum ImageResizeType : int32_t {
    ImageResizeType_None = 0,
    ImageResizeType_NearestNeighbor = 1,
    ImageResizeType_Linear = 2,
    ImageResizeType_BoxFilter = 3,
    ImageResizeType_BellFilter = 4,
    ImageResizeType_HermitFilter = 5,
    ImageResizeType_B_SplineFilter = 6,
    ImageResizeType_MitchellFilter = 7,
    ImageResizeType_Lanczos3Filter = 8,
};

enum ImageRotateType : int32_t {
    ImageRotateType_None = 0,
    ImageRotateType_Degree90 = 1,
    ImageRotateType_Degree180 = 2,
    ImageRotateType_Degree270 = 3,
};

enum ImageFlipType : int32_t {
    ImageFlipType_None = 0,
    ImageFlipType_LeftRight = 1,
    ImageFlipType_TopButtom = 2,
};

enum ImageXType : int32_t {
    ImageXType_None = 0,
    ImageXType_HalfSize = 1,
    ImageXType_ConstantSize = 2,
};

enum ImageYType : int32_t {
    ImageYType_None = 0,
    ImageYType_Sequence = 1,
};

enum : int32_t {
    KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT = static_cast<int32_t>(0x80AF5500),
    KIV_QUV_ERROR_IMAGE_UNKNOWN = static_cast<int32_t>(0x80AF5501),
    KIV_QUV_ERROR_IMAGE_FORMAT_MISMATCH = static_cast<int32_t>(0x80AF5502),
    KIV_QUV_ERROR_IMAGE_HEADER_SEEK = static_cast<int32_t>(0x80AF5503),
    KIV_QUV_ERROR_IMAGE_FILE_SEEK = static_cast<int32_t>(0x80AF5504),
    KIV_QUV_ERROR_IMAGE_FILE_READ = static_cast<int32_t>(0x80AF5505),
    KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED = static_cast<int32_t>(0x80AF5506),
    KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY = static_cast<int32_t>(0x80AF5507),
};

struct ImageExtent {
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const ImageExtent&) const = default;
};

// A pixel position, or an array position (x the mip level, y the frame).
struct ImagePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ImagePoint&) const = default;
};

struct ImageRect {
    ImageRect() = default;
    ImageRect(const ImagePoint& origin, const ImageExtent& extent)
        : origin(origin), extent(extent) {}
    explicit ImageRect(const ImageExtent& extent) : extent(extent) {}
    bool IsEmpty() const { return extent.w <= 0 || extent.h <= 0; }
    bool operator==(const ImageRect&) const = default;

    ImagePoint origin;
    ImageExtent extent;
};

struct ImageBuffer {
    void* buff = nullptr;
    uint32_t size = 0;
};

// The input record the decoding adapters hand their reader or codec library.
struct ImageIOManager {
    void* src = nullptr;  // the file object, or the current memory position
    uint32_t size = 0;
    uint32_t read_ = 0;
};

using DecodeCancelFunc = bool (*)(void* userdata);

// The largest element or work buffer the layer allocates.
constexpr uint64_t kMaxBufferSize = UINT32_MAX;

// Blocks of the layer's heap: `allocator`, or the global heap when it is null.
void* MemAlloc(memory::HeapAllocator* allocator, size_t size);
void MemFree(memory::HeapAllocator* allocator, void* p);

class ImageAttribute {
public:
    static uint32_t GetPixelSize(ImageMode mode);
    // Bytes of a buffer of that size and mode; the format takes no part. An alignment of 0
    // counts as 1.
    static uint64_t CalcMemSize(int32_t width, int32_t height, uint32_t pitchalign,
                                uint32_t heightalign, ImageMode mode, ImageFormat format);

    ImageMode GetMode() const { return m_mode; }
    ImageMode GetCLUTMode() const { return m_clutmode; }
    ImageOrder GetOrder() const { return m_order; }
    uint32_t GetCLUTSize() const { return m_clutsize; }
    ImageExtent GetOriginalExtent() const { return m_originalextent; }
    ImageExtent GetExtent() const { return m_extent; }
    ImageRect GetClip() const { return m_clip; }
    ImageRect GetSubRect() const { return m_subrect; }
    ImageFormat GetFormat() const { return m_format; }
    ImageXType GetXType() const { return m_xtype; }
    ImageYType GetYType() const { return m_ytype; }
    uint16_t GetPitchAlign() const { return m_pitchalign; }
    uint16_t GetHeightAlign() const { return m_heightalign; }
    ImageResizeType GetResizeType() const { return m_resizetype; }

    uint32_t GetPixelSizeInBits() const { return GetPixelSize(m_mode); }
    uint32_t GetCLUTPixelSizeInBits() const { return GetPixelSize(m_clutmode); }
    uint32_t GetPixelSizeInBytes() const { return GetPixelSizeInBits() / 8; }
    uint32_t GetCLUTPixelSizeInBytes() const { return GetCLUTPixelSizeInBits() / 8; }

    ImageExtent GetExtent(int32_t level) const;
    ImageRect GetClip(int32_t level) const;
    uint64_t GetMemPitch(int32_t level) const;
    uint64_t GetMemHeight(int32_t level) const;
    uint64_t GetMemSize(int32_t level) const;

    ImageMode m_mode = ImageMode_NONE;
    ImageMode m_clutmode = ImageMode_NONE;
    ImageOrder m_order = ImageOrder_NONE;
    uint32_t m_clutsize = 0;
    ImageExtent m_originalextent;
    ImageExtent m_extent;
    ImageRect m_clip;
    ImageRect m_subrect;
    ImageFormat m_format = ImageFormat_None;
    ImageXType m_xtype = ImageXType_None;
    ImageYType m_ytype = ImageYType_None;
    uint16_t m_pitchalign = 0;
    uint16_t m_heightalign = 0;
    ImageResizeType m_resizetype = ImageResizeType_NearestNeighbor;
};

// Pixel or palette buffers by (level, frame), levels varying fastest. Empty, owned (Alloc) or
// linked (SetLink, the owner points the elements at foreign memory).
class ImageArray {
public:
    explicit ImageArray(memory::HeapAllocator* allocator = nullptr) : m_allocator(allocator) {}
    ImageArray(const ImageArray&) = delete;
    ImageArray& operator=(const ImageArray& other);
    ~ImageArray() { Reset(); }

    bool Init(int32_t x, int32_t y);
    bool Init(const ImagePoint& point) { return Init(point.x, point.y); }
    ImagePoint GetArraySize() const { return m_arraysize; }
    int32_t GetMax() const { return m_arraysize.x * m_arraysize.y; }
    bool IsEmpty() const { return m_empty; }
    bool IsLinked() const { return !m_empty && !m_needfree; }
    memory::HeapAllocator* GetAllocator() const { return m_allocator; }

    ImageBuffer* GetBuffer(int32_t index) const;
    ImageBuffer* GetBuffer(const ImagePoint& point) const;
    bool SetSize(int32_t index, uint32_t size);
    bool SetSize(const ImagePoint& point, uint32_t size);
    // Element sizes that do not fit 32 bits make the next Alloc fail.
    bool SetSize(const ImageAttribute& attribute);
    bool SetCLUTSize(const ImageAttribute& attribute);
    bool Alloc();
    bool Free();
    bool SetLink();
    void Reset();

private:
    void SetAllSizes(int32_t level, uint64_t size);

    ImageBuffer* m_array = nullptr;
    memory::HeapAllocator* m_allocator;
    ImagePoint m_arraysize;
    bool m_needfree = false;
    bool m_empty = true;
    bool m_oversize = false;  // a size asked for did not fit an element
};

}  // namespace quv::image
