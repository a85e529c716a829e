// The GIF adapter: input callbacks over a framework file or memory, the screen descriptor as
// attribute, and the record walk that decodes the first image.
#include "misc/image/image/image_gif.h"

#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Decodes the first image of a GIF through the GIF library, which pulls its bytes through one of
// two callbacks, from a framework file or from memory. Each SetAttribute or load call opens its
// own handle and closes it before returning. SetAttribute needs only the screen descriptor and
// sets up one pixel and one palette element; a load call checks those arrays, then walks the
// records and draws palette indices. The palette is converted last, because the transparent index
// and a local colour map turn up only during the walk. These calls share one I/O record, so they
// hold the mutex throughout.
int _fread(GifFileType* gif, GifByteType* buffer, int count) {
    auto* io = gif ? static_cast<ImageIOManager*>(gif->UserData) : nullptr;
    if (!io || !io->src || !buffer) {
        kiv_quv_printf("src or data is invalid in %s\n", "_fread");
        return 0;
    }
    // A negative count asks for zero bytes instead of turning into a huge size_t.
    int32_t got = static_cast<File*>(io->src)->Read(buffer, size_t(count > 0 ? count : 0));
    // A negative result is reported as 0 bytes; the library takes any short count as a read error.
    return got > 0 ? got : 0;
}

// Here src is a moving cursor, not the start of the block, and read_ counts the bytes already
// handed out, so size - read_ is what remains.
int _mread(GifFileType* gif, GifByteType* buffer, int count) {
    auto* io = gif ? static_cast<ImageIOManager*>(gif->UserData) : nullptr;
    if (!io || !io->src || !buffer) {
        kiv_quv_printf("src or data is invalid in %s\n", "_mread");
        return 0;
    }
    uint32_t left = io->size - io->read_;
    // With size 10 and read_ 7, a request for 5 bytes yields 3, and the short count tells the
    // library that the data ended.
    uint32_t n = count > 0 && uint32_t(count) < left ? uint32_t(count) : left;
    // The expression above picks everything left when count is zero or negative, so that case is
    // put back to nothing.
    if (count <= 0) n = 0;
    kiv_quv_memcpy(buffer, io->src, n);
    io->src = static_cast<unsigned char*>(io->src) + n;
    io->read_ += n;
    return int(n);
}

// A colour map whose entry count matches its bits per pixel.
bool ValidMap(const ColorMapObject* map) {
    // The range test comes first so that the shift is only done for 1 to 8 bits; 4 bits, for
    // example, demand exactly 16 entries.
    return map->BitsPerPixel >= 1 && map->BitsPerPixel <= 8 &&
           map->ColorCount == (1 << map->BitsPerPixel) && map->Colors;
}

// Writes max RGBA entries, so dest must hold max * 4 bytes however few colours the map has.
bool ConvertPalette(unsigned char* dest, const ColorMapObject* map, int32_t transparent,
                    int32_t max) {
    if (!dest || !map || max == 0) {
        kiv_quv_printf("argument error in %s\n", "ConvertPalette");
        return false;
    }
    int32_t i = 0;
    for (; i < map->ColorCount && i < max; ++i) {
        dest[i * 4 + 0] = map->Colors[i].Red;
        dest[i * 4 + 1] = map->Colors[i].Green;
        dest[i * 4 + 2] = map->Colors[i].Blue;
        dest[i * 4 + 3] = 255;
    }
    // Pixels may carry indices beyond a small map, so the rest becomes opaque black: a 16-colour
    // map with max 256 fills entries 16 to 255 here.
    for (; i < max; ++i) {
        dest[i * 4 + 0] = dest[i * 4 + 1] = dest[i * 4 + 2] = 0;
        dest[i * 4 + 3] = 255;
    }
    // Only alpha is cleared and the colour stays; -1 stands for no transparent entry and fails the
    // range test.
    if (transparent >= 0 && transparent < max) dest[transparent * 4 + 3] = 0;
    return true;
}

// Closing frees the handle together with its colour maps, so whatever is needed from them must be
// copied out before. The File or memory behind the callback is not touched.
void Close(GifFileType* gif) {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
}

}  // namespace

bool ImageGif::IsGif(const BufferPtr& buffer) {
    return StartsWith(buffer, "GIF87a", 6) || StartsWith(buffer, "GIF89a", 6);
}

// The returned handle refers to m_iomanager through UserData, so that record must stay as it is
// until Close. Null means failure, with nothing to close.
GifFileType* ImageGif::SetIOFromFile(File* file, size_t offset) {
    int64_t size = file ? file->GetFileSize() : 0;
    m_iomanager = ImageIOManager{file, size > 0 ? uint32_t(size) : 0, 0};
    m_read_procedure = _fread;
    // Positioning has to come before DGifOpen, which reads the signature and the screen descriptor
    // at once. The null test stands first because the seeks go through file.
    if (!file || file->Seek(0, File::SEEK_FROM_START) < 0 ||
        (offset != 0 && file->Seek(int64_t(offset), File::SEEK_FROM_START) < 0)) {
        kiv_quv_printf("seek error in %s\n", "SetIOFromFile");
        return nullptr;
    }
    int error = 0;
    GifFileType* gif = DGifOpen(&m_iomanager, m_read_procedure, &error);
    if (!gif) kiv_quv_printf("Could not open incoming GIF image in %s\n", "SetIOFromFile");
    return gif;
}

GifFileType* ImageGif::SetIOFromBuffer(const Buffer* buffer) {
    // The cast only fits the record's pointer type; _mread copies out of this memory and does not
    // write to it.
    m_iomanager =
        ImageIOManager{const_cast<void*>(buffer->GetAddr()), uint32_t(buffer->GetSize()), 0};
    m_read_procedure = _mread;
    int error = 0;
    GifFileType* gif = DGifOpen(&m_iomanager, m_read_procedure, &error);
    if (!gif)
        kiv_quv_printf("Could not open incoming GIF image by DGifOpen in %s\n", "SetIOFromBuffer");
    return gif;
}

bool ImageGif::SetAttributeInfo(GifFileType* gif, ImageAttribute* attr, ImageArray* images,
                                ImageArray* cluts) {
    // A missing global map is accepted, since the image may bring its own; one that is present
    // must be well formed.
    if (gif->SColorMap && !ValidMap(gif->SColorMap)) {
        kiv_quv_printf("format unsupported in %s\n", "SetAttributeInfo");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    ImageExtent e{gif->SWidth, gif->SHeight};
    attr->m_extent = e;
    attr->m_clip = ImageRect(e);
    attr->m_format = ImageFormat_Gif;
    attr->m_mode = ImageMode_index8;
    attr->m_clutmode = ImageMode_RGBA8888;
    // The size is fixed at 256 whatever the file's map holds, so any 8-bit index has an entry;
    // ConvertPalette pads the difference.
    attr->m_clutsize = 256;
    attr->m_order = ImageOrder_Linear;
    attr->m_xtype = ImageXType_ConstantSize;
    attr->m_ytype = ImageYType_Sequence;
    attr->m_pitchalign = 1;
    attr->m_heightalign = 1;
    SetDecoderType(ImageDecoderType_DefaultDecoder);
    // One element each, even for an animation, because the decode stops after the first image.
    images->Init(1, 1);
    cluts->Init(1, 1);
    return true;
}

bool ImageGif::SetAttribute(FilePtr fileptr, size_t offset, size_t, ImageAttribute* attr,
                            ImageArray* images, ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr) {
        kiv_quv_printf("image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    // Cleared before the library is opened, so that a code left by an earlier call is not taken
    // for this one's.
    Image::SetErrorType(0);
    GifFileType* gif = SetIOFromFile(fileptr.get(), offset);
    if (!gif) {
        kiv_quv_printf("SetIOFromFile() failed in %s\n", "SetAttribute");
        return false;
    }
    bool ok = SetAttributeInfo(gif, attr, images, cluts);
    if (!ok) kiv_quv_printf("SetAttributeInfo() failed in %s\n", "SetAttribute");
    // Runs on success and failure alike; the attribute already holds copies of the screen values,
    // so nothing refers to the handle afterwards.
    Close(gif);
    return ok;
}

bool ImageGif::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr) {
        kiv_quv_printf("buffer or image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    Image::SetErrorType(0);
    GifFileType* gif = SetIOFromBuffer(buffptr.get());
    if (!gif) {
        kiv_quv_printf("SetIOFromBuffer() failed in %s\n", "SetAttribute");
        return false;
    }
    bool ok = SetAttributeInfo(gif, attr, images, cluts);
    if (!ok) kiv_quv_printf("SetAttributeInfo() failed in %s\n", "SetAttribute");
    Close(gif);
    return ok;
}

// Expects a freshly opened handle and leaves indices in dest. The caller sets *transparent
// beforehand, as it is written only when an extension names an index.
bool ImageGif::GetImage(GifFileType* gif, ImageBuffer* dest, ImageAttribute* attr,
                        int32_t* transparent, DecodeCancelFunc cancelfunc, void* userdata) {
    if (!gif || !dest || !dest->buff || !attr) {
        kiv_quv_printf("argument error in %s\n", "GetImage");
        return false;
    }
    uint64_t pitch = attr->GetMemPitch(0);
    ImageExtent e = attr->GetExtent();
    auto* base = static_cast<unsigned char*>(dest->buff);
    // The image may cover just part of the screen, so the whole picture starts as the background
    // index. Only the width is filled in each row; padding up to the pitch is left alone.
    for (int32_t y = 0; y < e.h; ++y)
        kiv_quv_memset(base + y * pitch, gif->SBackGroundColor, size_t(e.w));
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            kiv_quv_printf("DGifGetRecodeType() failed in %s\n", "GetImage");
            return false;
        }
        // A file that ends without any image still succeeds here, as a picture of background only.
        if (type == TERMINATE_RECORD_TYPE) return true;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                kiv_quv_printf("DGifGetExtention() failed in %s\n", "GetImage");
                return false;
            }
            if (code == GRAPHICS_EXT_FUNC_CODE) {
                // The first byte is the block's length, and a graphics control block carries four
                // bytes of data. Bit 0 of the flags then tells whether the last of them is a
                // transparent index.
                if (!block || block[0] != 4) return false;
                if (block[1] & 1) *transparent = block[4];
            }
            // The remaining sub-blocks must be drained until null, or the next record type would
            // be read from the middle of extension data.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    kiv_quv_printf("DGifGetExtensionNext() failed in %s\n", "GetImage");
                    return false;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        // This also reads the image's local colour map, if it has one, which LoadImage prefers
        // later.
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            kiv_quv_printf("DGifGetImageDesc() failed in %s\n", "GetImage");
            return false;
        }
        const GifImageDesc& d = gif->Image;
        // Within the screen and within the element, in 64 bits.
        if (d.Left < 0 || d.Top < 0 || d.Width < 0 || d.Height < 0 ||
            int64_t(d.Left) + d.Width > gif->SWidth || int64_t(d.Top) + d.Height > gif->SHeight ||
            int64_t(d.Left) + d.Width > e.w || int64_t(d.Top) + d.Height > e.h) {
            kiv_quv_printf("screen size or image size invalid in %s\n", "GetImage");
            return false;
        }
        // Interlaced rows arrive in four passes. For a height of 10 they are 0 and 8, then 4, then
        // 2 and 6, then 1, 3, 5, 7 and 9.
        int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
            for (int r = start; r < d.Height; r += step) {
                // Polled before each row, so a cancelled decode leaves dest partly drawn.
                if (cancelfunc && cancelfunc(userdata)) {
                    kiv_quv_printf("decode cancel detected in %s\n", "GetImage");
                    Image::SetErrorType(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
                    return false;
                }
                // With Top 10, Left 5 and r 8, the row goes to 18 * pitch + 5. The bounds test
                // above keeps this write inside the element.
                if (DGifGetLine(gif, base + uint64_t(d.Top + r) * pitch + d.Left, d.Width) ==
                    GIF_ERROR) {
                    kiv_quv_printf("DGifGetLine() failed in %s\n", "GetImage");
                    return false;
                }
            }
        }
        return true;
    }
}

bool ImageGif::LoadImage(GifFileType* gif, ImageAttribute* attr, ImageArray* images,
                         ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    if (cluts->GetMax() == 0) {
        kiv_quv_printf("image has no cluts in %s\n", "LoadImage");
        return false;
    }
    ImageBuffer* clut = cluts->GetBuffer(0);
    if (!clut->buff) {
        kiv_quv_printf("cluts->GetBuffer() faild in %s\n", "LoadImage");
        return false;
    }
    int32_t transparent = -1;
    // Must run before a map is chosen, since the walk is what fills gif->Image.ColorMap and the
    // transparent index. The pixels are therefore already written if a palette step below fails.
    if (!GetImage(gif, images->GetBuffer(0), attr, &transparent, cancelfunc, userdata)) {
        kiv_quv_printf("GetImage() failed in %s\n", "LoadImage");
        return false;
    }
    // A local map replaces the global one entirely; the two are not merged.
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (!map) {
        kiv_quv_printf("colormap error in %s\n", "LoadImage");
        return false;
    }
    if (!ValidMap(map)) {
        kiv_quv_printf("format unsupported in %s\n", "LoadImage");
        return false;
    }
    if (!ConvertPalette(static_cast<unsigned char*>(clut->buff), map, transparent,
                        int32_t(attr->GetCLUTSize()))) {
        kiv_quv_printf("ConvertPalette failed in %s\n", "LoadImage");
        return false;
    }
    return true;
}

// Takes over the handle and closes it on both outcomes, so callers must not use gif afterwards.
bool ImageGif::Decode(GifFileType* gif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                      DecodeCancelFunc cancelfunc, void* userdata) {
    bool ok = LoadImage(gif, attr, images, cluts, cancelfunc, userdata);
    if (!ok) kiv_quv_printf("LoadImage() failed in %s\n", "LoadImage");
    Close(gif);
    return ok;
}

bool ImageGif::LoadImageFromFile(FilePtr fileptr, size_t offset, size_t, ImageAttribute* attr,
                                 ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                                 void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr || !images) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromFile");
        return false;
    }
    Image::SetErrorType(0);
    // An index8 row needs one byte per pixel, hence the width as row size. Checking before the
    // open means that this return has no handle to release.
    if (!CheckDecodeArrays(*attr, images, cluts, uint64_t(attr->GetExtent().w))) return false;
    GifFileType* gif = SetIOFromFile(fileptr.get(), offset);
    if (!gif) {
        kiv_quv_printf("SetIOFromFile() failed in %s\n", "LoadImageFromFile");
        return false;
    }
    return Decode(gif, attr, images, cluts, cancelfunc, userdata);
}

bool ImageGif::LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr || !images || !buffptr || !buffptr->GetAddr()) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromBuffer");
        return false;
    }
    Image::SetErrorType(0);
    // As in the file path, the arrays must already match the attribute, and a mismatch returns
    // before any handle exists.
    if (!CheckDecodeArrays(*attr, images, cluts, uint64_t(attr->GetExtent().w))) return false;
    GifFileType* gif = SetIOFromBuffer(buffptr.get());
    if (!gif) {
        kiv_quv_printf("SetIOFromBuffer() failed in %s\n", "LoadImageFromBuffer");
        return false;
    }
    return Decode(gif, attr, images, cluts, cancelfunc, userdata);
}

}  // namespace quv::image
