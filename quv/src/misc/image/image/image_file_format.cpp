// Format detection, the adapter factory and the header readers.
#include "misc/image/image/image_file_format.h"

#include <new>

#include "misc/image/image/image.h"
#include "misc/image/image/image_bmp.h"
#include "misc/image/image/image_dds.h"
#include "misc/image/image/image_gif.h"
#include "misc/image/image/image_gim.h"
#include "misc/image/image/image_gxt.h"
#include "misc/image/image/image_jpg.h"
#include "misc/image/image/image_png.h"
#include "misc/image/image/image_tif.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

// The size is checked before the compare, so a 3-byte buffer tested against a 4-byte magic gives
// false without reading past its end.
bool StartsWith(const BufferPtr& buffer, const void* magic, size_t length) {
    return buffer && buffer->GetAddr() && buffer->GetSize() >= length &&
           kiv_quv_memcmp(buffer->GetAddr(), magic, length) == 0;
}

// Tries the adapters' signature tests in a fixed order and returns the first match. If none
// matches, the unsupported-format error is set; a block that could not be wrapped returns
// ImageFormat_None without setting one here.
ImageFormat DetectFormatOfBlock(const void* addr, size_t size) {
    BufferPtr buffer;
    // Limited before size is narrowed to unsigned; a larger block leaves buffer empty and ends in
    // the failure below.
    if (size <= kMaxBufferSize)
        buffer = UnmanagedBuffer::Create(const_cast<void*>(addr), static_cast<unsigned>(size));
    if (!buffer) {
        kiv_quv_printf("UnmanagedBuffer::Create() failed in %s\n", "DetectFormatInternal");
        return ImageFormat_None;
    }
    if (ImageGim::IsGim(buffer)) return ImageFormat_Gim;
    if (ImagePng::IsPng(buffer)) return ImageFormat_Png;
    if (ImageJpg::IsJpg(buffer)) return ImageFormat_Jpg;
    if (ImageTif::IsTif(buffer)) return ImageFormat_Tif;
    if (ImageGif::IsGif(buffer)) return ImageFormat_Gif;
    if (ImageBmp::IsBmp(buffer)) return ImageFormat_Bmp;
    if (ImageDds::IsDds(buffer)) return ImageFormat_Dds;
    if (ImageGxt::IsGxt(buffer)) return ImageFormat_Gxt;
    Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
    return ImageFormat_None;
}

// Creates the adapter for a format the caller names, but only if the data carries that format's
// signature. The caller owns the result and must delete it.
ImageFileFormat* ImageFileFormat::FindFormat(BufferPtr buffptr, ImageFormat format) {
    ImageFileFormat* adapter = nullptr;
    switch (format) {
        case ImageFormat_Png:
            if (ImagePng::IsPng(buffptr)) adapter = new (std::nothrow) ImagePng();
            break;
        case ImageFormat_Jpg:
            if (ImageJpg::IsJpg(buffptr)) adapter = new (std::nothrow) ImageJpg();
            break;
        case ImageFormat_Bmp:
            if (ImageBmp::IsBmp(buffptr)) adapter = new (std::nothrow) ImageBmp();
            break;
        case ImageFormat_Gif:
            if (ImageGif::IsGif(buffptr)) adapter = new (std::nothrow) ImageGif();
            break;
        case ImageFormat_Tif:
            if (ImageTif::IsTif(buffptr)) adapter = new (std::nothrow) ImageTif();
            break;
        case ImageFormat_Gim:
            if (ImageGim::IsGim(buffptr)) adapter = new (std::nothrow) ImageGim();
            break;
        case ImageFormat_Dds:
            if (ImageDds::IsDds(buffptr)) adapter = new (std::nothrow) ImageDds();
            break;
        case ImageFormat_Gxt:
            if (ImageGxt::IsGxt(buffptr)) adapter = new (std::nothrow) ImageGxt();
            break;
        default:
            kiv_quv_printf("ImageFileFormat is Unknown in %s\n", "FindFormat");
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return nullptr;
    }
    // Reached with null both when the signature does not match and when the allocation fails, so
    // the two share one error type.
    if (!adapter) Image::SetErrorType(KIV_QUV_ERROR_IMAGE_FORMAT_MISMATCH);
    return adapter;
}

namespace {

// Common exit for an adapter that refused the header: deletes it and returns null for the caller
// to pass on.
ImageFileFormat* RejectHeader(ImageFileFormat* adapter) {
    kiv_quv_printf("fileformat->SetAttribute() failed in %s\n", "OpenHeader");
    delete adapter;
    // An error type already recorded is more precise, so the general one just fills the gap.
    if (Image::GetErrorType() == 0) Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
    return nullptr;
}

}  // namespace

// Reads a 16-byte prefix to check the signature, then has the adapter read the header from the
// file itself. On success the caller owns the adapter.
ImageFileFormat* ImageFileFormat::OpenHeader(FilePtr fileptr, size_t offset, size_t size,
                                             ImageFormat format, ImageAttribute* attr,
                                             ImageArray* images, ImageArray* cluts) {
    if (!fileptr) return nullptr;
    // With an offset of zero no seek is made, so the file must already stand at the start of the
    // image.
    if (offset != 0) {
        int64_t r = fileptr->Seek(static_cast<int64_t>(offset), File::SEEK_FROM_START);
        if (r < 0) {
            kiv_quv_printf("fileptr->Seek() failed 0x%x in %s\n", static_cast<unsigned>(r),
                           "OpenHeader");
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_HEADER_SEEK);
            return nullptr;
        }
    }
    unsigned char head[16];
    int32_t got = fileptr->Read(head, sizeof head);
    // The cast keeps the compare signed; otherwise a negative error result would become a huge
    // unsigned number and pass as a complete read.
    if (got < static_cast<int32_t>(sizeof head)) {
        kiv_quv_printf("fileptr->Read() failed 0x%x in %s\n", static_cast<unsigned>(got),
                       "OpenHeader");
        return nullptr;
    }
    BufferPtr prefix = UnmanagedBuffer::Create(head, sizeof head);
    ImageFileFormat* adapter = FindFormat(prefix, format);
    if (!adapter) return nullptr;
    // The prefix read has moved the file position, so the adapter is given the offset again.
    if (!adapter->SetAttribute(fileptr, offset, size, attr, images, cluts))
        return RejectHeader(adapter);
    return adapter;
}

// Same contract for data in memory: the buffer serves both the signature check and the header
// parse, so no prefix is read.
ImageFileFormat* ImageFileFormat::OpenHeader(BufferPtr buffptr, ImageFormat format,
                                             ImageAttribute* attr, ImageArray* images,
                                             ImageArray* cluts) {
    ImageFileFormat* adapter = FindFormat(buffptr, format);
    if (!adapter) return nullptr;
    if (!adapter->SetAttribute(buffptr, attr, images, cluts)) return RejectHeader(adapter);
    return adapter;
}

// Checks the caller's arrays before a decode writes into them: one image of at least height times
// rowbytes and, for palette pictures, one CLUT. With 100 rows of 400 bytes the image must hold
// 40000 bytes; padding after the last row counts too if rowbytes includes it.
bool CheckDecodeArrays(const ImageAttribute& attr, ImageArray* images, ImageArray* cluts,
                       uint64_t rowbytes) {
    if (images->GetMax() != 1) {
        kiv_quv_printf("images array size error in %s\n", "LoadImage");
        return false;
    }
    ImageBuffer* b = images->GetBuffer(0);
    if (!b->buff || b->size < uint64_t(attr.GetExtent().h) * rowbytes) {
        kiv_quv_printf("images buffer error in %s\n", "LoadImage");
        return false;
    }
    // Without a palette the cluts array is not looked at, so it may have any shape.
    if (attr.GetCLUTSize() == 0) return true;
    if (cluts->GetMax() != 1) {
        kiv_quv_printf("cluts array size error in %s\n", "LoadImage");
        return false;
    }
    ImageBuffer* c = cluts->GetBuffer(0);
    // A palette entry takes 4 bytes, so 256 entries need 1024. The ull suffix makes the product
    // 64-bit.
    if (!c->buff || c->size < attr.GetCLUTSize() * 4ull) {
        kiv_quv_printf("cluts buffer error in %s\n", "LoadImage");
        return false;
    }
    return true;
}

// Plain answer for a format without reduced decoding: the stored size, whatever extent was asked
// for, which leaves the scaling to LoadImage_ByOldDecoder. A subrect other than the whole picture
// is refused and answer stays untouched.
bool ImageFileFormat::RequestRes(const ImageExtent& original, const ImageRect& subrect,
                                 const ImageExtent&, ImageExtent* answer) {
    if (!(subrect.origin == ImagePoint{}) || !(subrect.extent == original)) return false;
    *answer = original;
    return true;
}

}  // namespace quv::image
