// The PNG reader: library structures, input callbacks over a framework file or memory, the
// header, whole decodes and row reads, each under a recovery point for library errors.
#include <csetjmp>

#include "misc/image/image/image.h"
#include "misc/image/image/image_png.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// The library jumps back through the framework's own non-local jump; its jump buffer is
// large enough to hold the framework's.
static_assert(sizeof(kiv_quv_jmp_buf) <= sizeof(jmp_buf));

// The library passes its own jmp_buf, but the bytes in it were written by kiv_quv_setjmp through
// RecoveryPoint, so they must be read back in the framework's form.
void quv_png_longjmp(jmp_buf env, int value) {
    kiv_quv_longjmp(reinterpret_cast<kiv_quv_jmp_buf_tag*>(env), value);
}

// Registers the jump function and returns the buffer inside the library structure, ready for
// kiv_quv_setjmp. Each method that can raise a library error must arm its own point, because a
// jump into a method that has already returned would land in a dead stack frame.
kiv_quv_jmp_buf_tag* RecoveryPoint(png_structp png) {
    return reinterpret_cast<kiv_quv_jmp_buf_tag*>(
        *png_set_longjmp_fn(png, quv_png_longjmp, sizeof(jmp_buf)));
}

// Notes the entry count of a PLTE chunk from the chunk header the library reads: the library
// cuts a palette longer than the bit depth allows and would hide it. `remaining` is what the
// input holds after the header, where known: a chunk other than the image data that claims
// more is refused, as the library would allocate the claimed length whole (its own limit on
// chunk sizes only warns) before finding the bytes missing.
void NoteChunkHeader(png_structp png, PngInput* input, const unsigned char* data, size_t length,
                     uint64_t remaining) {
    // A chunk header is 4 length bytes and 4 type bytes, which the library reads in one call.
    // Reads of other sizes are passed over.
    if (length != 8) return;
    // The length is big-endian: bytes 00 00 03 00 give 768.
    uint32_t n =
        (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | data[3];
    // The extra 4 bytes are the checksum after the chunk data, so a length of 100 needs 104 bytes
    // left. The sum is made in 64 bits so that a length near 0xFFFFFFFF can't wrap to a small
    // number.
    if (kiv_quv_memcmp(data + 4, "IDAT", 4) != 0 && uint64_t(n) + 4 > remaining)
        png_error(png, "chunk longer than the input");
    // An entry is 3 bytes, so a length of 768 gives 256 entries.
    if (kiv_quv_memcmp(data + 4, "PLTE", 4) == 0)
        input->plte_entries = int32_t(n / 3 > 0x7FFFFFFF ? 0x7FFFFFFF : n / 3);
}

void _fread(png_structp png, png_bytep data, size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    auto* file = static_cast<File*>(input->io.src);
    int32_t got = file->Read(data, length);
    // png_error doesn't return: it jumps to the recovery point of the method now running. A short
    // read therefore ends the decode.
    if (got < 0 || size_t(got) != length) png_error(png, "");
    // The largest 64-bit value stands for an unknown remainder and turns the length check off for
    // files.
    NoteChunkHeader(png, input, data, length, UINT64_MAX);
}

void _mread(png_structp png, png_bytep data, size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    ImageIOManager& io = input->io;
    // The subtraction can't wrap, because read_ grows only by lengths that passed this test and so
    // never exceeds size.
    if (io.size - io.read_ < length) png_error(png, "");
    // The input's first eight bytes are the signature, not a chunk header.
    const bool signature = io.read_ == 0;
    kiv_quv_memcpy(data, io.src, length);
    io.src = static_cast<unsigned char*>(io.src) + length;
    io.read_ += uint32_t(length);
    // This must follow the update of read_, so that the remainder no longer counts the header
    // itself. Without the signature exception, the first four signature bytes would be taken as a
    // length of over two billion and refused.
    NoteChunkHeader(png, input, data, length, signature ? UINT64_MAX : io.size - io.read_);
}

// A null file gives 0, which looks like a successful seek, so callers must test the pointer
// themselves, as SetIOFromFile does.
int64_t _fseek(File* src, int64_t offset, int whence) {
    if (!src) {
        kiv_quv_printf("argument error in %s\n", "_fseek");
        return 0;
    }
    return src->Seek(offset, whence);
}

// The decode loops ask this before each row. A null callback means the decode can't be cancelled,
// and the error type set here lets a caller tell a cancel from a damaged image.
bool Cancelled(DecodeCancelFunc cancelfunc, void* userdata, const char* name) {
    if (!cancelfunc || !cancelfunc(userdata)) return false;
    kiv_quv_printf("decode cancel detected in %s\n", name);
    Image::SetErrorType(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
    return true;
}

}  // namespace

bool ImagePngWrap::Init(memory::HeapAllocator* allocator) {
    m_allocator = allocator;
    // With no error handlers given, the library uses its default one, which prints the message and
    // then jumps through the function RecoveryPoint registers.
    m_readptr = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (m_readptr) {
        m_readinfoptr = png_create_info_struct(m_readptr);
        m_endinfoptr = png_create_info_struct(m_readptr);
    }
    // Any of the three may be missing, so only those that exist are passed for destruction. The
    // error flag then keeps the destructor away from them.
    if (!m_readptr || !m_readinfoptr || !m_endinfoptr) {
        m_is_error = true;
        png_destroy_read_struct(m_readptr ? &m_readptr : nullptr,
                                m_readinfoptr ? &m_readinfoptr : nullptr,
                                m_endinfoptr ? &m_endinfoptr : nullptr);
        return false;
    }
    png_set_read_status_fn(m_readptr, nullptr);
    return true;
}

// Input is attached only after Init succeeds, since png_set_read_fn needs a live structure. The
// size argument isn't used; io.size is taken from the file.
ImagePngWrap::ImagePngWrap(FilePtr file, size_t offset, size_t, memory::HeapAllocator* allocator) {
    if (Init(allocator)) SetIOFromFile(file.get(), offset);
}

ImagePngWrap::ImagePngWrap(BufferPtr buffer, memory::HeapAllocator* allocator) {
    if (Init(allocator)) SetIOFromBuffer(buffer.get());
}

ImagePngWrap::~ImagePngWrap() {
    // Both places that set m_is_error have already destroyed the structures, and no row buffer can
    // exist by then, so nothing is left to free.
    if (m_is_error) return;
    MemFree(m_allocator, m_linebuf);
    png_destroy_read_struct(&m_readptr, &m_readinfoptr, &m_endinfoptr);
}

bool ImagePngWrap::SetIOFromFile(File* file, size_t offset) {
    m_input.io.src = file;
    int64_t size = file ? file->GetFileSize() : 0;
    m_input.io.size = size > 0 ? uint32_t(size) : 0;
    m_input.io.read_ = 0;
    // The file is first rewound, then moved to the offset if there is one, so the position it
    // arrived with doesn't matter.
    if (!file || _fseek(file, 0, 0) < 0 || (offset != 0 && _fseek(file, int64_t(offset), 0) < 0)) {
        kiv_quv_printf("seek error in %s\n", "SetIOFromFile");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_SEEK);
        // Destroyed here, with m_is_error set to stop the destructor doing it again. With
        // m_is_setio false, ReadAttributeInfo refuses to run.
        png_destroy_read_struct(&m_readptr, &m_readinfoptr, &m_endinfoptr);
        m_is_error = true;
        m_is_setio = false;
        return false;
    }
    // The library keeps this address and returns it from png_get_io_ptr in the callbacks, so
    // m_input must stay where it is. The File is held as a bare pointer and must outlive the
    // reading.
    png_set_read_fn(m_readptr, &m_input, _fread);
    m_is_setio = true;
    return true;
}

void ImagePngWrap::SetIOFromBuffer(const Buffer* buffer) {
    // Only the raw address is kept, not the BufferPtr, so the caller must hold the buffer until
    // decoding ends. The const is dropped for the field's type; _mread only copies from it.
    m_input.io.src = const_cast<void*>(buffer->GetAddr());
    m_input.io.size = uint32_t(buffer->GetSize());
    m_input.io.read_ = 0;
    png_set_read_fn(m_readptr, &m_input, _mread);
    m_is_setio = true;
}

int32_t ImagePngWrap::GetNumPalette() const {
    // For a 2-bit palette image whose PLTE chunk has 16 entries, the library keeps 4 and this
    // returns 16. With no PLTE chunk seen, -1 loses to the kept count.
    return m_input.plte_entries > m_num_palette ? m_input.plte_entries : m_num_palette;
}

bool ImagePngWrap::GetTransparency(png_bytep* alphas, int* count) {
    if (!png_get_valid(m_readptr, m_readinfoptr, PNG_INFO_tRNS)) return false;
    return png_get_tRNS(m_readptr, m_readinfoptr, alphas, count, nullptr) != 0 && *count > 0;
}

bool ImagePngWrap::ReadAttributeInfo() {
    if (!m_is_setio || m_is_readinfo || m_is_error) {
        kiv_quv_printf("attribute info error in %s\n", "ReadAttributeInfo");
        return false;
    }
    // The first return is 0 and goes on to the read. A library error comes back here with a
    // nonzero code.
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "ReadAttributeInfo");
        return false;
    }
    // Reads up to the start of the image data, so PLTE and tRNS are known afterwards.
    png_read_info(m_readptr, m_readinfoptr);
    png_uint_32 w, h;
    int depth, color, interlace, compression, filter;
    png_get_IHDR(m_readptr, m_readinfoptr, &w, &h, &depth, &color, &interlace, &compression,
                 &filter);
    m_width = w, m_height = h, m_bitdepth = depth, m_colortype = color, m_interlacetype = interlace;
    int num = 0;
    if (!png_get_PLTE(m_readptr, m_readinfoptr, &m_palette, &num)) m_palette = nullptr, num = 0;
    m_num_palette = num;
    // Set last, so that a header that failed halfway doesn't count as read.
    m_is_readinfo = true;
    return true;
}

// Must run before png_start_read_image, which fixes the row layout from the transformations
// requested so far.
void ImagePngWrap::ApplyTransformations(int32_t flags) {
    // Packing spreads 1, 2 and 4 bit pixels to one byte each; it doesn't scale their values.
    if (flags & ImagePng::Flag_Packing) png_set_packing(m_readptr);
    // The filler takes the place of alpha after the colour bytes, and 255 makes the pixel opaque.
    if (flags & ImagePng::Flag_Filler) png_set_filler(m_readptr, 255, PNG_FILLER_AFTER);
    if (flags & ImagePng::Flag_Strip16) png_set_strip_16(m_readptr);
    if (flags & ImagePng::Flag_GrayToRGB) png_set_gray_to_rgb(m_readptr);
    if (flags & ImagePng::Flag_Gray124To8) png_set_expand_gray_1_2_4_to_8(m_readptr);
}

bool ImagePngWrap::LoadImage(void* dstbuf, uint64_t, uint64_t rowbytes, DecodeCancelFunc cancelfunc,
                             void* userdata) {
    if (!m_is_readinfo && !ReadAttributeInfo()) {
        kiv_quv_printf("ReadAttributeInfo() error in %s\n", "LoadImage");
        return false;
    }
    auto* dst = static_cast<unsigned char*>(dstbuf);
    bool palette = m_colortype == PNG_COLOR_TYPE_PALETTE;
    // Only these rows need their pixel order changed by hand. Interlaced images go the default
    // way, because later passes add to rows of earlier ones and the packed path keeps just a
    // single scratch row.
    if (palette && m_interlacetype == PNG_INTERLACE_NONE && (m_bitdepth == 2 || m_bitdepth == 4)) {
        if (LoadPackedPalette(dst, rowbytes, cancelfunc, userdata, m_bitdepth)) return true;
        kiv_quv_printf(
            m_bitdepth == 2 ? "LoadImage2() faild in %s\n" : "LoadImage4() failed in %s\n",
            "LoadImage");
        return false;
    }
    if (LoadImageDefault(dst, rowbytes, cancelfunc, userdata)) return true;
    kiv_quv_printf(
        palette ? "LoadImageDefault() faild in %s\n" : "LoadImageDefault() failed in %s\n",
        "LoadImage");
    return false;
}

bool ImagePngWrap::LoadImageDefault(unsigned char* dst, uint64_t rowbytes,
                                    DecodeCancelFunc cancelfunc, void* userdata) {
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "LoadImageDefault");
        return false;
    }
    // Gives 7 for an interlaced image and 1 otherwise. Each pass visits all rows and fills in more
    // pixels, so dst must keep its contents between passes.
    int passes = png_set_interlace_handling(m_readptr);
    png_start_read_image(m_readptr);
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < m_height; ++y) {
            if (Cancelled(cancelfunc, userdata, "LoadImageDefault")) return false;
            png_read_row(m_readptr, dst + y * rowbytes, nullptr);
        }
    }
    // Reads the chunks after the image data. An error here still fails the load, although the rows
    // are already written.
    png_read_end(m_readptr, m_endinfoptr);
    return true;
}

bool ImagePngWrap::LoadPackedPalette(unsigned char* dst, uint64_t rowbytes,
                                     DecodeCancelFunc cancelfunc, void* userdata, int bits) {
    const char* name = bits == 2 ? "LoadImage2" : "LoadImage4";
    // Locals the jump may come back to are volatile or set before the recovery point.
    unsigned char* volatile row = nullptr;
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, name);
        MemFree(m_allocator, row);
        return false;
    }
    int passes = png_set_interlace_handling(m_readptr);
    uint32_t w = m_width;
    // Width 5 takes 2 bytes at 2 bits and 3 bytes at 4 bits. This holds only while Flag_Packing is
    // not applied, as the library would then write one byte per pixel.
    size_t inbytes = bits == 2 ? (size_t(w) + 3) / 4 : (size_t(w) + 1) / 2;
    row = static_cast<unsigned char*>(MemAlloc(m_allocator, inbytes));
    if (!row) {
        kiv_quv_printf("memory allocation error in %s\n", name);
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        return false;
    }
    png_start_read_image(m_readptr);
    // The output has two pixels per byte at either depth: width 5 gives 3 bytes, with the last
    // high nibble unused.
    size_t outbytes = (size_t(w) + 1) / 2;
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t y = 0; y < m_height; ++y) {
            if (Cancelled(cancelfunc, userdata, name)) {
                MemFree(m_allocator, row);
                return false;
            }
            png_read_row(m_readptr, row, nullptr);
            unsigned char* out = dst + y * rowbytes;
            if (bits == 4) {
                // PNG keeps the first pixel in the high nibble, so the halves are swapped: 0x12
                // becomes 0x21.
                for (size_t i = 0; i < outbytes; ++i)
                    out[i] = static_cast<unsigned char>((row[i] >> 4) | (row[i] << 4));
            } else {
                // Each input byte holds four pixels and feeds two output bytes, the even one from
                // its upper half and the odd one from its lower. Input 0x1B holds pixels 0, 1, 2,
                // 3 and gives 0x10, then 0x32.
                for (size_t i = 0; i < outbytes; ++i) {
                    unsigned b = row[i / 2];
                    unsigned first = (i & 1) ? (b >> 2) & 3 : (b >> 6) & 3;
                    unsigned second = (i & 1) ? b & 3 : (b >> 4) & 3;
                    out[i] = static_cast<unsigned char>(first | (second << 4));
                }
            }
        }
    }
    MemFree(m_allocator, row);
    // Cleared because an error in png_read_end jumps to the recovery point, which frees row; a
    // stale pointer would be freed twice.
    row = nullptr;
    png_read_end(m_readptr, m_endinfoptr);
    return true;
}

bool ImagePngWrap::StartDecode(ImageAttribute* attr, uint32_t* rowbytes, bool* topdown) {
    m_pngattr = attr;
    if (!m_is_readinfo && !ReadAttributeInfo()) {
        kiv_quv_printf("ReadAttributeInfo() error in %s\n", "StartDecode");
        return false;
    }
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "StartDecode");
        return false;
    }
    MemFree(m_allocator, m_linebuf);
    // Sized for the whole image width, not the sub-rectangle, since the library delivers full
    // rows. The transformations must yield no more than 4 bytes a pixel.
    m_linebuf = static_cast<unsigned char*>(MemAlloc(m_allocator, size_t(m_width) * 4));
    if (!m_linebuf) {
        kiv_quv_printf("buffer allocation error in %s\n", "StartDecode");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        return false;
    }
    ImageRect sub = attr->GetSubRect();
    if (sub.IsEmpty()) {
        kiv_quv_printf("subrect region is empty\n");
        return false;
    }
    *rowbytes = uint32_t(sub.extent.w) * 4;
    *topdown = true;
    m_rows_read = 0;
    png_start_read_image(m_readptr);
    return true;
}

bool ImagePngWrap::SkipLine() {
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "SkipLine");
        return false;
    }
    // A skipped row still has to be decoded: the data is one compressed stream, and a row may be
    // filtered against the one above it.
    png_read_row(m_readptr, m_linebuf, nullptr);
    ++m_rows_read;
    return true;
}

bool ImagePngWrap::GetLine(unsigned char* outlinebuf, const ImageRect* subrect) {
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "GetLine");
        return false;
    }
    png_read_row(m_readptr, m_linebuf, nullptr);
    ++m_rows_read;
    // The row is cropped here: origin.x 10 and extent.w 100 copy 400 bytes from byte 40. The
    // rectangle must lie within the image width and StartDecode must have succeeded.
    kiv_quv_memcpy(outlinebuf, m_linebuf + size_t(subrect->origin.x) * 4,
                   size_t(subrect->extent.w) * 4);
    return true;
}

bool ImagePngWrap::EndDecode() {
    if (int code = kiv_quv_setjmp(RecoveryPoint(m_readptr))) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "EndDecode");
        return false;
    }
    // Null targets decode and discard the rows not taken: with 60 of 100 read, 40 remain.
    // png_read_end expects the image data to be used up first.
    for (uint32_t y = m_rows_read; y < m_height; ++y) png_read_row(m_readptr, nullptr, nullptr);
    m_rows_read = m_height;
    png_read_end(m_readptr, m_endinfoptr);
    return true;
}

}  // namespace quv::image
