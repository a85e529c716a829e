// The PNG adapter: mode, palette and transformations from the header, whole decodes and the
// line interface of the streaming strategy.
#include <new>

#include "misc/image/image/image.h"
#include "misc/image/image/image_png.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Reads PNG headers and pixels through ImagePngWrap, either as a whole image or line by line.
// SetAttribute comes first: it chooses the output mode and leaves m_flags, m_rowbytes and
// m_allocator for the later calls. A whole load opens its own short-lived reader, reads the header
// again, converts the palette and applies the stored transformations. The line path keeps one
// reader in m_pngwrap, with InitPic before StartDecode, then GetLine or SkipLine, then EndDecode
// and TermPic.
const unsigned char kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Writes exactly max RGBA entries whatever count is, so dest must hold max * 4 bytes.
bool ConvertPalette(ImagePngWrap* reader, void* dest, const png_color* palette, int count,
                    uint32_t max) {
    if (!dest || !palette) {
        kiv_quv_printf("dest buffer or palette is invalid in %s\n", "ConvertPalette");
        return false;
    }
    auto* out = static_cast<unsigned char*>(dest);
    uint32_t i = 0;
    for (; i < uint32_t(count) && i < max; ++i) {
        out[i * 4 + 0] = palette[i].red;
        out[i * 4 + 1] = palette[i].green;
        out[i * 4 + 2] = palette[i].blue;
        out[i * 4 + 3] = 255;
    }
    // Unused entries become opaque black, so an index beyond the palette reads a defined colour.
    // With 3 colours and a table of 16, entries 3 to 15 are filled here.
    for (; i < max; ++i) {
        out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = 0;
        out[i * 4 + 3] = 255;
    }
    png_bytep alphas = nullptr;
    int n = 0;
    // Transparency may cover just the first entries, so it is laid over the 255 written above and
    // the rest stay opaque.
    if (reader->GetTransparency(&alphas, &n))
        for (int k = 0; k < n && uint32_t(k) < max; ++k) out[k * 4 + 3] = alphas[k];
    return true;
}

}  // namespace

bool ImagePng::IsPng(const BufferPtr& buffer) {
    return StartsWith(buffer, kSignature, 8);
}

// Maps colour type, depth and interlacing to the output mode, the row size and the
// transformations. Gray and true colour become RGBA8888, while palette images stay indexed. The
// cluts array must exist for a palette image.
bool ImagePng::SetAttributeInfo(ImagePngWrap* reader, ImageAttribute* attr, ImageArray* images,
                                ImageArray* cluts) {
    if (!reader->ReadAttributeInfo()) {
        kiv_quv_printf("pngwrap->ReadAttributeInfo() failed in %s\n", "SetAttributeInfo");
        return false;
    }
    ImageExtent e{int32_t(reader->GetWidth()), int32_t(reader->GetHeight())};
    attr->m_extent = e;
    attr->m_clip = ImageRect(e);
    attr->m_format = ImageFormat_Png;
    int32_t depth = reader->GetBitDepth();
    bool interlaced = reader->GetInterlaceType() != PNG_INTERLACE_NONE;
    uint64_t w = uint64_t(e.w);
    // Assigned and not or-ed, so flags from an earlier image do not linger.
    m_flags = depth == 16 ? Flag_Strip16 : 0;
    ImageMode mode = ImageMode_RGBA8888;
    uint32_t clutsize = 0;
    m_rowbytes = 4 * w;
    auto unsupported = [&]() {
        kiv_quv_printf("this type png image not supported in %s\n", "SetAttributeInfo");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    };
    switch (reader->GetColorType()) {
        case PNG_COLOR_TYPE_GRAY:
            // Gray needs both expansion to three channels and a filler for the fourth; 4-bit gray
            // is first widened to 8 bits.
            m_flags |= Flag_GrayToRGB | Flag_Filler | (depth < 8 ? Flag_Gray124To8 : 0);
            break;
        case PNG_COLOR_TYPE_RGB:
            m_flags |= Flag_Filler;
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            // Alpha is already present, so no filler is asked for.
            m_flags |= Flag_GrayToRGB;
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            break;
        case PNG_COLOR_TYPE_PALETTE: {
            int32_t entries = reader->GetNumPalette();
            if (entries <= 0) {
                kiv_quv_printf("pngwrap->GetNumPalette() failed in %s\n", "SetAttributeInfo");
                return false;
            }
            // A palette may not hold more colours than the depth can index: 16 fit a depth of 4,
            // and 17 are refused. The entries therefore fit the table of 16 or 256 chosen below.
            if ((depth != 1 && depth != 2 && depth != 4 && depth != 8) || entries > (1 << depth))
                return unsupported();
            // One-bit and interlaced low-depth images go to index8 instead, with one index per
            // byte.
            bool index4 = (depth == 2 || depth == 4) && !interlaced;
            mode = index4 ? ImageMode_index4 : ImageMode_index8;
            clutsize = index4 ? 16 : 256;
            // Two pixels share a byte and an odd last one takes a byte of its own, so a width of 7
            // gives 4.
            m_rowbytes = index4 ? (w + 1) / 2 : w;
            // Spreads indices of less than 8 bits to whole bytes, to match the row size of w.
            if (depth < 8 && !index4) m_flags |= Flag_Packing;
            break;
        }
        default:
            return unsupported();
    }
    attr->m_mode = mode;
    attr->m_clutsize = clutsize;
    // A table size of 0 marks an image without a palette.
    attr->m_clutmode = clutsize ? ImageMode_RGBA8888 : ImageMode_NONE;
    attr->m_order = ImageOrder_Linear;
    attr->m_xtype = ImageXType_ConstantSize;
    attr->m_ytype = ImageYType_Sequence;
    attr->m_pitchalign = 1;
    attr->m_heightalign = 1;
    // Rows of an interlaced PNG are complete only after the last pass, so these images keep the
    // default decoder, as do indexed ones.
    SetDecoderType(mode == ImageMode_RGBA8888 && !interlaced ? ImageDecoderType_SSDecoder
                                                             : ImageDecoderType_DefaultDecoder);
    images->Init(1, 1);
    if (clutsize) cluts->Init(1, 1);
    return true;
}

bool ImagePng::SetAttribute(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                            ImageArray* images, ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr) {
        kiv_quv_printf("image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    // Kept for the readers that later load or InitPic calls create.
    m_allocator = images->GetAllocator();
    Image::SetErrorType(0);
    ImagePngWrap reader(fileptr, offset, size, m_allocator);
    if (reader.IsError()) {
        kiv_quv_printf("pngwrap object error occured in %s\n", "SetAttribute");
        return false;
    }
    if (!SetAttributeInfo(&reader, attr, images, cluts)) {
        kiv_quv_printf("SetAttributeInfo() error in %s\n", "SetAttribute");
        return false;
    }
    return true;
}

bool ImagePng::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr) {
        kiv_quv_printf("buffer or image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    m_allocator = images->GetAllocator();
    Image::SetErrorType(0);
    ImagePngWrap reader(buffptr, m_allocator);
    if (reader.IsError()) {
        kiv_quv_printf("pngwrap object error occured in %s\n", "SetAttribute");
        return false;
    }
    if (!SetAttributeInfo(&reader, attr, images, cluts)) {
        kiv_quv_printf("SetAttributeInfo() error in %s\n", "SetAttribute");
        return false;
    }
    return true;
}

// Works on a new reader, so the header has to be read again before the palette or pixels can be
// reached.
bool ImagePng::LoadImage(ImagePngWrap* reader, ImageAttribute* attr, ImageArray* images,
                         ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    if (!reader->ReadAttributeInfo()) {
        kiv_quv_printf("pngwrap->ReadAttributeInfo() failed in %s\n", "LoadImage");
        return false;
    }
    if (reader->GetColorType() == PNG_COLOR_TYPE_PALETTE) {
        if (reader->GetNumPalette() <= 0) {
            kiv_quv_printf("pngwrap->GetNumPalette() failed in %s\n", "LoadImage");
            return false;
        }
        ImageBuffer* clut = cluts->GetBuffer(0);
        if (!clut || !clut->buff) {
            kiv_quv_printf("cluts->GetBuffer() error in %s\n", "LoadImage");
            return false;
        }
        if (!reader->GetPalette()) {
            kiv_quv_printf("pngwrap->GetPalette() error in %s\n", "LoadImage");
            return false;
        }
        // Entries the library kept; a longer chunk was refused at the header.
        int kept = reader->GetKeptNumPalette();
        if (!ConvertPalette(reader, clut->buff, reader->GetPalette(), kept, attr->GetCLUTSize())) {
            kiv_quv_printf("ConvertPalette() failed in %s\n", "LoadImage");
            return false;
        }
    }
    // Has to follow the header read and precede the pixel read, and must use the flags that
    // m_rowbytes was derived with.
    reader->ApplyTransformations(m_flags);
    ImageBuffer* b = images->GetBuffer(0);
    if (!reader->LoadImage(b->buff, b->size, attr->GetMemPitch(0), cancelfunc, userdata)) {
        kiv_quv_printf("pngwrap->LoadImage() failed in %s\n", "LoadImage");
        return false;
    }
    return true;
}

bool ImagePng::Decode(ImagePngWrap* reader, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    // A constructor cannot return a failure, so the reader's own error state is tested before
    // first use.
    if (reader->IsError()) {
        kiv_quv_printf("pngwrap object error occured in %s\n", "LoadImage");
        return false;
    }
    if (!LoadImage(reader, attr, images, cluts, cancelfunc, userdata)) {
        kiv_quv_printf("ImagePng::LoadImage() failed in %s\n", "LoadImage");
        return false;
    }
    return true;
}

bool ImagePng::LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                                 ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                                 void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromFile");
        return false;
    }
    Image::SetErrorType(0);
    // Uses the row size stored by SetAttributeInfo, so attributes must have been read from the
    // same image.
    if (!CheckDecodeArrays(*attr, images, cluts, m_rowbytes)) return false;
    ImagePngWrap reader(fileptr, offset, size, m_allocator);
    return Decode(&reader, attr, images, cluts, cancelfunc, userdata);
}

bool ImagePng::LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr || !buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromBuffer");
        return false;
    }
    Image::SetErrorType(0);
    if (!CheckDecodeArrays(*attr, images, cluts, m_rowbytes)) return false;
    ImagePngWrap reader(buffptr, m_allocator);
    return Decode(&reader, attr, images, cluts, cancelfunc, userdata);
}

// Takes ownership of the reader even when it fails: it stays in m_pngwrap until TermPic or the
// next InitPic deletes it.
bool ImagePng::InitPic(ImagePngWrap* reader) {
    Image::SetErrorType(0);
    delete m_pngwrap;
    m_pngwrap = reader;
    // The callers allocate with nothrow, so a null reader means that memory ran out.
    if (!reader || reader->IsError()) {
        kiv_quv_printf("pngwrap object error occured in %s\n", "InitPic");
        return false;
    }
    if (!reader->ReadAttributeInfo()) {
        kiv_quv_printf("pngwrap->ReadAttributeInfo() failed in %s\n", "InitPic");
        return false;
    }
    return true;
}

bool ImagePng::InitPicFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    return InitPic(new (std::nothrow) ImagePngWrap(fileptr, offset, size, m_allocator));
}

bool ImagePng::InitPicFromBuffer(BufferPtr buffptr, ImageAttribute*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    return InitPic(new (std::nothrow) ImagePngWrap(buffptr, m_allocator));
}

// Deleting null does nothing, so it may follow a failed InitPic or be called twice.
bool ImagePng::TermPic() {
    delete m_pngwrap;
    m_pngwrap = nullptr;
    return true;
}

// Relies on InitPic having read the header, since the transformations can be set only between that
// and the first row. The image array is merely checked for holding one element.
bool ImagePng::StartDecode(ImageAttribute* attr, ImageArray* images, uint32_t* rowbytes,
                           bool* topdown) {
    if (images->GetMax() != 1) {
        kiv_quv_printf("images array size error in %s\n", "StartDecode");
        return false;
    }
    if (!m_pngwrap) return false;
    m_pngwrap->ApplyTransformations(m_flags);
    if (!m_pngwrap->StartDecode(attr, rowbytes, topdown)) {
        kiv_quv_printf("pngwrap->StartDecode() failed in %s\n", "StartDecode");
        return false;
    }
    return true;
}

// Fails, with the log line, both when no reader is open and when the reader reports an error;
// GetLine and EndDecode do the same.
bool ImagePng::SkipLine() {
    if (m_pngwrap && m_pngwrap->SkipLine()) return true;
    kiv_quv_printf("pngwrap->SkipLine() failed in %s\n", "SkipLine");
    return false;
}

bool ImagePng::GetLine(unsigned char* outlinebuf, ImageRect* subrect) {
    if (m_pngwrap && m_pngwrap->GetLine(outlinebuf, subrect)) return true;
    kiv_quv_printf("pngwrap->GetLine() failed in %s\n", "GetLine");
    return false;
}

bool ImagePng::EndDecode() {
    if (m_pngwrap && m_pngwrap->EndDecode()) return true;
    kiv_quv_printf("pngwrap->EndDecode() failed in %s\n", "EndDecode");
    return false;
}

}  // namespace quv::image
