// The BMP adapter: attribute from the headers, whole decodes by depth, and the line interface.
#include "misc/image/image/image_bmp.h"

#include <new>

#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Turns BMP data into image attributes, palettes and pixels, using an ImageBmpWrap to read the
// bytes in file order. SetAttribute comes first: it picks the output mode and leaves m_rowbytes
// and m_allocator behind for later calls. After that a caller either decodes everything at once
// through LoadImageFromFile or LoadImageFromBuffer, or pulls rows one by one with an InitPic call,
// StartDecode, GetLine or SkipLine, EndDecode and TermPic. Both paths share the row converters
// below, which write RGBA bytes with alpha fixed at 255. Palette images and packed 16-bit modes go
// through the whole-image path only.
void PutRGBA(unsigned char* out, uint32_t r, uint32_t g, uint32_t b) {
    out[0] = static_cast<unsigned char>(r);
    out[1] = static_cast<unsigned char>(g);
    out[2] = static_cast<unsigned char>(b);
    out[3] = 255;
}

// Each channel is cut out by its mask and widened to 8 bits, so one routine serves any 16- or
// 32-bit layout. A channel whose mask is 0 comes out as 0. With the default 16-bit masks, p =
// 0x7C00 gives 255, 0, 0, 255.
void PutMasked(unsigned char* out, uint32_t p, const BmpBitFieldMasks& m) {
    PutRGBA(out, ExtractChannel(p, m.r_mask, m.r_shift, m.r_nbit, m.r_bitmask),
            ExtractChannel(p, m.g_mask, m.g_shift, m.g_nbit, m.g_bitmask),
            ExtractChannel(p, m.b_mask, m.b_shift, m.b_nbit, m.b_bitmask));
}

// The row pointer addresses column 0 of the stored row, so the rectangle's left edge is applied
// here: origin.x = 10 starts at byte 20. Output starts at out[0] whatever the origin is.
void GetLine16(unsigned char* out, const unsigned char* row, const ImageRect& sub,
               const BmpBitFieldMasks& m) {
    const unsigned char* in = row + ptrdiff_t(sub.origin.x) * 2;
    for (int32_t x = 0; x < sub.extent.w; ++x, in += 2, out += 4)
        PutMasked(out, uint32_t(in[0] | (in[1] << 8)), m);
}

// Stored bytes are blue, green, red, hence the reversed indices. The masks go unnamed because
// 24-bit pixels have none; the parameter is there so that the function fits LineConverter.
void GetLine24(unsigned char* out, const unsigned char* row, const ImageRect& sub,
               const BmpBitFieldMasks&) {
    const unsigned char* in = row + ptrdiff_t(sub.origin.x) * 3;
    for (int32_t x = 0; x < sub.extent.w; ++x, in += 3, out += 4) PutRGBA(out, in[2], in[1], in[0]);
}

// The pixel is assembled byte by byte as little-endian, which needs neither an aligned row nor a
// particular host byte order. The fourth byte reaches the output only if a mask selects it, and
// never as alpha.
void GetLine32(unsigned char* out, const unsigned char* row, const ImageRect& sub,
               const BmpBitFieldMasks& m) {
    const unsigned char* in = row + ptrdiff_t(sub.origin.x) * 4;
    for (int32_t x = 0; x < sub.extent.w; ++x, in += 4, out += 4)
        PutMasked(out,
                  uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) |
                      (uint32_t(in[3]) << 24),
                  m);
}

// 16-bit colour modes keep the file's bits with red and blue exchanged; alpha bits stay 0.
void Row16Swapped(unsigned char* out, const unsigned char* in, int32_t w,
                  const BmpBitFieldMasks& m) {
    // With the 5-5-5 masks, red 0x7C00 moves down by 10 to 0x001F and blue 0x001F moves up by 10
    // to 0x7C00, while green 0x03E0 stays put.
    for (int32_t x = 0; x < w; ++x, in += 2, out += 2) {
        uint32_t p = uint32_t(in[0] | (in[1] << 8));
        // A zero red mask has shift 32, and shifting a 32-bit value by 32 is undefined in C++, so
        // that case is caught first.
        uint32_t red = m.r_shift < 32 ? (p & m.r_mask) >> m.r_shift : 0;
        uint32_t blue = m.r_shift < 32 ? (p & m.b_mask) << m.r_shift : 0;
        uint32_t v = (red | blue | (p & m.g_mask)) & 0xFFFF;
        out[0] = static_cast<unsigned char>(v);
        out[1] = static_cast<unsigned char>(v >> 8);
    }
}

// Expands 1-bit pixels to 4-bit indices, two per output byte with the left pixel in the low
// nibble. The file keeps the leftmost pixel in the highest bit: 0x60 holds pixels 0, 1, 1, 0 and
// yields 0x10, then 0x01.
void Row1(unsigned char* out, const unsigned char* in, int32_t w) {
    for (int32_t x = 0; x < w; x += 2) {
        unsigned lo = (in[x / 8] >> (7 - x % 8)) & 1;
        // For an odd width the last pass takes its high nibble from the unused bit after the final
        // pixel. That bit still lies in the same input byte, because an odd width never ends on a
        // byte boundary.
        unsigned hi = (in[(x + 1) / 8] >> (7 - (x + 1) % 8)) & 1;
        out[x / 2] = static_cast<unsigned char>(lo | (hi << 4));
    }
}

// The file puts the left pixel in the high nibble and the output wants it in the low one, so the
// nibbles trade places: 0x12 becomes 0x21. The byte count rounds up, so a width of 5 handles 3
// bytes.
void Row4(unsigned char* out, const unsigned char* in, int32_t w) {
    for (int32_t i = 0; i < (w + 1) / 2; ++i)
        out[i] = static_cast<unsigned char>((in[i] >> 4) | (in[i] << 4));
}

// Rewrites blue-green-red palette entries as opaque RGBA. The max argument is the CLUT's entry
// count, 16 or 256 as chosen by SetAttributeInfo, and a file palette with more entries than that
// is refused, not cut short.
bool ConvertPalette(void* dest, uint32_t palette_size, const BmpColorPalette* palette,
                    uint32_t max) {
    if (!dest || !palette || max == 0) {
        kiv_quv_printf("dest buffer or palette is invalid in %s\n", "ConvertPalette");
        return false;
    }
    if (palette_size < 4ull * palette->size || palette->size > max) {
        kiv_quv_printf("palette size error in %s\n", "ConvertPalette");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    auto* out = static_cast<unsigned char*>(dest);
    uint32_t i = 0;
    for (; i < palette->size; ++i, out += 4) {
        const RGBQUAD& q = palette->cpalette[i];
        PutRGBA(out, q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // Entries the file does not supply become opaque black, so an index past the stored palette
    // still has a defined colour. A 1-bit image with 2 entries gets 14 of these in its 16-entry
    // CLUT.
    for (; i < max; ++i, out += 4) PutRGBA(out, 0, 0, 0);
    return true;
}

}  // namespace

// This is where the signature is tested. GetFileHeader stores bfType without looking at it, so the
// header reads do not repeat the check.
bool ImageBmp::IsBmp(const BufferPtr& buffer) {
    return StartsWith(buffer, "BM", 2);
}

// The error is recorded twice, once through Image's static setter and once through this object's
// own. Going through this method keeps the two values equal.
void ImageBmp::SetBmpErrorType(int32_t errortype) {
    Image::SetErrorType(errortype);
    SetErrorType(errortype);
}

// The order is fixed: the info header is read from wherever the file header's 14 bytes end. It
// must run once on a fresh reader, since nothing here rewinds it. The name argument only labels
// the log messages.
bool ImageBmp::ReadHeaders(ImageBmpWrap* reader, const char* name) {
    if (!reader->GetFileHeader()) {
        kiv_quv_printf("bmpwrap->GetFileHeader() faild in %s\n", name);
        SetBmpErrorType(reader->GetErrorType());
        return false;
    }
    if (!reader->GetInfoHeader()) {
        kiv_quv_printf("bmpwrap->GetInfoHeader() failed in %s\n", name);
        SetBmpErrorType(reader->GetErrorType());
        return false;
    }
    return true;
}

// Derives the attribute from the headers alone and reads no pixels. m_rowbytes becomes the size of
// a decoded row, not of a stored one: a 24-bit image 3 pixels wide has 12-byte output rows, and
// the load methods later check the arrays against that figure.
bool ImageBmp::SetAttributeInfo(ImageBmpWrap* reader, ImageAttribute* attr, ImageArray* images,
                                ImageArray* cluts) {
    if (!ReadHeaders(reader, "SetAttributeInfo")) return false;
    ImageExtent e{reader->GetWidth(), reader->GetHeight()};
    attr->m_extent = e;
    attr->m_clip = ImageRect(e);
    attr->m_format = ImageFormat_Bmp;
    attr->m_xtype = ImageXType_ConstantSize;
    attr->m_ytype = ImageYType_Sequence;
    attr->m_pitchalign = 1;
    attr->m_heightalign = 1;
    attr->m_order = ImageOrder_Linear;
    attr->m_mode = ImageMode_NONE;
    attr->m_clutmode = ImageMode_NONE;
    attr->m_clutsize = 0;
    uint64_t w = uint64_t(e.w);
    ImageDecoderType type = ImageDecoderType_DefaultDecoder;
    switch (reader->GetBitCount()) {
        // 1-bit images share the 4-bit mode because Row1 widens them while decoding. Two pixels
        // fit a byte, rounded up, so a width of 5 takes 3 bytes.
        case 1:
        case 4:
            attr->m_mode = ImageMode_index4, attr->m_clutsize = 16, m_rowbytes = (w + 1) / 2;
            break;
        case 8:
            attr->m_mode = ImageMode_index8, attr->m_clutsize = 256, m_rowbytes = w;
            break;
        case 16:
            // The masks decide whether the pixels can stay packed in 2 bytes. Field widths that
            // match no packed mode are expanded to 4 bytes per pixel.
            attr->m_mode = reader->GetMaskType16();
            m_rowbytes = attr->m_mode == ImageMode_RGBA8888 ? 4 * w : 2 * w;
            // The decoder type follows the output mode, because StartDecode accepts RGBA8888 only.
            // Packed 16-bit and palette images keep the default decoder.
            if (attr->m_mode == ImageMode_RGBA8888) type = ImageDecoderType_SSDecoder;
            break;
        case 24:
        case 32:
            attr->m_mode = ImageMode_RGBA8888, m_rowbytes = 4 * w;
            type = ImageDecoderType_SSDecoder;
            break;
        default:
            kiv_quv_printf("this type bmp image not supported in %s\n", "SetAttributeInfo");
            SetBmpErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
    }
    SetDecoderType(type);
    images->Init(1, 1);
    // A non-zero m_clutsize is what marks an indexed image here, so the CLUT array is set up only
    // for depths of 8 bits and below.
    if (attr->m_clutsize) {
        cluts->Init(1, 1);
        attr->m_clutmode = ImageMode_RGBA8888;
    }
    return true;
}

bool ImageBmp::SetAttribute(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                            ImageArray* images, ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr) {
        kiv_quv_printf("image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    // The allocator is taken from the image array before the reader is built, and it is kept:
    // later load and InitPic calls on this object allocate with it.
    m_allocator = images->GetAllocator();
    SetBmpErrorType(0);
    ImageBmpWrap reader(fileptr, offset, size, m_allocator);
    if (reader.IsError()) {
        kiv_quv_printf("bmpwrap object error occured in %s\n", "SetAttribute");
        SetBmpErrorType(reader.GetErrorType());
        return false;
    }
    if (!SetAttributeInfo(&reader, attr, images, cluts)) {
        kiv_quv_printf("SetAttributeInfo() error in %s\n", "SetAttribute");
        return false;
    }
    return true;
}

bool ImageBmp::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    // The address and size are tested before the reader exists, since its constructor uses the
    // buffer at once. There is no IsError test afterwards because binding to memory never sets
    // that flag.
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr) {
        kiv_quv_printf("buffer or image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    m_allocator = images->GetAllocator();
    SetBmpErrorType(0);
    ImageBmpWrap reader(buffptr, m_allocator);
    if (!SetAttributeInfo(&reader, attr, images, cluts)) {
        kiv_quv_printf("SetAttributeInfo() error in %s\n", "SetAttribute");
        return false;
    }
    return true;
}

// Common tail of both load methods, run with m_mutex already held by them. A reader whose file
// could not be positioned is turned away here, before any header is read.
bool ImageBmp::DecodeLocked(ImageBmpWrap* reader, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    if (reader->IsError()) {
        kiv_quv_printf("bmpwrap object error occured in %s\n", "LoadImage");
        SetBmpErrorType(reader->GetErrorType());
        return false;
    }
    if (!LoadImage(reader, attr, images, cluts, cancelfunc, userdata)) {
        kiv_quv_printf("ImageBmp::LoadImage() failed in %s\n", "LoadImage");
        return false;
    }
    return true;
}

bool ImageBmp::LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                                 ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                                 void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromFile");
        return false;
    }
    SetBmpErrorType(0);
    // m_rowbytes comes from the earlier SetAttribute call on this object, so that call has to
    // precede a load.
    if (!CheckDecodeArrays(*attr, images, cluts, m_rowbytes)) return false;
    ImageBmpWrap reader(fileptr, offset, size, m_allocator);
    return DecodeLocked(&reader, attr, images, cluts, cancelfunc, userdata);
}

bool ImageBmp::LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr || !buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromBuffer");
        return false;
    }
    SetBmpErrorType(0);
    if (!CheckDecodeArrays(*attr, images, cluts, m_rowbytes)) return false;
    ImageBmpWrap reader(buffptr, m_allocator);
    return DecodeLocked(&reader, attr, images, cluts, cancelfunc, userdata);
}

bool ImageBmp::LoadImage(ImageBmpWrap* reader, ImageAttribute* attr, ImageArray* images,
                         ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    if (!ReadHeaders(reader, "LoadImage")) return false;
    uint16_t bits = reader->GetBitCount();
    uint32_t compression = reader->GetCompression();
    // Both branches leave the reader on the first stored row. GetPalette must run directly after
    // the headers, because the palette is read from the current position and the move to the
    // pixels follows it.
    if (bits <= 8) {
        ImageBuffer* clut = cluts->GetBuffer(0);
        if (!clut || !clut->buff) {
            kiv_quv_printf("cluts->GetBuffer() faild in %s\n", "LoadImage");
            return false;
        }
        BmpColorPalette* palette = reader->GetPalette();
        if (!palette) {
            kiv_quv_printf("bmpwrap->GetPalette() failed in %s\n", "LoadImage");
            SetBmpErrorType(reader->GetErrorType());
            return false;
        }
        if (!ConvertPalette(clut->buff, clut->size, palette, attr->GetCLUTSize())) {
            kiv_quv_printf("ConvertPalette failed in %s\n", "LoadImage");
            SetBmpErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
            return false;
        }
    } else {
        reader->SeekToPixels();
    }
    // Compression 0 is plain pixels and 3 is pixels described by bit masks, which only 16- and
    // 32-bit images may use. SetAttributeInfo looks at the depth alone, so a compressed image with
    // an accepted depth is refused here.
    bool supported = (compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                           bits == 24 || bits == 32)) ||
                     (compression == 3 && (bits == 16 || bits == 32));
    if (!supported) {
        kiv_quv_printf("this type bmp image not supported in %s\n", "LoadImage");
        SetBmpErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    ImageExtent e = attr->GetExtent();
    uint64_t pitch = attr->GetMemPitch(0);
    // The buffer holds a row as stored, including its padding to 4 bytes: a 24-bit row 3 pixels
    // wide needs 12 bytes, not 9.
    uint64_t stored = ImageBmpWrap::StoredRowBytes(reader->GetWidth(), bits);
    auto* row = static_cast<unsigned char*>(MemAlloc(m_allocator, size_t(stored)));
    if (!row) {
        kiv_quv_printf("linebuf alloc failed in %s\n", "LoadImage");
        SetBmpErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        return false;
    }
    auto* base = static_cast<unsigned char*>(images->GetBuffer(0)->buff);
    const BmpBitFieldMasks& masks = reader->GetMask();
    // The line converters take a rectangle, so a full decode passes one that starts at column 0
    // and spans the width. They ignore its height.
    ImageRect whole({0, 0}, {e.w, 1});
    bool ok = true;
    for (int32_t i = 0; i < e.h; ++i) {
        // Cancellation is polled before each row, so rows already written stay in the output. The
        // loop is left with break, not return, so that the row buffer is freed below.
        if (cancelfunc && cancelfunc(userdata)) {
            kiv_quv_printf("decode cancel detected in %s\n", "LoadImage");
            SetBmpErrorType(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
            ok = false;
            break;
        }
        if (!reader->GetLine(row, uint32_t(stored))) {
            kiv_quv_printf("bmpwrap->GetLine() failed in %s\n", "LoadImage");
            SetBmpErrorType(reader->GetErrorType());
            ok = false;
            break;
        }
        // Stored rows run bottom to top unless the header's height was negative. In a bottom-up
        // image of height 4, the first row read goes to y = 3 and the last to y = 0.
        int32_t y = reader->IsTopDown() ? i : e.h - 1 - i;
        // The product is taken in 64 bits so that a large row number times the pitch does not
        // wrap.
        unsigned char* out = base + uint64_t(y) * pitch;
        switch (bits) {
            case 1:
                Row1(out, row, e.w);
                break;
            case 4:
                Row4(out, row, e.w);
                break;
            case 8:
                // Only e.w bytes are copied, which leaves the stored padding out of the image.
                kiv_quv_memcpy(out, row, size_t(e.w));
                break;
            case 16:
                // The mode chosen by SetAttributeInfo decides between expanding to 4 bytes per
                // pixel and keeping 2.
                if (attr->GetMode() == ImageMode_RGBA8888)
                    GetLine16(out, row, whole, masks);
                else
                    Row16Swapped(out, row, e.w, masks);
                break;
            case 24:
                GetLine24(out, row, whole, masks);
                break;
            // Only a depth of 32 gets here, as the supported check has excluded the rest.
            default:
                GetLine32(out, row, whole, masks);
                break;
        }
    }
    MemFree(m_allocator, row);
    return ok;
}

// Takes ownership of the reader and expects m_mutex to be held. On success the reader stands at
// the first stored row, ready for StartDecode and GetLine.
bool ImageBmp::InitPic(ImageBmpWrap* reader) {
    SetBmpErrorType(0);
    // The pointer is stored before any check, so a reader that fails below still belongs to this
    // object and is deleted by TermPic.
    m_bmpwrap = reader;
    if (!reader || reader->IsError()) {
        kiv_quv_printf("bmpwrap object error occured in %s\n", "InitPic");
        // A null reader can only mean that the nothrow new failed, hence the out-of-memory code.
        SetBmpErrorType(reader ? reader->GetErrorType() : KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        return false;
    }
    if (!ReadHeaders(reader, "InitPic")) return false;
    reader->SeekToPixels();
    return true;
}

bool ImageBmp::InitPicFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    // The reader keeps a raw pointer to the file and no share in its ownership, so the file has to
    // stay alive until TermPic.
    return InitPic(new (std::nothrow) ImageBmpWrap(fileptr, offset, size, m_allocator));
}

bool ImageBmp::InitPicFromBuffer(BufferPtr buffptr, ImageAttribute*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    return InitPic(new (std::nothrow) ImageBmpWrap(buffptr, m_allocator));
}

// Also releases the row buffer of a decode that stopped before EndDecode.
bool ImageBmp::TermPic() {
    EndDecode();
    delete m_bmpwrap;
    m_bmpwrap = nullptr;
    return true;
}

// Chooses the row converter once, so GetLine need not look at the depth again. It needs a reader
// from a successful InitPic call, whose headers supply depth, width and masks.
bool ImageBmp::StartDecode(ImageAttribute* attr, ImageArray* images, uint32_t* rowbytes,
                           bool* topdown) {
    if (images->GetMax() != 1) {
        kiv_quv_printf("images array size error in %s\n", "StartDecode");
        return false;
    }
    if (attr->GetMode() != ImageMode_RGBA8888 || !m_bmpwrap) {
        kiv_quv_printf("this type bmp image not supported in %s\n", "StartDecode");
        return false;
    }
    uint16_t bits = m_bmpwrap->GetBitCount();
    uint32_t compression = m_bmpwrap->GetCompression();
    if (bits == 16 && (compression == 0 || compression == 3))
        m_getline = GetLine16;
    else if (bits == 24 && compression == 0)
        m_getline = GetLine24;
    else if (bits == 32 && (compression == 0 || compression == 3))
        m_getline = GetLine32;
    else {
        kiv_quv_printf("this type bmp image not supported in %s\n", "StartDecode");
        SetBmpErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    uint64_t stored = ImageBmpWrap::StoredRowBytes(m_bmpwrap->GetWidth(), bits);
    m_linebuf = static_cast<unsigned char*>(MemAlloc(m_allocator, size_t(stored)));
    if (!m_linebuf) {
        kiv_quv_printf("linebuf alloc failed in %s\n", "StartDecode");
        SetBmpErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        return false;
    }
    m_linesize = uint32_t(stored);
    // The masks are copied so that GetLine can hand them to the converter directly. For 24-bit
    // images they are all zero and GetLine24 ignores them.
    m_masks = m_bmpwrap->GetMask();
    // The output width follows the sub-rectangle, though each read still takes a full stored row.
    // A rectangle 100 columns wide reports 400 bytes per row. Rows are later delivered in stored
    // order, and topdown tells the caller which way that runs.
    ImageRect sub = attr->GetSubRect();
    if (sub.IsEmpty()) {
        kiv_quv_printf("subrect region is empty\n");
        return false;
    }
    *rowbytes = uint32_t(sub.extent.w) * 4;
    *topdown = m_bmpwrap->IsTopDown();
    return true;
}

// Reads the next stored row into m_linebuf for both GetLine and SkipLine. The failure argument is
// used as a printf format and must contain exactly one %s, which receives the method name.
bool ImageBmp::ReadLine(const char* failure) {
    if (!m_linebuf) kiv_quv_printf("line buffer is not exist in %s\n", "GetLine");
    if (!m_linebuf || !m_bmpwrap->GetLine(m_linebuf, m_linesize)) {
        kiv_quv_printf(failure, "GetLine");
        SetBmpErrorType(m_bmpwrap->GetErrorType());
        return false;
    }
    return true;
}

// Passes over a row outside the wanted area by reading it and leaving it unconverted. This keeps
// the reader in step, as rows are reached only in sequence.
bool ImageBmp::SkipLine() {
    return ReadLine("m_bmpwrap->GetLine() failed in %s\n");
}

// The output buffer needs 4 bytes for each column of subrect, and the rectangle's columns must lie
// within the stored row. Its vertical position is not used: the row delivered is simply the next
// one.
bool ImageBmp::GetLine(unsigned char* outlinebuf, ImageRect* subrect) {
    if (!ReadLine("bmpwrap->GetLine() failed in %s\n")) return false;
    m_getline(outlinebuf, m_linebuf, *subrect, m_masks);
    return true;
}

// Clearing the pointer lets TermPic call this again after a normal end without freeing the same
// buffer twice. The reader stays open until TermPic.
bool ImageBmp::EndDecode() {
    MemFree(m_allocator, m_linebuf);
    m_linebuf = nullptr;
    return true;
}

}  // namespace quv::image
