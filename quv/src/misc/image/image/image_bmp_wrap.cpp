// The BMP reader and its file and memory I/O procedures.
#include "misc/image/image/image_bmp_wrap.h"

#include <climits>

#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Reads BMP headers, masks, palette and rows in sequence from a file or a memory block. The
// constructor binds one pair of read and seek procedures, and the rest of the class goes through
// Read and Seek without knowing the source. Calls depend on the current position: GetFileHeader,
// then GetInfoHeader, then GetPalette or SeekToPixels, then GetLine for each row. Failures return
// false, null or a short count, and the reason is usually kept in m_errortype. The free functions
// near the top widen masked channels to 8 bits.
uint32_t _fread(ImageIOManager* io, void* data, uint32_t size) {
    if (!io->src || !data) {
        kiv_quv_printf("argument error in %s\n", "_fread");
        return 0;
    }
    int32_t got = static_cast<File*>(io->src)->Read(data, size);
    return got > 0 ? static_cast<uint32_t>(got) : 0;  // an error reads nothing
}

int64_t _fseek(ImageIOManager* io, int64_t offset, int whence) {
    if (!io->src) {
        kiv_quv_printf("argument error in %s\n", "_fseek");
        return 0;
    }
    return static_cast<File*>(io->src)->Seek(offset, whence);
}

uint32_t _mread(ImageIOManager* io, void* data, uint32_t size) {
    if (!io->src || !data) {
        kiv_quv_printf("argument error in %s\n", "_mread");
        return 0;
    }
    // read_ never exceeds size, so the subtraction cannot wrap. A request past the end is
    // shortened: with 10 bytes left, asking for 40 copies 10 and returns 10, which callers see as
    // a failed read.
    uint32_t left = io->size - io->read_;
    uint32_t n = size < left ? size : left;
    kiv_quv_memcpy(data, io->src, n);
    io->src = static_cast<unsigned char*>(io->src) + n;
    io->read_ += n;
    return n;
}

// Returns 0 on success, not the new position, and -1 on failure; callers test only for a negative
// result. A refused seek leaves the position as it was.
int64_t _mseek(ImageIOManager* io, int64_t offset, int whence) {
    if (!io->src) {
        kiv_quv_printf("argument error in %s\n", "_mseek");
        return 0;
    }
    int64_t target;
    switch (whence) {
        case 0:
            target = offset;
            break;
        case 1:
            target = int64_t(io->read_) + offset;
            break;
        case 2:
            target = int64_t(io->size) + offset;
            break;
        default:
            target = -1;
            break;
    }
    // A target equal to size is allowed and means the end of the data, where the next read returns
    // 0 bytes.
    if (target < 0 || target > int64_t(io->size)) {
        kiv_quv_printf("seek error in %s\n", "_mseek");
        return -1;
    }
    // src moves forward with each read, so the start of the block is found by stepping back read_
    // bytes. Both fields must therefore change together.
    auto* base = static_cast<unsigned char*>(io->src) - io->read_;
    io->src = base + target;
    io->read_ = static_cast<uint32_t>(target);
    return 0;
}

uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

// Repeats the bit pattern so that the full range maps to the full range. For 5 bits to 8, 31 gives
// 31 << 3 = 248, then 31 >> 2 = 7 fills the low bits, making 255; 16 gives 128 | 4 = 132. A source
// wider than the target keeps its top bits: 10 bits to 8 is a shift right by 2.
uint32_t ConvertBits(uint32_t src, uint32_t srcbit, uint32_t bitmask, uint32_t dstbit) {
    if (srcbit == 0) return 0;
    uint32_t v = src & bitmask, dst = 0;
    while (dstbit > srcbit) {
        dstbit -= srcbit;
        dst |= v << dstbit;
    }
    if (dstbit != 0) dst |= v >> (srcbit - dstbit);
    return dst;
}

uint32_t ExtractChannel(uint32_t pixel, uint32_t mask, uint32_t shift, uint32_t nbit,
                        uint32_t bitmask) {
    // CountShift returns 32 for an empty mask, and shifting by that much would be undefined, so an
    // absent channel reads as 0.
    if (shift >= 32) return 0;
    return ConvertBits(((pixel & mask) >> shift) & bitmask, nbit, bitmask, 8) & 0xFF;
}

uint32_t ImageBmpWrap::CountShift(uint32_t mask) {
    // Without this test a zero mask would never reach a set bit and the loop would not end. For
    // 0x7C00 the result is 10.
    if (mask == 0) return 32;
    uint32_t n = 0;
    while (!(mask & 1u)) mask >>= 1, ++n;
    return n;
}

// Counts the unbroken run of ones that starts at the lowest set bit, so 0x7C00 gives 5. Ones above
// a gap are not counted: 0x0F0F gives 4.
uint32_t ImageBmpWrap::CountOneBit(uint32_t mask) {
    if (mask == 0) return 0;
    mask >>= CountShift(mask);
    uint32_t n = 0;
    while (mask & 1u) mask >>= 1, ++n;
    return n;
}

uint32_t ImageBmpWrap::MakeBitMask(uint32_t nbit) {
    // A full 32-bit width is handled apart because 1u << 32 is undefined. A width of 5 gives 0x1F.
    return nbit >= 32 ? 0xFFFFFFFFu : (1u << nbit) - 1;
}

// Rows are padded to a multiple of 4 bytes: 10 pixels at 1 bit take 2 bytes and are stored as 4.
// The sum is done in 64 bits so that a large width does not wrap.
uint64_t ImageBmpWrap::StoredRowBytes(int32_t width, uint32_t bits) {
    uint64_t w = width > 0 ? uint64_t(width) : 0;
    uint64_t bytes;
    switch (bits) {
        case 1:
            bytes = (w + 7) / 8;
            break;
        case 4:
            bytes = (w + 1) / 2;
            break;
        case 8:
            bytes = w;
            break;
        case 16:
            bytes = 2 * w;
            break;
        case 24:
            bytes = 3 * w;
            break;
        default:
            // 32-bit rows are multiples of 4 already and need no rounding.
            return 4 * w;
    }
    return (bytes + 3) & ~uint64_t(3);
}

void ImageBmpWrap::Init(memory::HeapAllocator* allocator) {
    m_allocator = allocator;
}

ImageBmpWrap::ImageBmpWrap(FilePtr file, size_t offset, size_t, memory::HeapAllocator* allocator) {
    Init(allocator);
    SetIOFromFile(file.get(), offset);
}

// Only the raw address is kept, so the buffer must outlive this reader.
ImageBmpWrap::ImageBmpWrap(BufferPtr buffer, memory::HeapAllocator* allocator) {
    Init(allocator);
    SetIOFromBuffer(buffer.get());
}

ImageBmpWrap::~ImageBmpWrap() {
    // m_is_error is set only while binding a file in the constructor, before any palette can
    // exist, so an errored reader has no palette to free.
    if (!m_is_error) MemFree(m_allocator, m_palette.cpalette);
}

bool ImageBmpWrap::SetIOFromFile(File* file, size_t offset) {
    m_iomanager.src = file;
    int64_t size = file ? file->GetFileSize() : 0;
    // This is the size of the whole file, not of the part after offset, which is why SeekToPixels
    // adds m_offset before comparing.
    m_iomanager.size = size > 0 ? static_cast<uint32_t>(size) : 0;
    m_iomanager.read_ = 0;
    m_read_procedure = _fread;
    m_seek_procedure = _fseek;
    m_offset = static_cast<uint32_t>(offset);
    // The file may have been read by others, so it is positioned explicitly: first at its start,
    // then at the offset if there is one. m_is_error tells callers about a failure, since a
    // constructor returns nothing.
    if (!file || _fseek(&m_iomanager, 0, 0) < 0 ||
        (offset != 0 && _fseek(&m_iomanager, int64_t(offset), 0) < 0)) {
        kiv_quv_printf("seek error in %s\n", "SetIOFromFile");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_SEEK);
        m_errortype = KIV_QUV_ERROR_IMAGE_FILE_SEEK;
        m_is_error = true;
        m_is_setio = false;
        return false;
    }
    m_is_setio = true;
    return true;
}

void ImageBmpWrap::SetIOFromBuffer(const Buffer* buffer) {
    // The I/O struct has one untyped pointer for both sources, hence the cast; _mread and _mseek
    // never write through it.
    m_iomanager.src = const_cast<void*>(buffer->GetAddr());
    m_iomanager.size = static_cast<uint32_t>(buffer->GetSize());
    m_iomanager.read_ = 0;
    m_read_procedure = _mread;
    m_seek_procedure = _mseek;
    m_is_setio = true;
}

uint32_t ImageBmpWrap::Read(void* data, uint32_t size) {
    return m_read_procedure(&m_iomanager, data, size);
}

// Positions are counted from the start of the image, and m_offset turns them into positions in the
// source. For memory m_offset stays 0.
int64_t ImageBmpWrap::Seek(int64_t offset) {
    return m_seek_procedure(&m_iomanager, int64_t(m_offset) + offset, 0);
}

bool ImageBmpWrap::GetFileHeader() {
    unsigned char b[14];
    if (Read(b, 14) != 14) {
        kiv_quv_printf("file read failed in %s\n", "GetFileHeader");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return false;
    }
    // Fields are decoded one at a time because the stored layout is packed: bfSize lies at byte 2,
    // while the struct would normally place it at 4.
    m_bmp_fileheader = {Le16(b), Le32(b + 2), Le16(b + 6), Le16(b + 8), Le32(b + 10)};
    return true;
}

// Expects the reader right behind the file header. Beyond parsing, it normalises the height, loads
// the masks and works out where the headers end, which SeekToPixels needs.
bool ImageBmpWrap::GetInfoHeader() {
    unsigned char b[40];
    if (Read(b, 40) != 40) {
        kiv_quv_printf("file read failed in %s\n", "GetInfoHeader");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return false;
    }
    BITMAPINFOHEADER& h = m_bmp_infoheader;
    h.biSize = Le32(b);
    h.biWidth = int32_t(Le32(b + 4));
    h.biHeight = int32_t(Le32(b + 8));
    h.biPlanes = Le16(b + 12);
    h.biBitCount = Le16(b + 14);
    h.biCompression = Le32(b + 16);
    h.biSizeImage = Le32(b + 20);
    h.biXPelsPerMeter = int32_t(Le32(b + 24));
    h.biYPelsPerMeter = int32_t(Le32(b + 28));
    h.biClrUsed = Le32(b + 32);
    h.biClrImportant = Le32(b + 36);
    // A width of 0 or less and a height of 0 or INT_MIN (which has no positive twin) describe
    // no image.
    if (h.biSize < 40 || h.biPlanes != 1 || (h.biBitCount >= 16 && h.biClrUsed != 0) ||
        h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN) {
        kiv_quv_printf("this type bmp image not supported in %s\n", "GetInfoHeader");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT;
        return false;
    }
    // A negative height marks rows stored top to bottom: -480 becomes 480 with m_topdown set.
    if (h.biHeight < 0) {
        h.biHeight = -h.biHeight;
        m_topdown = true;
    }
    // Masks must be read before the seek below, since they sit straight after the first 40 header
    // bytes whatever biSize says.
    if (h.biBitCount == 16 || h.biBitCount == 32) {
        if (h.biCompression == 3)
            SetMask();
        else
            SetMaskDefault();
    }
    // With biSize 40 this is 54, or 66 once the 12 mask bytes are added. With biSize 124 it is
    // 138, and the seek skips the header fields that were not parsed.
    uint64_t after = 14 + uint64_t(h.biSize);
    if (h.biSize != 40) Seek(int64_t(after));
    // Masks of a 40-byte header follow it; larger headers hold them inside.
    if (h.biSize == 40 && h.biCompression == 3 && (h.biBitCount == 16 || h.biBitCount == 32))
        after += 12;
    m_pixels_after_headers = after;
    return true;
}

uint32_t ImageBmpWrap::Read32reverse() {
    unsigned char b[4];
    if (Read(b, 4) != 4) {
        kiv_quv_printf("read error in %s\n", "Read32reverse");
        return 0;
    }
    return Le32(b);
}

// Reads three consecutive 32-bit masks, so the reader must stand just after the first 40 info
// header bytes. A mask that cannot be read counts as 0, which later gives that channel the value
// 0.
bool ImageBmpWrap::SetMask() {
    uint16_t bits = m_bmp_infoheader.biBitCount;
    if (m_bmp_infoheader.biCompression != 3 || (bits != 16 && bits != 32)) {
        kiv_quv_printf("this type bmp image not supported in %s\n", "SetMask");
        return false;
    }
    BmpBitFieldMasks& m = m_bitfields;
    m.r_mask = Read32reverse();
    m.g_mask = Read32reverse();
    m.b_mask = Read32reverse();
    m.r_shift = CountShift(m.r_mask), m.r_nbit = CountOneBit(m.r_mask);
    m.g_shift = CountShift(m.g_mask), m.g_nbit = CountOneBit(m.g_mask);
    m.b_shift = CountShift(m.b_mask), m.b_nbit = CountOneBit(m.b_mask);
    m.r_bitmask = MakeBitMask(m.r_nbit);
    m.g_bitmask = MakeBitMask(m.g_nbit);
    m.b_bitmask = MakeBitMask(m.b_nbit);
    return true;
}

// Values run mask, shift, width, bit mask for red, green and blue in turn. 16-bit pixels default
// to 5 bits per channel, 32-bit ones to 8.
bool ImageBmpWrap::SetMaskDefault() {
    uint16_t bits = m_bmp_infoheader.biBitCount;
    if (m_bmp_infoheader.biCompression != 0 || (bits != 16 && bits != 32)) {
        kiv_quv_printf("this type bmp image not supported in %s\n", "SetMaskDefault");
        return false;
    }
    if (bits == 16)
        m_bitfields = {0x7C00, 10, 5, 0x1F, 0x03E0, 5, 5, 0x1F, 0x001F, 0, 5, 0x1F};
    else
        m_bitfields = {0xFF0000, 16, 8, 0xFF, 0xFF00, 8, 8, 0xFF, 0xFF, 0, 8, 0xFF};
    return true;
}

// The choice rests on channel widths alone, not on where the bits lie. Widths such as 5-5-6 match
// none of the packed modes and fall through to RGBA8888.
ImageMode ImageBmpWrap::GetMaskType16() const {
    if (m_bmp_infoheader.biCompression != 3) return ImageMode_ABGR1555;
    const BmpBitFieldMasks& m = m_bitfields;
    if (m.r_nbit == 5 && m.g_nbit == 5 && m.b_nbit == 5) return ImageMode_ABGR1555;
    if (m.r_nbit == 5 && m.g_nbit == 6 && m.b_nbit == 5) return ImageMode_XBGR0565;
    if (m.r_nbit == 4 && m.g_nbit == 4 && m.b_nbit == 4) return ImageMode_ABGR4444;
    return ImageMode_RGBA8888;
}

BmpColorPalette* ImageBmpWrap::GetPalette() {
    const BITMAPINFOHEADER& h = m_bmp_infoheader;
    if (h.biCompression != 0 || h.biBitCount > 8) {
        kiv_quv_printf("this type bmp image not supported in %s\n", "GetPalette");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT;
        return nullptr;
    }
    // A zero biClrUsed means a full palette: 2, 16 or 256 entries for 1, 4 or 8 bits.
    uint32_t count = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
    // The entry count is kept in 16 bits: a larger one is a palette too large for any CLUT.
    if (count > 0xFFFF) {
        kiv_quv_printf("palette size error in %s\n", "GetPalette");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return nullptr;
    }
    // The palette belongs to the reader and any previous one is released here, so a returned
    // pointer is valid only until the next call or the reader's destruction.
    MemFree(m_allocator, m_palette.cpalette);
    m_palette = {static_cast<uint16_t>(count), nullptr};
    m_palette.cpalette = static_cast<RGBQUAD*>(MemAlloc(m_allocator, count * 4));
    if (!m_palette.cpalette) {
        kiv_quv_printf("palette allocation failed in %s\n", "GetPalette");
        m_errortype = KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY;
        return nullptr;
    }
    // RGBQUAD is four single bytes in file order, so entries can be read straight into the array.
    if (Read(m_palette.cpalette, count * 4) != count * 4) {
        kiv_quv_printf("file read failed in %s\n", "GetPalette");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return nullptr;
    }
    // A zero bfOffbits gives no position, and the rows are then taken to follow the palette
    // directly.
    if (m_bmp_fileheader.bfOffbits != 0) Seek(m_bmp_fileheader.bfOffbits);
    return &m_palette;
}

// With headers ending at 54, a bfOffbits of 138 causes a seek, while 54 needs none because the
// reader is already there. An offset at or beyond the end of the source is ignored and reading
// continues from the current position.
void ImageBmpWrap::SeekToPixels() {
    uint64_t offbits = m_bmp_fileheader.bfOffbits;
    if (offbits > m_pixels_after_headers && m_offset + offbits < m_iomanager.size)
        Seek(int64_t(offbits));
}

// linesize must be the padded size from StoredRowBytes, or the next call would start in the middle
// of a row. A partial row counts as a failure, though its bytes have already been written to
// linebuf.
bool ImageBmpWrap::GetLine(void* linebuf, uint32_t linesize) {
    if (Read(linebuf, linesize) != linesize) {
        kiv_quv_printf("read line is failed in %s\n", "GetLine");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return false;
    }
    return true;
}

}  // namespace quv::image
