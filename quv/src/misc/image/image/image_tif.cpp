// The TIFF adapter: client I/O over a framework file (at its offset) or memory, the header,
// RGBA and palette decodes, and the line interface.
#include "misc/image/image/image_tif.h"

#include <bit>
#include <cstring>

#include <tmmintrin.h>

#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Exclusive bound on width, height and rows per strip: 16383 passes and 16384 is refused.
constexpr uint32_t kSideLimit = 16384;
// Inclusive bound on each tile side, so a tile raster of the RGBA reader takes at most 1024 * 1024
// * 4 bytes, or 4 MiB.
constexpr uint32_t kTileLimit = 1024;

// The client handle is the address of the adapter's m_input, given to TIFFClientOpen by
// SetIOFromFile and SetIOFromBuffer. For a file, io.src is the File itself; for memory, it is the
// current read position.
TifInput* Input(thandle_t h) {
    return static_cast<TifInput*>(h);
}

// Reads at the file's own position, which SetIOFromFile and _fseek keep relative to the image's
// offset. A negative size is taken as zero.
tmsize_t _fread(thandle_t h, void* buf, tmsize_t size) {
    if (!h || !buf || !Input(h)->io.src) {
        kiv_quv_printf("argument error in %s\n", "_fread");
        return 0;
    }
    int32_t got = static_cast<File*>(Input(h)->io.src)->Read(buf, size_t(size > 0 ? size : 0));
    return got > 0 ? got : 0;  // an error word reads nothing
}

// io.src and io.read_ advance together, so io.src - io.read_ is the start of the buffer at any
// time; _mseek depends on this.
tmsize_t _mread(thandle_t h, void* buf, tmsize_t size) {
    if (!h || !buf) {
        kiv_quv_printf("argument error in %s\n", "_mread");
        return 0;
    }
    ImageIOManager& io = Input(h)->io;
    uint64_t left = io.size - io.read_;
    // A request past the end is cut to what is left: with size 100 and read_ 90, asking for 20
    // copies and returns 10. libtiff sees the short count as a failed read.
    uint64_t n = size > 0 && uint64_t(size) < left ? uint64_t(size) : left;
    if (size <= 0) n = 0;
    kiv_quv_memcpy(buf, io.src, n);
    io.src = static_cast<unsigned char*>(io.src) + n;
    io.read_ += uint32_t(n);
    return tmsize_t(n);
}

// libtiff demands a write callback even though the handle is opened for reading only; zero bytes
// written means failure.
tmsize_t _write(thandle_t, void*, tmsize_t) {
    return 0;
}

// Positions count from the image's start: a seek adds the offset, a result subtracts it.
toff_t _fseek(thandle_t h, toff_t offset, int whence) {
    if (!h || !Input(h)->io.src) {
        kiv_quv_printf("argument error in %s\n", "_fseek");
        return 0;
    }
    auto* file = static_cast<File*>(Input(h)->io.src);
    uint64_t base = Input(h)->offset;
    // With offset 100, a SEEK_SET to 8 goes to file position 108 and returns 8. The other modes
    // pass the distance on unchanged, since the base matters only for absolute positions.
    int64_t target = whence == SEEK_SET ? int64_t(base + offset) : int64_t(offset);
    int64_t at = file->Seek(target, whence);
    // This catches both a failed seek and a position before the image's start, which could not be
    // expressed as an unsigned image position.
    if (at < int64_t(base)) return toff_t(-1);
    return toff_t(at - int64_t(base));
}

toff_t _mseek(thandle_t h, toff_t offset, int whence) {
    if (!h) {
        kiv_quv_printf("argument error in %s\n", "_mseek");
        return 0;
    }
    ImageIOManager& io = Input(h)->io;
    uint64_t target;
    // The bounds keep the target within [0, size]; size itself is allowed and means that nothing
    // is left to read. The offset is unsigned, so a negative step arrives as a huge number and is
    // refused, as is any SEEK_END distance other than zero. A refused seek leaves the position as
    // it was.
    if (whence == SEEK_SET && offset <= io.size) {
        target = offset;
    } else if (whence == SEEK_CUR && offset <= io.size - io.read_) {
        target = io.read_ + offset;
    } else if (whence == SEEK_END && offset == 0) {
        target = io.size;
    } else {
        kiv_quv_printf("seek error in %s\n", "_mseek");
        return 0;
    }
    // Goes back to the start of the buffer first, then forward to the target, so that src and
    // read_ still agree.
    io.src = static_cast<unsigned char*>(io.src) - io.read_ + target;
    io.read_ = uint32_t(target);
    return target;
}

// TIFFClose calls this, but the file or memory belongs to the caller, so closing a TIFF handle
// releases only libtiff's own state.
int _close(thandle_t) {
    return 0;
}

// The image's size from its offset; the position comes back where it was.
toff_t _fsize(thandle_t h) {
    auto* file = static_cast<File*>(Input(h)->io.src);
    int64_t at = file->Seek(0, File::SEEK_FROM_CURRENT);
    int64_t size = file->GetFileSize();
    if (at >= 0) file->Seek(at, File::SEEK_FROM_START);
    uint64_t base = Input(h)->offset;
    // A 1000-byte file with the image at offset 200 gives 800. An offset at or past the end gives
    // 0 instead of wrapping around.
    return size > int64_t(base) ? toff_t(uint64_t(size) - base) : 0;
}

toff_t _msize(thandle_t h) {
    return Input(h)->io.size;
}

// Zero tells libtiff that no mapping is available, so all data goes through the read and seek
// callbacks; the "m" in the open mode asks for the same.
int _map(thandle_t, void**, toff_t*) {
    return 0;
}
void _unmap(thandle_t, void*, toff_t) {}

// Without a callback a decode can't be cancelled. On cancellation the error word is set here, so
// callers only need to stop and return false.
bool Cancelled(DecodeCancelFunc cancelfunc, void* userdata, const char* name) {
    if (!cancelfunc || !cancelfunc(userdata)) return false;
    kiv_quv_printf("decode cancel detected in %s\n", name);
    Image::SetErrorType(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
    return true;
}

// Reports and returns false, so that a caller can write `return Refused(...)`. An error of 0
// leaves the error word alone: outer methods pass 0 so that a more exact code set deeper down,
// such as a cancellation, survives.
bool Refused(const char* message, const char* name, int32_t error) {
    kiv_quv_printf(message, name);
    if (error) Image::SetErrorType(error);
    return false;
}

// Copies raster rows of the RGBA reader (bottom row first) into destination rows from the top.
void CopyRasterRows(const uint32_t* raster, uint32_t raster_w, uint32_t rows, uint32_t cols,
                    unsigned char* dst, uint64_t pitch, uint32_t raster_rows) {
    // In a raster of 64 rows of which 10 are wanted, target rows 0 to 9 come from raster rows 63
    // down to 54. The flip therefore needs the raster's full height, not the number of rows
    // copied.
    for (uint32_t r = 0; r < rows; ++r)
        kiv_quv_memcpy(dst + r * pitch, raster + size_t(raster_rows - 1 - r) * raster_w,
                       size_t(cols) * 4);
}

// Eight-bit RGB, or RGBA with associated alpha, stored pixel after pixel from the top-left
// corner: the RGBA reader would give these bytes unchanged (with opaque alpha for RGB), so a
// strip can be decoded straight into the destination rows.
bool StripsDecodeInPlace(TIFF* tif) {
    uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, orientation = 0;
    uint16_t extra_count = 0;
    uint16_t* extra = nullptr;
    // The defaulted getter fills in the standard's default when a tag is absent; photometric has
    // no default, so its absence rules out the direct path.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return false;
    if (bits != 8 || planar != PLANARCONFIG_CONTIG || orientation != ORIENTATION_TOPLEFT ||
        photometric != PHOTOMETRIC_RGB)
        return false;
    if (samples == 3) return extra_count == 0;
    // Only associated alpha qualifies, because the RGBA reader multiplies colours by unassociated
    // alpha and its output would then differ from the stored bytes.
    return samples == 4 && extra_count == 1 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA;
}

// Widens pixels [0, count) of a packed RGB row `in` to RGBA at `out` (at or after `in`), from
// the last pixel back, so every source byte is read before a target byte covers it; the
// four-byte load takes one byte past the pixel (still inside the rows) whose value is replaced
// by the opaque alpha.
void WidenRgbPixels(const unsigned char* in, unsigned char* out, uint32_t count) {
    // The alpha mask sets the top byte of the word, which is the fourth byte in memory only on a
    // little-endian machine.
    static_assert(std::endian::native == std::endian::little, "pixels are read as words");
    // Pixel 1 is read from bytes 3 to 6 and written to 4 to 7; pixel 0 is then read from bytes 0
    // to 3, still untouched where it matters. Going forward, writing pixel 1 would destroy the
    // start of pixel 2 at byte 6.
    for (uint32_t c = count; c-- > 0;) {
        uint32_t pixel;
        // memcpy allows the unaligned address that a three-byte pixel usually has.
        std::memcpy(&pixel, in + size_t(c) * 3, 4);
        pixel |= 0xFF000000u;
        std::memcpy(out + size_t(c) * 4, &pixel, 4);
    }
}

// The same, four pixels a step with one byte shuffle: a step loads 16 bytes from its first
// pixel on (four past its twelve, inside the rows) and then stores 16 from its target on, which
// lies past the end of what the next step loads (`out` is at or after `in`).
__attribute__((target("ssse3"))) void WidenRgbPixelsSsse3(const unsigned char* in,
                                                          unsigned char* out, uint32_t count) {
    // Each -1 puts a zero in the alpha byte, which the OR with `opaque` then turns into 255.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    uint32_t c = count;
    // Groups are taken from the end of the row. With 10 pixels, the first step loads bytes 18 to
    // 33 and stores 24 to 39, and the next loads 6 to 21, below everything stored so far. Pixels 0
    // and 1 remain for the scalar loop, which must come last because they lie at the front.
    for (; c >= 4; c -= 4) {
        const __m128i rgb =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size_t(c - 4) * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(c - 4) * 4),
                         _mm_or_si128(_mm_shuffle_epi8(rgb, spread), opaque));
    }
    WidenRgbPixels(in, out, c);
}

// Widens rows of packed RGB, decoded at the start of `dst`, to RGBA rows `pitch` apart, from
// the last row back.
void WidenRgbRows(unsigned char* dst, uint32_t rows, uint32_t cols, uint64_t pitch) {
    // The choice is made once, on the first call, so the SSSE3 version runs only on a processor
    // that has it.
    static const auto widen =
        __builtin_cpu_supports("ssse3") ? WidenRgbPixelsSsse3 : WidenRgbPixels;
    // With 100 columns and a pitch of 400, row 2 moves from byte 600 to 800 while row 1 still lies
    // untouched at 300 to 599. This needs a pitch of at least cols * 4, so that no target row
    // starts before its source or reaches the next row.
    for (uint32_t r = rows; r-- > 0;) widen(dst + size_t(r) * cols * 3, dst + r * pitch, cols);
}

// Expects rps to be between 1 and H, which GetImage establishes before the call; the loop steps by
// it and the strip index is divided by it.
bool ReadStripsInPlace(TIFF* tif, unsigned char* dst, uint32_t W, uint32_t H, uint32_t rps,
                       uint64_t pitch, DecodeCancelFunc cancelfunc, void* userdata) {
    const char* name = "GetImage";
    uint16_t samples = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    for (uint32_t row = 0; row < H; row += rps) {
        // The last strip may be shorter: for H 100 and rps 32, row 96 is strip 3 and holds 4 rows.
        uint32_t rows = H - row < rps ? H - row : rps;
        unsigned char* target = dst + row * pitch;
        // Size of the strip's packed rows. It fits in the target rows because samples is at most 4
        // and the pitch holds four bytes a pixel.
        tmsize_t bytes = tmsize_t(rows) * W * samples;
        if (Cancelled(cancelfunc, userdata, name)) return false;
        // Anything but the full byte count is a failure, so a truncated strip is not passed off as
        // pixels.
        if (TIFFReadEncodedStrip(tif, row / rps, target, bytes) != bytes)
            return Refused("TIFFReadRGBAStrip() failed in %s\n", name, 0);
        // The strip's rows lie packed: RGB rows are widened, RGBA rows moved to their pitch.
        if (samples == 3)
            WidenRgbRows(target, rows, W, pitch);
        else if (pitch != uint64_t(W) * 4)
            for (uint32_t r = rows; r-- > 1;)
                std::memmove(target + r * pitch, target + size_t(r) * W * 4, size_t(W) * 4);
    }
    return true;
}

}  // namespace

// Matches the mark of a classic little-endian TIFF; big-endian files ("MM") and BigTIFF files
// (version 43) are not recognised. The length is given because the last byte compared is a zero.
bool ImageTif::IsTif(const BufferPtr& buffer) {
    return StartsWith(buffer, "II\x2A\x00", 4);
}

// Tells the depth of the colour values. The standard scales them to 16 bits, but some writers
// store 8-bit values, recognisable by no entry reaching 256. One larger entry makes the whole map
// count as 16-bit.
int ImageTif::CheckColormap(const uint16_t* red, const uint16_t* green, const uint16_t* blue,
                            int num_palette) {
    for (int i = 0; i < num_palette; ++i)
        if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) return 16;
    return 8;
}

bool ImageTif::ConvertPalette(unsigned char* dest, const uint16_t* red, const uint16_t* green,
                              const uint16_t* blue, int bit_depth) {
    // `dest` must hold 1 << bit_depth entries of four bytes: 64 bytes for 4-bit images and 1024
    // for 8-bit ones.
    int n = 1 << bit_depth;
    // A 16-bit value keeps its high byte, so 0xFF00 becomes 255; an 8-bit value is taken as it is.
    int shift = CheckColormap(red, green, blue, n) == 16 ? 8 : 0;
    for (int i = 0; i < n; ++i) {
        dest[i * 4 + 0] = uint8_t(red[i] >> shift);
        dest[i * 4 + 1] = uint8_t(green[i] >> shift);
        dest[i * 4 + 2] = uint8_t(blue[i] >> shift);
        // A TIFF colour map has no alpha, so every entry is opaque.
        dest[i * 4 + 3] = 255;
    }
    return true;
}

// Opens a TIFF over `file`, whose image starts at `offset`. Only the raw pointer is kept, so the
// caller must keep the file alive until the returned handle is closed. m_input serves one handle
// at a time: another open redirects whatever still reads through it.
TIFF* ImageTif::SetIOFromFile(File* file, size_t offset) {
    // Filled in before TIFFClientOpen, which already reads the header and the first directory
    // through the callbacks. The size stays 0 because _fsize asks the file itself.
    m_input.io = ImageIOManager{file, 0, 0};
    m_input.offset = offset;
    // Leaves the file at the image's start, where libtiff reads the header; a null file ends up in
    // the same refusal.
    if (!file || file->Seek(0, File::SEEK_FROM_START) < 0 ||
        (offset != 0 && file->Seek(int64_t(offset), File::SEEK_FROM_START) < 0)) {
        kiv_quv_printf("seek error in %s\n", "SetIOFromFile");
        return nullptr;
    }
    TIFF* tif = TIFFClientOpen("dummy", "rm", &m_input, _fread, _write, _fseek, _close, _fsize,
                               _map, _unmap);
    if (!tif)
        kiv_quv_printf("could not open incoming imaging by TIFFClientOpen() in %s\n",
                       "SetIOFromFile");
    return tif;
}

TIFF* ImageTif::SetIOFromBuffer(const Buffer* buffer) {
    // The const is cast away only because io.src is a plain pointer; _mread copies out of the
    // memory and nothing here writes to it. The memory must stay valid as long as the handle is
    // open.
    m_input.io =
        ImageIOManager{const_cast<void*>(buffer->GetAddr()), uint32_t(buffer->GetSize()), 0};
    m_input.offset = 0;
    TIFF* tif = TIFFClientOpen("dummy", "rm", &m_input, _mread, _write, _mseek, _close, _msize,
                               _map, _unmap);
    if (!tif)
        kiv_quv_printf("could not open incoming imaging by TIFFClientOpen() in %s\n",
                       "SetIOFromBuffer");
    return tif;
}

// Fills `attr` from the tags without decoding pixels, and sizes the arrays. It also sets
// m_rowbytes, which the LoadImageFrom methods hand to CheckDecodeArrays, so the header has to be
// read on this adapter before a load.
bool ImageTif::SetAttributeInfo(TIFF* tif, ImageAttribute* attr, ImageArray* images,
                                ImageArray* cluts) {
    const char* name = "SetAttributeInfo";
    uint16_t bits = 0, samples = 0, photometric = 0;
    uint32_t w = 0, h = 0;
    if (!TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits) || bits < 1 || bits > 16)
        return Refused("Either undefined or unsupported number of bits per sample in %s\n", name,
                       0);
    if (!TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples) || samples < 1)
        return Refused("Either undefined or unsupported number of samples per pixel in %s\n", name,
                       0);
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w))
        return Refused("TIFFGetField() width failed in %s\n", name, 0);
    if (!TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
        return Refused("TIFFGetField() height failed in %s\n", name, 0);
    // Keeping both sides below the limit also keeps the 32-bit row and column arithmetic of the
    // decoders far from overflow.
    if (w >= kSideLimit || h >= kSideLimit)
        return Refused("Tif image width or height is too long error in %s\n", name,
                       KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
    attr->m_extent = {int32_t(w), int32_t(h)};
    attr->m_clip = ImageRect(attr->m_extent);
    attr->m_format = ImageFormat_Tif;
    attr->m_order = ImageOrder_Linear;
    attr->m_xtype = ImageXType_ConstantSize;
    attr->m_ytype = ImageYType_Sequence;
    attr->m_pitchalign = 1;
    attr->m_heightalign = 1;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return Refused("Image has an undefined photometric interpretation in %s\n", name, 0);
    // Whether the number of samples fits the photometric interpretation. An image with an unusual
    // count, such as grey with alpha (2 samples), is refused here.
    bool matches;
    switch (photometric) {
        // One-sample kinds: white-is-zero, black-is-zero, palette and LogL.
        case 0:
        case 1:
        case 3:
        case 32844:
            matches = samples == 1;
            break;
        // Colour kinds of three samples, with an optional fourth: RGB, YCbCr, the three Lab
        // variants and LogLuv.
        case 2:
        case 6:
        case 8:
        case 9:
        case 10:
        case 32845:
            matches = samples == 3 || samples == 4;
            break;
        // Separated inks, which need all four samples of CMYK.
        case 5:
            matches = samples == 4;
            break;
        // A transparency mask is not a picture by itself.
        case 4:
            kiv_quv_printf("Unsupported photometric mode (%u) in %s\n", unsigned(photometric),
                           name);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
        default:
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
    }
    if (!matches) {
        kiv_quv_printf("Unsupported Sample/Pixel (%u) in %s\n", unsigned(samples), name);
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    // A clut size of zero marks an image without a palette; the clut array is then left
    // uninitialised below.
    attr->m_clutsize = 0;
    attr->m_clutmode = ImageMode_NONE;
    // Palette images keep their indices. Two 4-bit pixels share a byte, so a width of 5 takes 3
    // bytes a row. Other index depths are refused although the bit check above lets them through.
    if (photometric == 3) {
        if (bits == 4) {
            attr->m_mode = ImageMode_index4, m_rowbytes = (uint64_t(w) + 1) / 2,
            attr->m_clutsize = 16;
        } else if (bits == 8) {
            attr->m_mode = ImageMode_index8, m_rowbytes = w, attr->m_clutsize = 256;
        } else {
            return Refused("format unsupported in %s\n", name,
                           KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        }
        attr->m_clutmode = ImageMode_RGBA8888;
    } else {
        // Everything else is delivered as four 8-bit channels whatever its stored depth, because
        // the decode goes through libtiff's RGBA reader or gives the same bytes.
        attr->m_mode = ImageMode_RGBA8888;
        m_rowbytes = uint64_t(w) * 4;
    }
    // The line interface reads RGBA strips, so it suits neither palette images, whose indices
    // would be lost, nor tiled ones, which have no strips.
    SetDecoderType(photometric == 3 || TIFFIsTiled(tif) ? ImageDecoderType_DefaultDecoder
                                                        : ImageDecoderType_SSDecoder);
    images->Init(1, 1);
    if (attr->m_clutsize) cluts->Init(1, 1);
    return true;
}

// Reads the header through a handle of its own, closed before returning; a later decode opens the
// image again.
bool ImageTif::SetAttribute(FilePtr fileptr, size_t offset, size_t, ImageAttribute* attr,
                            ImageArray* images, ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr) return Refused("image attribute not exist in %s\n", "SetAttribute", 0);
    // Remembered for the rasters of later decodes, so their scratch memory comes from the same
    // allocator as the images.
    m_allocator = images->GetAllocator();
    Image::SetErrorType(0);
    TIFF* tif = SetIOFromFile(fileptr.get(), offset);
    if (!tif) return Refused("SetIOFromFile() failed in %s\n", "SetAttribute", 0);
    bool ok = SetAttributeInfo(tif, attr, images, cluts);
    if (!ok) kiv_quv_printf("SetAttributeInfo() failed in %s\n", "SetAttribute");
    TIFFClose(tif);
    return ok;
}

bool ImageTif::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr)
        return Refused("buffer or image attribute not exist in %s\n", "SetAttribute", 0);
    m_allocator = images->GetAllocator();
    Image::SetErrorType(0);
    TIFF* tif = SetIOFromBuffer(buffptr.get());
    if (!tif) return Refused("SetIOFromBuffer() failed in %s\n", "SetAttribute", 0);
    bool ok = SetAttributeInfo(tif, attr, images, cluts);
    if (!ok) kiv_quv_printf("SetAttributeInfo() failed in %s\n", "SetAttribute");
    TIFFClose(tif);
    return ok;
}

// Decodes a non-palette image to RGBA rows, top row first, in one of three ways: tile by tile
// through a raster, strips decoded directly into `dest`, or strips through the RGBA reader.
bool ImageTif::GetImage(TIFF* tif, ImageBuffer* dest, ImageAttribute* attr,
                        DecodeCancelFunc cancelfunc, void* userdata) {
    const char* name = "GetImage";
    uint32_t W = uint32_t(attr->GetOriginalExtent().w), H = uint32_t(attr->GetOriginalExtent().h);
    uint64_t pitch = attr->GetMemPitch(0);
    auto* dst = static_cast<unsigned char*>(dest->buff);
    if (TIFFIsTiled(tif)) {
        uint32_t tw = 0, th = 0;
        if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw))
            return Refused("Image has an undefined TILEWIDTH interpretation in %s\n", name, 0);
        if (!TIFFGetField(tif, TIFFTAG_TILELENGTH, &th))
            return Refused("Image has an undefined TILELENGTH interpretation in %s\n", name, 0);
        // Zero sides are refused because the loops below step by them and would not end.
        if (tw > kTileLimit || th > kTileLimit || tw == 0 || th == 0) {
            kiv_quv_printf("LIMIT: tile size (%u,%u)) in %s\n", tw, th, name);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
        }
        auto* raster = static_cast<uint32_t*>(MemAlloc(m_allocator, size_t(tw) * th * 4));
        if (!raster)
            return Refused("allocation error in %s\n", name, KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        // Failures clear `ok` instead of returning, so that the raster is freed on every path.
        bool ok = true;
        for (uint32_t y = 0; ok && y < H; y += th) {
            for (uint32_t x = 0; ok && x < W; x += tw) {
                if (Cancelled(cancelfunc, userdata, name)) {
                    ok = false;
                } else if (!TIFFReadRGBATile(tif, x, y, raster)) {
                    ok = Refused("TIFFReadRGBATile failed in %s\n", name, 0);
                } else {
                    // Tiles at the right and bottom edges extend past the image and are cut: with
                    // W 1000 and tw 256, the tile at x 768 gives 232 columns. The raster still has
                    // full tile dimensions, hence tw and th in the copy.
                    uint32_t rows = H - y < th ? H - y : th, cols = W - x < tw ? W - x : tw;
                    CopyRasterRows(raster, tw, rows, cols, dst + y * pitch + uint64_t(x) * 4, pitch,
                                   th);
                }
            }
        }
        MemFree(m_allocator, raster);
        return ok;
    }
    uint32_t rps = 0;
    if (!TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rps))
        return Refused("Image has an undefined TIFFTAG_ROWSPERSTRIP interpretation in %s\n", name,
                       0);
    // Tested before the reduction to the image's height, so 20000 rows per strip are refused even
    // for a 100-row image.
    if (rps >= kSideLimit) {
        kiv_quv_printf("LIMIT: rows per strip (%u) in %s\n", rps, name);
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    // A strip may claim more rows than the image has. Lowering the tag in the open handle keeps
    // libtiff's strip arithmetic in step with the loop and the raster no larger than the image.
    if (H < rps) {
        if (!TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, H))
            return Refused("TIFFSetField() failed in %s\n", name, 0);
        rps = H;
    }
    // Reached when the tag is zero or the image has no rows; the strip loops advance by rps, so
    // zero must not get past here.
    if (rps == 0)
        return Refused("Image has an undefined TIFFTAG_ROWSPERSTRIP interpretation in %s\n", name,
                       0);
    if (StripsDecodeInPlace(tif))
        return ReadStripsInPlace(tif, dst, W, H, rps, pitch, cancelfunc, userdata);
    auto* raster = static_cast<uint32_t*>(MemAlloc(m_allocator, size_t(W) * rps * 4));
    if (!raster)
        return Refused("allocation error in %s\n", name, KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
    // One RGBA reader for every strip, top row first, straight into rows that are packed.
    TIFFRGBAImage img;
    // libtiff expects at least 1024 characters for its error text.
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&img, tif, 0, message)) {
        MemFree(m_allocator, raster);
        return Refused("TIFFReadRGBAStrip() failed in %s\n", name, 0);
    }
    // With this orientation the rows arrive from the top down, so unlike the tile rasters they
    // need no flip.
    img.req_orientation = ORIENTATION_TOPLEFT;
    // Rows without padding can be written by the reader straight into the destination; otherwise
    // each strip goes through `raster` and is copied row by row at the pitch.
    bool packed = pitch == uint64_t(W) * 4;
    bool ok = true;
    for (uint32_t row = 0; ok && row < H; row += rps) {
        uint32_t rows = H - row < rps ? H - row : rps;
        // The one reader is kept for the whole image and pointed at the strip's first row each
        // time, which avoids setting it up again per strip.
        img.row_offset = int(row);
        img.col_offset = 0;
        uint32_t* target = packed ? reinterpret_cast<uint32_t*>(dst + row * pitch) : raster;
        if (Cancelled(cancelfunc, userdata, name)) {
            ok = false;
        } else if (!TIFFRGBAImageGet(&img, target, W, rows)) {
            ok = Refused("TIFFReadRGBAStrip() failed in %s\n", name, 0);
        } else if (!packed) {
            for (uint32_t r = 0; r < rows; ++r)
                kiv_quv_memcpy(dst + (row + r) * pitch, raster + size_t(r) * W, size_t(W) * 4);
        }
    }
    // Runs after success and failure alike, since the reader holds tables of its own from
    // TIFFRGBAImageBegin.
    TIFFRGBAImageEnd(&img);
    MemFree(m_allocator, raster);
    return ok;
}

// Copies palette indices, not colours, into `dest`; LoadImage has converted the palette before.
// `tif` must hold 4-bit or 8-bit indices, which LoadImage checks.
bool ImageTif::GetPALImage(TIFF* tif, ImageBuffer* dest, ImageAttribute* attr,
                           DecodeCancelFunc cancelfunc, void* userdata) {
    const char* name = "GetPALImage";
    uint16_t bits = 0;
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    uint32_t W = uint32_t(attr->GetExtent().w), H = uint32_t(attr->GetExtent().h);
    uint64_t pitch = attr->GetMemPitch(0);
    uint64_t rowbytes = bits == 4 ? (uint64_t(W) + 1) / 2 : W;
    auto* dst = static_cast<unsigned char*>(dest->buff);
    auto put = [&](unsigned char* out, const unsigned char* in, size_t n) {
        if (bits != 4) return void(kiv_quv_memcpy(out, in, n));
        // TIFF keeps the left pixel of a pair in the high four bits, while the output has it in
        // the low four: 0x12 becomes 0x21.
        for (size_t i = 0; i < n; ++i) out[i] = uint8_t((in[i] >> 4) | (in[i] << 4));
    };
    if (TIFFIsTiled(tif)) {
        uint32_t tw = 0, th = 0;
        if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw))
            return Refused("Image has an undefined TILEWIDTH interpretation in %s\n", name, 0);
        if (!TIFFGetField(tif, TIFFTAG_TILELENGTH, &th))
            return Refused("Image has an undefined TILELENGTH interpretation in %s\n", name, 0);
        if (tw > kTileLimit || th > kTileLimit || tw == 0 || th == 0) {
            kiv_quv_printf("LIMIT: tile size (%u,%u)) in %s\n", tw, th, name);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
        }
        tmsize_t tile_size = TIFFTileSize(tif), tile_row = TIFFTileRowSize(tif);
        auto* tile = static_cast<unsigned char*>(MemAlloc(m_allocator, size_t(tile_size)));
        if (!tile) {
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
            return false;
        }
        bool ok = true;
        for (uint32_t y = 0; ok && y < H; y += th) {
            for (uint32_t x = 0; ok && x < W; x += tw) {
                if (Cancelled(cancelfunc, userdata, name)) {
                    ok = false;
                } else if (TIFFReadTile(tif, tile, x, y, 0, 0) == -1) {
                    ok = Refused(bits == 4 ? "TIFFReadTile() failed in %s\n"
                                           : " TIFFReadTile() failed in %s\n",
                                 name, 0);
                } else {
                    // Byte column of the tile. Halving x loses nothing because TIFF tile widths
                    // are multiples of 16.
                    uint64_t col = bits == 4 ? x / 2 : x;
                    // Cuts the tile's row at the image's edge. For a 4-bit image 100 pixels wide
                    // with 64-pixel tiles, a row has 50 bytes; the second tile starts at byte 32
                    // and gives 18 of its 32 bytes.
                    uint64_t n =
                        rowbytes - col < uint64_t(tile_row) ? rowbytes - col : uint64_t(tile_row);
                    uint32_t rows = H - y < th ? H - y : th;
                    for (uint32_t r = 0; r < rows; ++r)
                        put(dst + (y + r) * pitch + col, tile + size_t(r) * size_t(tile_row),
                            size_t(n));
                }
            }
        }
        MemFree(m_allocator, tile);
        return ok;
    }
    tmsize_t scanline = TIFFScanlineSize(tif);
    // A scan line longer than a destination row means that the file and the attribute disagree, so
    // nothing is copied.
    if (uint64_t(scanline) > pitch) {
        kiv_quv_printf(" Not enough line buffer (TIFF:%u, Img:%u) in %s\n", unsigned(scanline),
                       unsigned(pitch), name);
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    auto* line =
        static_cast<unsigned char*>(MemAlloc(m_allocator, size_t(scanline > 0 ? scanline : 1)));
    if (!line) return Refused("allocation error in %s\n", name, KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
    bool ok = true;
    // Rows are read strictly in order, as compressed strips can't be entered at an arbitrary row
    // cheaply.
    for (uint32_t row = 0; ok && row < H; ++row) {
        if (Cancelled(cancelfunc, userdata, name))
            ok = false;
        else if (TIFFReadScanline(tif, line, row, 0) == -1)
            ok = Refused(
                bits == 4 ? "TIFFReadScanline failed in %s\n" : "TIFFReadScanline() failed in %s\n",
                name, 0);
        else
            put(dst + row * pitch, line, size_t(rowbytes));
    }
    MemFree(m_allocator, line);
    return ok;
}

// Chooses the decode by photometric interpretation. The caller keeps ownership of `tif`, so the
// early returns leave it open for Decode to close.
bool ImageTif::LoadImage(TIFF* tif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                         DecodeCancelFunc cancelfunc, void* userdata) {
    const char* name = "LoadImage";
    uint16_t photometric = 0, bits = 0;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return Refused("Image has an undefined photometric interpretation in %s\n", name, 0);
    if (!TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits) || bits < 1 || bits > 16)
        return Refused("Either undefined or unsupported number of bits per sample in %s\n", name,
                       0);
    if (photometric != 3) {
        if (GetImage(tif, images->GetBuffer(0), attr, cancelfunc, userdata)) return true;
        return Refused("GetImage() failed in %s\n", name, 0);
    }
    // A palette image can't be delivered without a clut to hold its colours, so the array must be
    // there with memory before anything is decoded.
    if (!cluts || cluts->GetMax() == 0) return Refused("format unsupported in %s\n", name, 0);
    ImageBuffer* clut = cluts->GetBuffer(0);
    if (!clut->buff) return Refused("cluts->GetBuffer() failed in %s\n", name, 0);
    // These will point into libtiff's own directory data: they are valid until the handle is
    // closed and must not be freed.
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
        return Refused("Image has an undefined colormap interpretation in %s\n", name, 0);
    if (!red || !green || !blue) return Refused("RGB value is invalid in %s\n", name, 0);
    // Must precede ConvertPalette, which writes 1 << bits entries; a 16-bit depth would write
    // 65536 of them.
    if (bits != 4 && bits != 8) return Refused("format unsupported in %s\n", name, 0);
    ConvertPalette(static_cast<unsigned char*>(clut->buff), red, green, blue, bits);
    if (GetPALImage(tif, images->GetBuffer(0), attr, cancelfunc, userdata)) return true;
    return Refused("GetPALImage() failed in %s\n", name, 0);
}

// Takes over `tif` and closes it whether the decode succeeds or not, so the two callers must not
// use it afterwards.
bool ImageTif::Decode(TIFF* tif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                      DecodeCancelFunc cancelfunc, void* userdata) {
    bool ok = LoadImage(tif, attr, images, cluts, cancelfunc, userdata);
    if (!ok) kiv_quv_printf("LoadImage() failed in %s\n", "LoadImage");
    TIFFClose(tif);
    return ok;
}

bool ImageTif::LoadImageFromFile(FilePtr fileptr, size_t offset, size_t, ImageAttribute* attr,
                                 ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                                 void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr)
        return Refused("images or image attribute not exist in %s\n", "LoadImageFromFile", 0);
    Image::SetErrorType(0);
    // Checked before the TIFF is opened, so a refusal has no handle to close.
    if (!CheckDecodeArrays(*attr, images, cluts, m_rowbytes)) return false;
    TIFF* tif = SetIOFromFile(fileptr.get(), offset);
    if (!tif) return Refused("SetIOFromFile() failed in %s\n", "LoadImageFromFile", 0);
    return Decode(tif, attr, images, cluts, cancelfunc, userdata);
}

bool ImageTif::LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    // Held for the whole decode, because m_input and the file position behind it are shared by the
    // locked entry points.
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr || !buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0)
        return Refused("images or image attribute not exist in %s\n", "LoadImageFromBuffer", 0);
    Image::SetErrorType(0);
    if (!CheckDecodeArrays(*attr, images, cluts, m_rowbytes)) return false;
    TIFF* tif = SetIOFromBuffer(buffptr.get());
    if (!tif) return Refused("SetIOFromBuffer() failed in %s\n", "LoadImageFromBuffer", 0);
    return Decode(tif, attr, images, cluts, cancelfunc, userdata);
}

// Opens the image for the line interface. The handle stays in m_tifimage after the return, so the
// file must outlive it; StartDecode follows, then GetLine or SkipLine for each line, then
// EndDecode and TermPic.
bool ImageTif::InitPicFromFile(FilePtr fileptr, size_t offset, size_t, ImageAttribute*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    Image::SetErrorType(0);
    // The previous picture is closed before SetIOFromFile overwrites m_input, through which the
    // old handle reads. TermPic takes no lock itself, so it can run with m_mutex held.
    TermPic();
    m_tifimage = SetIOFromFile(fileptr.get(), offset);
    if (!m_tifimage) return Refused("SetIOFromFile() failed in %s\n", "InitPicFromFile", 0);
    return true;
}

// Like InitPicFromFile, keeps the handle open, so the buffer's memory must stay valid until
// TermPic.
bool ImageTif::InitPicFromBuffer(BufferPtr buffptr, ImageAttribute*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    Image::SetErrorType(0);
    TermPic();
    m_tifimage = buffptr ? SetIOFromBuffer(buffptr.get()) : nullptr;
    if (!m_tifimage) return Refused("SetIOFromBuffer failed in %s\n", "InitPicFromBuffer", 0);
    return true;
}

// Also releases the strip raster of a decode that stopped before EndDecode.
bool ImageTif::TermPic() {
    // The raster goes first, then the handle. The pointer is cleared afterwards, so a second call
    // doesn't close the handle twice.
    EndDecode();
    if (m_tifimage) TIFFClose(m_tifimage);
    m_tifimage = nullptr;
    return true;
}

// Prepares strip decoding of the picture opened by InitPicFromFile or InitPicFromBuffer, and
// reports RGBA rows as wide as the sub-rectangle, delivered from the top down.
bool ImageTif::StartDecode(ImageAttribute* attr, ImageArray* images, uint32_t* rowbytes,
                           bool* topdown) {
    const char* name = "StartDecode";
    if (images->GetMax() != 1) return Refused("images array size error in %s\n", name, 0);
    if (!m_tifimage) return false;
    m_imagewidth = uint32_t(attr->GetOriginalExtent().w);
    uint32_t height = uint32_t(attr->GetOriginalExtent().h);
    uint32_t rps = 0;
    if (!TIFFGetField(m_tifimage, TIFFTAG_ROWSPERSTRIP, &rps) || rps == 0) {
        kiv_quv_printf("Image has an undefined TIFFTAG_ROWSPERSTRIP interpretation\n in %s", name);
        return false;
    }
    if (rps >= kSideLimit) {
        kiv_quv_printf("LIMIT: rows per strip (%u) in %s\n", rps, name);
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    // The tag is lowered along with rps because NextLine passes TIFFReadRGBAStrip the first row of
    // a strip, which libtiff checks against its own value.
    if (rps > height) {
        if (!TIFFSetField(m_tifimage, TIFFTAG_ROWSPERSTRIP, height))
            return Refused("TIFFSetField() failed in %s\n", name, 0);
        rps = height;
    }
    m_rowsperstrip = rps;
    // Rounded up: a height of 100 with 32 rows per strip gives 4 strips, and m_partial is then the
    // 4 rows of the last one. A partial count of 0 means that the last strip is full.
    m_numstrips = (height + rps - 1) / rps;
    m_partial = height % rps;
    // A raster from an earlier StartDecode is released, as its size may not fit this picture.
    MemFree(m_allocator, m_buffstrip);
    m_buffstrip = static_cast<uint32_t*>(MemAlloc(m_allocator, size_t(m_imagewidth) * rps * 4));
    if (!m_buffstrip)
        return Refused("allocation error in %s\n", name, KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
    // No lines left and no strips taken makes the first NextLine load strip 0.
    m_linecount = 0;
    m_stripcount = 0;
    ImageRect sub = attr->GetSubRect();
    if (sub.IsEmpty()) return Refused("subimage argument error in %s\n", name, 0);
    *rowbytes = uint32_t(sub.extent.w) * 4;
    *topdown = true;
    // Only the top edge is kept, to tell which strips can be passed over; GetLine gets the
    // horizontal range with each call.
    m_subrect_origin_y = uint32_t(sub.origin.y);
    return true;
}

// Moves to the next line and loads a strip when the current one is used up; false after the last
// line or a failed read. `decode` is true when the caller wants this line's pixels.
bool ImageTif::NextLine(bool decode, const char* name) {
    if (m_linecount == 0) {
        if (m_stripcount >= m_numstrips) return false;
        uint32_t strip = m_stripcount++;
        bool last = m_stripcount == m_numstrips;
        // The shorter count applies to the last strip only, and only if the height isn't a
        // multiple of the strip's rows.
        m_linecount = last && m_partial ? m_partial : m_rowsperstrip;
        // A strip wholly above the sub-rectangle is counted, not decoded.
        bool above = uint64_t(m_rowsperstrip) * (strip + 1) <= m_subrect_origin_y;
        if ((decode || !above) &&
            !TIFFReadRGBAStrip(m_tifimage, strip * m_rowsperstrip, m_buffstrip)) {
            kiv_quv_printf("TIFFReadRGBAStrip() failed in %s\n", name);
            return false;
        }
    }
    // After this the count is also the raster row of the current line: a 32-row strip is read from
    // row 31 down to row 0.
    --m_linecount;
    return true;
}

bool ImageTif::GetLine(unsigned char* outlinebuf, ImageRect* subrect) {
    // A strip is decoded only on entering it, so the lines above the sub-rectangle must be passed
    // with SkipLine, and GetLine used from its first line on.
    if (!m_buffstrip || !NextLine(true, "GetLine")) return false;
    // The strip raster's rows run bottom to top: the next line is the row of the lines left.
    const uint32_t* row = m_buffstrip + size_t(m_linecount) * m_imagewidth;
    // `outlinebuf` must hold extent.w * 4 bytes, the row size that StartDecode reported.
    kiv_quv_memcpy(outlinebuf, row + subrect->origin.x, size_t(subrect->extent.w) * 4);
    return true;
}

bool ImageTif::SkipLine() {
    // Fails before StartDecode or after EndDecode, when there is no raster to decode into.
    return m_buffstrip && NextLine(false, "SkipLine");
}

bool ImageTif::EndDecode() {
    MemFree(m_allocator, m_buffstrip);
    // Cleared so that GetLine and SkipLine refuse from here on and a later TermPic doesn't free
    // the raster again. The TIFF handle stays open, so StartDecode can begin a new pass.
    m_buffstrip = nullptr;
    return true;
}

}  // namespace quv::image
