// The BMP reader: file and info headers, bit-field masks, the palette and stored rows, read
// through a pair of procedures bound to a framework file at an offset or to memory.
#pragma once

#include <cstdint>

#include "misc/buffer/buffer.h"
#include "misc/file/file.h"
#include "misc/image/image/image_types.h"

namespace quv::image {

struct BITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffbits;
};

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct RGBQUAD {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BmpColorPalette {
    uint16_t size;
    RGBQUAD* cpalette;
};

struct BmpBitFieldMasks {
    uint32_t r_mask, r_shift, r_nbit, r_bitmask;
    uint32_t g_mask, g_shift, g_nbit, g_bitmask;
    uint32_t b_mask, b_shift, b_nbit, b_bitmask;
};

// One 8-bit channel of a pixel through its mask.
uint32_t ExtractChannel(uint32_t pixel, uint32_t mask, uint32_t shift, uint32_t nbit,
                        uint32_t bitmask);
// Replicates an srcbit-wide value to dstbit bits; a width of 0 gives 0.
uint32_t ConvertBits(uint32_t src, uint32_t srcbit, uint32_t bitmask, uint32_t dstbit);

class ImageBmpWrap {
public:
    ImageBmpWrap(FilePtr file, size_t offset, size_t size, memory::HeapAllocator* allocator);
    ImageBmpWrap(BufferPtr buffer, memory::HeapAllocator* allocator);
    ~ImageBmpWrap();
    ImageBmpWrap(const ImageBmpWrap&) = delete;
    ImageBmpWrap& operator=(const ImageBmpWrap&) = delete;

    bool GetFileHeader();
    bool GetInfoHeader();
    // Reads the palette and positions the reader at the first stored row.
    BmpColorPalette* GetPalette();
    bool SetMask();
    bool SetMaskDefault();
    ImageMode GetMaskType16() const;
    bool GetLine(void* linebuf, uint32_t linesize);
    // Positions the reader at the first stored row of a 16-, 24- or 32-bit image: at
    // bfOffbits when it lies after the headers and masks (a gap), else right after them.
    void SeekToPixels();

    int32_t GetWidth() const { return m_bmp_infoheader.biWidth; }
    int32_t GetHeight() const { return m_bmp_infoheader.biHeight; }
    uint16_t GetBitCount() const { return m_bmp_infoheader.biBitCount; }
    uint32_t GetCompression() const { return m_bmp_infoheader.biCompression; }
    uint32_t GetInfoHeaderSize() const { return m_bmp_infoheader.biSize; }
    uint32_t GetClrUsed() const { return m_bmp_infoheader.biClrUsed; }
    bool IsTopDown() const { return m_topdown; }
    const BmpBitFieldMasks& GetMask() const { return m_bitfields; }
    bool IsError() const { return m_is_error; }
    int32_t GetErrorType() const { return m_errortype; }

    static uint32_t CountShift(uint32_t mask);
    static uint32_t CountOneBit(uint32_t mask);
    static uint32_t MakeBitMask(uint32_t nbit);
    // The stored row size of a width and depth.
    static uint64_t StoredRowBytes(int32_t width, uint32_t bits);

private:
    void Init(memory::HeapAllocator* allocator);
    bool SetIOFromFile(File* file, size_t offset);
    void SetIOFromBuffer(const Buffer* buffer);
    uint32_t Read32reverse();
    uint32_t Read(void* data, uint32_t size);
    int64_t Seek(int64_t offset);

    ImageIOManager m_iomanager;
    uint32_t m_offset = 0;
    BITMAPFILEHEADER m_bmp_fileheader{};
    BITMAPINFOHEADER m_bmp_infoheader{};
    BmpColorPalette m_palette{};
    BmpBitFieldMasks m_bitfields{};
    uint32_t (*m_read_procedure)(ImageIOManager*, void*, uint32_t) = nullptr;
    int64_t (*m_seek_procedure)(ImageIOManager*, int64_t, int) = nullptr;
    bool m_topdown = false;
    bool m_is_setio = false;
    bool m_is_error = false;
    memory::HeapAllocator* m_allocator = nullptr;
    int32_t m_errortype = 0;
    uint64_t m_pixels_after_headers = 0;  // position right after headers and masks
};

}  // namespace quv::image
