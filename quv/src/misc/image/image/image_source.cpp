// The file, buffer, link and raw-buffer image sources.
#include "misc/image/image/image_source.h"

#include "misc/file/local_file.h"
#include "misc/image/image/image.h"
#include "misc/image/image/image_file_format.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Unmanaged buffers describe at most 32 bits of memory.
BufferPtr Wrap(void* addr, size_t size, const char* class_name) {
    BufferPtr buffer;
    // The size is tested before the cast, which would otherwise cut a larger size down silently.
    // Too large a size and a failed Create both return an empty pointer.
    if (size <= kMaxBufferSize) buffer = UnmanagedBuffer::Create(addr, static_cast<unsigned>(size));
    if (!buffer) kiv_quv_printf("UnmanagedBuffer::Create() failed in %s\n", class_name);
    return buffer;
}

// Dispatch of a file or buffer load by the adapter's decoder type.
bool LoadByDecoderType(ImageFileFormat* format, FilePtr file, size_t offset, size_t size,
                       BufferPtr buffer, ImageAttribute* attr, ImageArray* images,
                       ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata) {
    // The caller fills in either the file with its range or the buffer and leaves the other empty;
    // both are passed on, so one dispatch serves both sources.
    switch (format->GetDecoderType()) {
        case ImageDecoderType_SSDecoder: {
            // Only this decoder type gets its arrays allocated here, and so only this case frees
            // them on failure. The sizes must be set from the attribute before Alloc.
            images->SetSize(*attr);
            if (!images->Alloc() || !cluts->Alloc()) {
                kiv_quv_printf("allocation error in %s\n", "LoadImage");
                // The error is recorded twice, on the adapter for this source's GetErrorType and
                // on Image for callers that ask there.
                format->SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
                Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
                images->Free();
                cluts->Free();
                return false;
            }
            if (format->LoadImage_BySSDecoder(file, offset, size, buffer, attr, images, cluts,
                                              cancelfunc, userdata))
                return true;
            images->Free();
            cluts->Free();
            return false;
        }
        case ImageDecoderType_DefaultDecoder:
            return format->LoadImage_ByDefaultDecoder(file, offset, size, buffer, attr, images,
                                                      cluts, cancelfunc, userdata);
        case ImageDecoderType_OldDecoder:
            return format->LoadImage_ByOldDecoder(file, offset, size, buffer, attr, images, cluts,
                                                  cancelfunc, userdata);
        default:
            kiv_quv_printf("decoder type unknown in %s\n", "LoadImage");
            return false;
    }
}

}  // namespace

// Before GetHeader has found an adapter there is nowhere to keep an error, so this reads as 0 and
// SetErrorType returns false.
int32_t ImageAdapterSource::GetErrorType() const {
    return m_fileformat ? m_fileformat->GetErrorType() : 0;
}

bool ImageAdapterSource::SetErrorType(int32_t errortype) {
    return m_fileformat ? m_fileformat->SetErrorType(errortype) : false;
}

ImageAdapterSource::~ImageAdapterSource() {
    delete m_fileformat;
}

ImageFromFile::ImageFromFile(const char* filename, size_t offset, size_t size)
    : m_offset(static_cast<uint32_t>(offset)), m_size(static_cast<uint32_t>(size)) {
    int32_t error = 0;
    m_file = LocalFile::Open(filename, 1, 0, &error);
    // A failed open is only logged. m_file stays empty and m_is_opened isn't set, so the
    // destructor has nothing to close.
    if (!m_file)
        kiv_quv_printf("LocalFile::Open() failed in %s\n", "ImageFromFile");
    else
        m_is_opened = true;
}

// The file belongs to the caller: m_is_opened is not set here, so the destructor leaves it open.
ImageFromFile::ImageFromFile(FilePtr fileptr, size_t offset, size_t size)
    : m_file(std::move(fileptr)),
      m_offset(static_cast<uint32_t>(offset)),
      m_size(static_cast<uint32_t>(size)) {
    if (!m_file) kiv_quv_printf("LocalFile::Open() failed in %s\n", "ImageFromFile");
}

ImageFromFile::~ImageFromFile() {
    // The adapter goes before the file is closed, as it may have been opened on that file.
    // Clearing the pointer makes the delete in ~ImageAdapterSource harmless.
    delete m_fileformat;
    m_fileformat = nullptr;
    if (m_is_opened && m_file) m_file->Close();
}

bool ImageFromFile::GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                              ImageArray* cluts) {
    // The adapter chosen for the header is kept for LoadImage and deleted with this object. A null
    // result means that no adapter opened the header.
    m_fileformat =
        ImageFileFormat::OpenHeader(m_file, m_offset, m_size, format, attr, images, cluts);
    return m_fileformat != nullptr;
}

bool ImageFromFile::LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool,
                              DecodeCancelFunc cancelfunc, void* userdata) {
    // GetHeader must have succeeded first, since the adapter it stores does the decoding.
    if (!m_fileformat) return false;
    return LoadByDecoderType(m_fileformat, m_file, m_offset, m_size, BufferPtr(), attr, images,
                             cluts, cancelfunc, userdata);
}

// A failed wrap leaves m_buffer empty; class_name serves only to name the source in the log.
ImageMemorySource::ImageMemorySource(void* addr, size_t size, const char* class_name)
    : m_buffer(Wrap(addr, size, class_name)) {}

bool ImageMemorySource::GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                                  ImageArray* cluts) {
    m_fileformat = ImageFileFormat::OpenHeader(m_buffer, format, attr, images, cluts);
    return m_fileformat != nullptr;
}

bool ImageFromBuffer::LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool,
                                DecodeCancelFunc cancelfunc, void* userdata) {
    if (!m_fileformat) return false;
    return LoadByDecoderType(m_fileformat, FilePtr(), 0, 0, m_buffer, attr, images, cluts,
                             cancelfunc, userdata);
}

bool ImageLink::LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool,
                          DecodeCancelFunc, void*) {
    if (!m_fileformat) return false;
    // The sizes are set as for a normal load, but SetLink takes the place of Alloc: the adapter is
    // then asked to link the arrays to m_buffer instead of decoding into memory of their own.
    images->SetSize(*attr);
    cluts->SetCLUTSize(*attr);
    if (!images->SetLink() || !cluts->SetLink()) {
        kiv_quv_printf("images->SetLink() or cluts->SetLink() failed in %s\n", "LoadImage");
        return false;
    }
    // An adapter may refuse to link, as ImagePng does by returning false. The arrays are then
    // released so that no half-made link remains.
    if (!m_fileformat->LinkImageFromBuffer(m_buffer, attr, images, cluts)) {
        kiv_quv_printf("LinkImageFromBuffer() failed in %s\n", "LoadImage");
        images->Free();
        cluts->Free();
        return false;
    }
    return true;
}

namespace {

// Takes a copy, so the caller may release its own memory once the constructor returns. Without an
// allocator the copy comes from MallocBuffer. An empty pointer means the size was too large or the
// allocation failed.
BufferPtr CopyOf(const void* addr, size_t size, memory::HeapAllocator* allocator) {
    BufferPtr buffer;
    if (size <= kMaxBufferSize) {
        buffer = allocator ? HeapAllocBuffer::Allocate(static_cast<unsigned>(size), allocator)
                           : MallocBuffer::Allocate(static_cast<unsigned>(size));
    }
    if (!buffer) {
        kiv_quv_printf("Buffer::Allocate() failed in %s\n", "ImageCreateFromBuffer");
        return buffer;
    }
    kiv_quv_memcpy(buffer->GetAddr(), addr, size);
    return buffer;
}

}  // namespace

ImageCreateFromBuffer::ImageCreateFromBuffer(const void* image_addr, size_t image_size,
                                             const void* clut_addr, size_t clut_size,
                                             memory::HeapAllocator* allocator) {
    // A null address leaves its buffer empty. Init later refuses a missing image, and a missing
    // palette if the mode needs one.
    if (image_addr) m_image_buffer = CopyOf(image_addr, image_size, allocator);
    if (clut_addr) m_clut_buffer = CopyOf(clut_addr, clut_size, allocator);
}

// Raw pixels carry no header to read, so this logs its arguments and fails. Init describes the
// image instead.
bool ImageCreateFromBuffer::GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                                      ImageArray* cluts) {
    kiv_quv_printf("format = %d, attr = 0x%p, images = 0x%p, cluts = 0x%p\n", format,
                   static_cast<void*>(attr), static_cast<void*>(images), static_cast<void*>(cluts));
    return false;
}

// Must succeed before LoadImage, which relies on the m_rowbytes, attribute and array setup made
// here. The attribute is filled in before the checks, so it is already changed when Init returns
// false.
bool ImageCreateFromBuffer::Init(const ImageExtent& extent, ImageMode mode, ImageAttribute* attr,
                                 ImageArray* images, ImageArray* cluts) {
    if (!attr) {
        kiv_quv_printf("image attribute not exist in %s\n", "Init");
        return false;
    }
    attr->m_extent = extent;
    attr->m_clip = ImageRect(extent);
    attr->m_format = ImageFormat_None;
    attr->m_order = ImageOrder_Linear;
    attr->m_xtype = ImageXType_ConstantSize;
    attr->m_ytype = ImageYType_Sequence;
    attr->m_pitchalign = 1;
    attr->m_heightalign = 1;
    attr->m_mode = mode;
    attr->m_clutmode = ImageMode_NONE;
    attr->m_clutsize = 0;
    // Negative sizes count as 0, so that the unsigned products below don't turn into huge numbers.
    // They are refused further down.
    int64_t w = extent.w > 0 ? extent.w : 0;
    uint32_t clutsize = 0;
    uint64_t rowbytes;
    switch (mode) {
        case ImageMode_XBGR0565:
        case ImageMode_ABGR1555:
        case ImageMode_ABGR4444:
            rowbytes = uint64_t(w) * 2;
            break;
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
            rowbytes = uint64_t(w) * 4;
            break;
        case ImageMode_index4:
            // Two pixels share a byte and an odd width rounds up: width 5 gives 3 bytes.
            rowbytes = uint64_t(w + 1) / 2;
            clutsize = 16;
            break;
        case ImageMode_index8:
            rowbytes = uint64_t(w);
            clutsize = 256;
            break;
        default:
            kiv_quv_printf("format unsupported in %s\n", "Init");
            m_errortype = KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT;
            return false;
    }
    // Worked out in 64 bits so that large sizes don't wrap and pass the check. A 640 by 480 image
    // at 4 bytes a pixel needs 2560 * 480 = 1228800 bytes.
    uint64_t needed = rowbytes * uint64_t(extent.h > 0 ? extent.h : 0);
    // The pixels (and a palette the mode needs) must cover the whole image.
    if (extent.w < 1 || extent.h < 1 || !m_image_buffer || m_image_buffer->GetSize() < needed ||
        (clutsize && (!m_clut_buffer || m_clut_buffer->GetSize() < clutsize * 4ull))) {
        kiv_quv_printf("images buffer error in %s\n", "Init");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return false;
    }
    // The cast loses nothing: the height is at least 1, so a row is no larger than the whole
    // image, which was just shown to fit in a buffer of 32-bit size.
    m_rowbytes = static_cast<uint32_t>(rowbytes);
    images->Init(1, 1);
    // The palette fields are set only for index modes and only after the buffers passed. For other
    // modes m_clutsize stays 0, which makes LoadImage skip the palette copy.
    if (clutsize) {
        attr->m_clutsize = clutsize;
        attr->m_clutmode = ImageMode_RGBA8888;
        cluts->Init(1, 1);
    }
    return true;
}

bool ImageCreateFromBuffer::LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                                      bool, DecodeCancelFunc, void*) {
    // Clears the error of an earlier call, so that what is read afterwards belongs to this load.
    m_errortype = 0;
    // The pixels are copied row by row as they are, with no cropping or scaling. The sub-rectangle
    // must therefore be the full original image, and the output extent must equal it.
    if (!(attr->GetSubRect() == ImageRect(attr->GetOriginalExtent()))) {
        kiv_quv_printf("subrect configulation is not supported in %s", "LoadImage");
        return false;
    }
    if (!(attr->GetExtent() == attr->GetSubRect().extent)) {
        kiv_quv_printf("resize configulation is not supported in %s\n", "LoadImage");
        return false;
    }
    images->SetSize(*attr);
    cluts->SetCLUTSize(*attr);
    if (!images->Alloc() || !cluts->Alloc()) {
        kiv_quv_printf("allocation error in %s\n", "LoadImage");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        m_errortype = KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY;
        images->Free();
        cluts->Free();
        return false;
    }
    // Shared exit for failures after allocation: it frees both arrays. The message is used as the
    // format string, so it must contain exactly one %s for the function name.
    auto fail = [&](const char* message) {
        kiv_quv_printf(message, "LoadImage");
        images->Free();
        cluts->Free();
        return false;
    };
    if (!m_image_buffer) return fail("images or image attribute not exist in %s\n");
    if (images->GetMax() != 1) return fail("images array size error in %s\n");
    ImageBuffer* dst = images->GetBuffer(0);
    // The product is 64-bit because m_rowbytes is widened first.
    if (!dst->buff || dst->size < uint64_t(m_rowbytes) * attr->GetExtent().h)
        return fail("images buffer error in %s\n");
    // The rows are packed in the caller's memory; the element's rows are its pitch apart.
    uint64_t pitch = attr->GetMemPitch(0);
    // With 3-byte rows and a pitch of 16, row 2 is read from byte 6 and written at byte 32. The
    // padding after a row isn't written.
    for (int32_t y = 0; y < attr->GetExtent().h; ++y)
        kiv_quv_memcpy(
            static_cast<unsigned char*>(dst->buff) + y * pitch,
            static_cast<const unsigned char*>(m_image_buffer->GetAddr()) + uint64_t(y) * m_rowbytes,
            m_rowbytes);
    if (attr->GetCLUTSize()) {
        if (cluts->GetMax() != 1) return fail("cluts array size error in %s\n");
        ImageBuffer* c = cluts->GetBuffer(0);
        if (!c->buff || c->size < attr->GetCLUTSize() * 4ull)
            return fail("cluts buffer error in %s\n");
        // Entries are 4 bytes, so 16 colours copy 64 bytes and 256 copy 1024. Init has already
        // checked that m_clut_buffer holds that much.
        kiv_quv_memcpy(c->buff, m_clut_buffer->GetAddr(), attr->GetCLUTSize() * 4ull);
    }
    return true;
}

}  // namespace quv::image
