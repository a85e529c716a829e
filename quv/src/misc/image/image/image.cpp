// The image object: openers, format detection, decode settings, loading and the operations
// that make new images from this one.
#include "misc/image/image/image.h"

#include <new>

#include "misc/file/local_file.h"
#include "misc/image/filter/image_operation.h"
#include "misc/image/image/image_file_format.h"
#include "misc/image/image/image_source.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image {

std::atomic<int32_t> Image::s_errortype{0};

namespace {

constexpr uint32_t maxbufsize = 16;

bool IsDecodedFormat(ImageFormat f) {
    return f >= ImageFormat_Png && f <= ImageFormat_Bmp;
}
bool IsLinkedFormat(ImageFormat f) {
    return f >= ImageFormat_Gim && f <= ImageFormat_Gxt;
}

// Reads the 16 detection bytes at `offset` of an open file; None on failure.
ImageFormat DetectFromFile(File* file, size_t offset) {
    if (offset != 0 && file->Seek(static_cast<int64_t>(offset), File::SEEK_FROM_START) < 0) {
        kiv_quv_printf("fileptr->Seek() error in %s\n", "DetectFormat");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_SEEK);
        return ImageFormat_None;
    }
    unsigned char head[maxbufsize];
    int32_t got = file->Read(head, maxbufsize);
    if (got < static_cast<int32_t>(maxbufsize)) {
        kiv_quv_printf("fileptr->Read() error in %s\n", "DetectFormat");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_READ);
        return ImageFormat_None;
    }
    return Image::DetectFormatInternal(head, maxbufsize);
}

}  // namespace

Image::Image(memory::HeapAllocator* allocator) : m_images(allocator), m_cluts(allocator) {}

Image::~Image() {
    delete m_imagesrc;
    m_images.Reset();
    m_cluts.Reset();
    if (m_openext_mem_addr) MemFree(m_openext_mem_allocator, m_openext_mem_addr);
}

ImagePtr Image::Open(const char* path, memory::HeapAllocator* allocator, ImageFormat format,
                     size_t offset, size_t size) {
    if (format == ImageFormat_None) format = DetectFormat(path, offset, size);
    if (format < ImageFormat_Png || format > ImageFormat_Gxt) {
        kiv_quv_printf("unknown image format.\n");
        return ImagePtr();
    }
    if (IsLinkedFormat(format)) {
        int32_t error = 0;
        FilePtr file = LocalFile::Open(path, 1, 0, &error);
        if (!file) {
            kiv_quv_printf("LocalFile::Open() failed in %s\n", "Open");
            return ImagePtr();
        }
        return OpenLinkedFromFile(file, allocator, format, offset, size);
    }
    auto* source = new (std::nothrow) ImageFromFile(path, offset, size);
    if (!source || !source->HasFile()) {
        kiv_quv_printf("create ImageFromFile object failed in %s\n", "Open");
        delete source;
        return ImagePtr();
    }
    return OpenInternal(source, allocator, format);
}

ImagePtr Image::Open(FilePtr fileptr, memory::HeapAllocator* allocator, ImageFormat format,
                     size_t offset, size_t size) {
    if (format == ImageFormat_None) format = DetectFormat(fileptr, offset, size);
    if (format < ImageFormat_Png || format > ImageFormat_Gxt) {
        kiv_quv_printf("unknown image format.\n");
        return ImagePtr();
    }
    if (IsLinkedFormat(format)) return OpenLinkedFromFile(fileptr, allocator, format, offset, size);
    auto* source = new (std::nothrow) ImageFromFile(fileptr, offset, size);
    if (!source || !source->HasFile()) {
        kiv_quv_printf("create ImageFromFile object failed in %s\n", "Open");
        delete source;
        return ImagePtr();
    }
    return OpenInternal(source, allocator, format);
}

ImagePtr Image::OpenLinkedFromFile(FilePtr fileptr, memory::HeapAllocator* allocator,
                                   ImageFormat format, size_t offset, size_t size) {
    void* addr = nullptr;
    size_t length = 0;
    bool read = fileptr && OpenExt(fileptr, allocator, offset, size, &addr, &length);
    // Kept: the file is closed here, also when it was the caller's.
    if (fileptr) fileptr->Close();
    if (!read) {
        kiv_quv_printf("Image::OpenExt() failed in %s\n", "Open");
        return ImagePtr();
    }
    ImagePtr image = OpenLinked(addr, length, allocator, format);
    if (!image) {
        MemFree(allocator, addr);
        return ImagePtr();
    }
    image->SetOpenExtParam(addr, length, allocator);
    return image;
}

ImagePtr Image::Open(void* addr, size_t size, memory::HeapAllocator* allocator,
                     ImageFormat format) {
    if (format == ImageFormat_None) {
        if (!addr)
            kiv_quv_printf("argument addr is invalid in %s\n", "DetectFormat");
        else
            format = DetectFormatInternal(addr, size);
    }
    if (format < ImageFormat_Png || format > ImageFormat_Gxt) {
        kiv_quv_printf("unknown image format.\n");
        return ImagePtr();
    }
    if (IsLinkedFormat(format)) return OpenLinked(addr, size, allocator, format);
    auto* source = new (std::nothrow) ImageFromBuffer(addr, size);
    if (!source || !source->HasBuffer()) {
        kiv_quv_printf("ImageFromBuffer() failed in %s\n", "Open");
        delete source;
        return ImagePtr();
    }
    return OpenInternal(source, allocator, format);
}

ImagePtr Image::Open(BufferPtr buffptr, memory::HeapAllocator* allocator, ImageFormat format) {
    if (!buffptr) return Open(nullptr, 0, allocator, format);
    return Open(buffptr->GetAddr(), buffptr->GetSize(), allocator, format);
}

ImagePtr Image::OpenLinked(void* addr, size_t size, memory::HeapAllocator* allocator,
                           ImageFormat format) {
    static const char* const kOpeners[] = {"OpenGim", "OpenDds", "OpenGxt"};
    static const char* const kSources[] = {"ImageLinkGim", "ImageLinkDds", "ImageLinkGxt"};
    int which = format - ImageFormat_Gim;
    if (!addr) {
        kiv_quv_printf("argument addr is invalid in %s\n", kOpeners[which]);
        kiv_quv_printf("format invalid in %s\n", kOpeners[which]);
        return ImagePtr();
    }
    if (DetectFormatInternal(addr, size) != format) {
        kiv_quv_printf("format invalid in %s\n", kOpeners[which]);
        return ImagePtr();
    }
    auto* source = new (std::nothrow) ImageLink(addr, size, kSources[which]);
    if (!source || !source->HasBuffer()) {
        kiv_quv_printf("create %s() failed in %s\n", kSources[which], kOpeners[which]);
        delete source;
        return ImagePtr();
    }
    return OpenInternal(source, allocator, format);
}

ImagePtr Image::OpenGim(void* addr, size_t size, memory::HeapAllocator* allocator) {
    return OpenLinked(addr, size, allocator, ImageFormat_Gim);
}
ImagePtr Image::OpenGim(BufferPtr b, memory::HeapAllocator* allocator) {
    return OpenGim(b ? b->GetAddr() : nullptr, b ? b->GetSize() : 0, allocator);
}
ImagePtr Image::OpenDds(void* addr, size_t size, memory::HeapAllocator* allocator) {
    return OpenLinked(addr, size, allocator, ImageFormat_Dds);
}
ImagePtr Image::OpenDds(BufferPtr b, memory::HeapAllocator* allocator) {
    return OpenDds(b ? b->GetAddr() : nullptr, b ? b->GetSize() : 0, allocator);
}
ImagePtr Image::OpenGxt(void* addr, size_t size, memory::HeapAllocator* allocator) {
    return OpenLinked(addr, size, allocator, ImageFormat_Gxt);
}
ImagePtr Image::OpenGxt(BufferPtr b, memory::HeapAllocator* allocator) {
    return OpenGxt(b ? b->GetAddr() : nullptr, b ? b->GetSize() : 0, allocator);
}

ImagePtr Image::OpenInternal(ImageSource* source, memory::HeapAllocator* allocator,
                             ImageFormat format) {
    auto* image = new (std::nothrow) Image(allocator);
    if (!image) {
        delete source;
        return ImagePtr();
    }
    image->m_imagesrc = source;
    if (!source->GetHeader(format, &image->m_imageattr, &image->m_images, &image->m_cluts)) {
        kiv_quv_printf("src->GetHeader() failed in %s\n", "OpenInternal");
        delete image;
        return ImagePtr();
    }
    ImageAttribute& a = image->m_imageattr;
    a.m_originalextent = a.m_extent;
    a.m_clip = ImageRect(a.m_extent);
    a.m_subrect = ImageRect(a.m_extent);
    return ImagePtr(image);
}

ImagePtr Image::CreateFromBuffer(void* image_addr, size_t image_size, void* clut_addr,
                                 size_t clut_size, const ImageExtent& extent, ImageMode mode,
                                 memory::HeapAllocator* allocator) {
    auto* source = new (std::nothrow)
        ImageCreateFromBuffer(image_addr, image_size, clut_addr, clut_size, allocator);
    if (!source || (!source->HasImageBuffer() && !source->HasClutBuffer())) {
        kiv_quv_printf("create ImageCreateFromBuffer object failed in %s\n", "CreateFromBuffer");
        delete source;
        return ImagePtr();
    }
    return CreateInternal(source, extent, mode, allocator);
}

ImagePtr Image::CreateFromBuffer(BufferPtr image, BufferPtr clut, const ImageExtent& extent,
                                 ImageMode mode, memory::HeapAllocator* allocator) {
    return CreateFromBuffer(image ? image->GetAddr() : nullptr, image ? image->GetSize() : 0,
                            clut ? clut->GetAddr() : nullptr, clut ? clut->GetSize() : 0, extent,
                            mode, allocator);
}

ImagePtr Image::CreateInternal(ImageSource* source, const ImageExtent& extent, ImageMode mode,
                               memory::HeapAllocator* allocator) {
    auto* raw = static_cast<ImageCreateFromBuffer*>(source);
    auto* image = new (std::nothrow) Image(allocator);
    if (!image) {
        delete source;
        return ImagePtr();
    }
    image->m_imagesrc = source;
    if (!raw->Init(extent, mode, &image->m_imageattr, &image->m_images, &image->m_cluts)) {
        kiv_quv_printf("_src->Init() failed in %s\n", "CreateInternal");
        delete image;
        return ImagePtr();
    }
    ImageAttribute& a = image->m_imageattr;
    a.m_originalextent = extent;
    a.m_clip = ImageRect(extent);
    a.m_subrect = ImageRect(extent);
    return ImagePtr(image);
}

ImagePtr Image::OperationInternal(const Image* parent, ImageOperation* operation,
                                  const char* failure, const char* name) {
    if (!operation) {
        kiv_quv_printf(failure, name);
        return ImagePtr();
    }
    auto* image = new (std::nothrow) Image(parent->m_images.GetAllocator());
    if (!image) {
        delete operation;
        kiv_quv_printf(failure, name);
        return ImagePtr();
    }
    image->m_imagesrc = operation;
    // The operation reads the parent's pixels, which it loads on demand.
    if (!operation->Init(const_cast<Image*>(parent), &image->m_imageattr, &image->m_images,
                         &image->m_cluts)) {
        kiv_quv_printf("src->Init() failed in %s\n", "OperationInternal");
        delete image;
        return ImagePtr();
    }
    return ImagePtr(image);
}

ImagePtr Image::Copy() const {
    return OperationInternal(this, new (std::nothrow) ImageCopy(),
                             "create ImageCopy object failed in %s\n", "Copy");
}

ImagePtr Image::Resize(const ImageExtent& extent, ImageResizeType type) const {
    return OperationInternal(this,
                             new (std::nothrow) ImageResize(extent, type, m_images.GetAllocator()),
                             "create ImageResize object failed in %s\n", "Resize");
}

ImagePtr Image::ConvertMode(ImageMode mode) const {
    if (mode != ImageMode_ABGR8888 && mode != ImageMode_RGBA8888) {
        kiv_quv_printf("create ImageConvert object failed in %s\n", "ConvertMode");
        return ImagePtr();
    }
    return OperationInternal(this, new (std::nothrow) ImageConvertMode32(),
                             "create ImageConvert object failed in %s\n", "ConvertMode");
}

ImagePtr Image::CopyWithEdge(uint32_t extlines) const {
    ImageOperation* op =
        extlines ? static_cast<ImageOperation*>(new (std::nothrow) ImageCopyWithEdge(extlines))
                 : new (std::nothrow) ImageCopy();
    return OperationInternal(
        this, op, "create ImageCopy or ImageCopyWithEdge object failed in %s\n", "CopyWithEdge");
}

ImagePtr Image::FadeWithEdge() const {
    return OperationInternal(this, new (std::nothrow) ImageFadeWithEdge(),
                             "create ImageFadeWithEdge object failed in %s\n", "FadeWithEdge");
}

ImagePtr Image::Rotate(ImageRotateType type) const {
    ImageOperation* op = type == ImageRotateType_None
                             ? static_cast<ImageOperation*>(new (std::nothrow) ImageCopy())
                             : new (std::nothrow) ImageRotate(type);
    return OperationInternal(this, op, "create ImageCopy or ImageRotate object failed in %s\n",
                             "Rotate");
}

ImagePtr Image::Flip(ImageFlipType type) const {
    ImageOperation* op = type == ImageFlipType_None
                             ? static_cast<ImageOperation*>(new (std::nothrow) ImageCopy())
                             : new (std::nothrow) ImageFlip(type);
    return OperationInternal(this, op, "create ImageCopy or ImageFlip object failed in %s\n",
                             "Flip");
}

ImagePtr Image::Blur(float sigma) const {
    return OperationInternal(this, new (std::nothrow) ImageBlur(sigma, m_images.GetAllocator()),
                             "create ImageBlur object failed in %s\n", "Blur");
}

ImagePtr Image::Sharpen(float amount, int32_t threshold) const {
    return OperationInternal(
        this, new (std::nothrow) ImageSharpen(amount, threshold, m_images.GetAllocator()),
        "create ImageSharpen object failed in %s\n", "Sharpen");
}

ImagePtr Image::Transparentize(float alpha) const {
    return OperationInternal(this, new (std::nothrow) ImageTransparentize(alpha),
                             "create ImageTransparentize object failed in %s\n", "Transparentize");
}

ImageFormat Image::DetectFormat(const char* path, size_t offset, size_t) {
    int32_t error = 0;
    FilePtr file = LocalFile::Open(path, 1, 0, &error);
    if (!file) {
        kiv_quv_printf("LocalFile::Open() failed in %s\n", "DetectFormat");
        return ImageFormat_None;
    }
    ImageFormat format = DetectFromFile(file.get(), offset);
    file->Close();
    return format;
}

ImageFormat Image::DetectFormat(FilePtr fileptr, size_t offset, size_t) {
    if (!fileptr) return ImageFormat_None;
    ImageFormat format = DetectFromFile(fileptr.get(), offset);
    fileptr->Seek(0, File::SEEK_FROM_START);
    return format;
}

ImageFormat Image::DetectFormat(void* addr, size_t size) {
    if (!addr) {
        kiv_quv_printf("argument addr is invalid in %s\n", "DetectFormat");
        return ImageFormat_None;
    }
    return DetectFormatInternal(addr, size);
}

ImageFormat Image::DetectFormat(BufferPtr buffptr) {
    return DetectFormat(buffptr ? buffptr->GetAddr() : nullptr, buffptr ? buffptr->GetSize() : 0);
}

ImageFormat Image::DetectFormatInternal(const void* addr, size_t size) {
    return DetectFormatOfBlock(addr, size);
}

bool Image::OpenExt(FilePtr fileptr, memory::HeapAllocator* allocator, size_t offset, size_t size,
                    void** image_addr, size_t* image_size) {
    int64_t length = static_cast<int64_t>(size);
    if (offset == 0) {
        length = fileptr->GetFileSize();
    } else if (fileptr->Seek(static_cast<int64_t>(offset), File::SEEK_FROM_START) < 0) {
        kiv_quv_printf("fileptr->Seek() error in %s\n", "OpenExt");
        SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_SEEK);
        return false;
    }
    void* mem = length > 0 ? MemAlloc(allocator, static_cast<size_t>(length)) : nullptr;
    if (!mem) {
        kiv_quv_printf("memory allocation failed in %s\n", "OpenExt");
        fileptr->Seek(0, File::SEEK_FROM_START);
        return false;
    }
    int32_t got = fileptr->Read(mem, static_cast<size_t>(length));
    *image_size = got > 0 ? static_cast<size_t>(got) : 0;
    if (got < length) {
        MemFree(allocator, mem);
        *image_addr = nullptr;
        fileptr->Seek(0, File::SEEK_FROM_START);
        kiv_quv_printf("fileptr->Read() error in %s\n", "OpenExt");
        SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_READ);
        return false;
    }
    fileptr->Seek(0, File::SEEK_FROM_START);
    *image_addr = mem;
    return true;
}

bool Image::SaveAsPng(const char*, const void*, const ImageExtent&, uint32_t, ImageMode,
                      memory::HeapAllocator*) {
    return false;
}

bool Image::Load(bool delete_flag) {
    if (m_imageattr.m_clip.IsEmpty() || m_imageattr.m_subrect.IsEmpty()) {
        kiv_quv_printf("GetClip() or GetSubRect() is not empty in %s\n", "Load");
        return false;
    }
    if (m_images.GetMax() == 0 && m_cluts.GetMax() == 0) return false;
    if (!m_images.IsEmpty() || !m_cluts.IsEmpty()) return true;
    if (!m_imagesrc) return false;
    return m_imagesrc->LoadImage(&m_imageattr, &m_images, &m_cluts, delete_flag, m_cancelfunc,
                                 m_cancelfunc_userdata);
}

bool Image::UnLoad() {
    bool images = m_images.Free();
    bool cluts = m_cluts.Free();
    return images && cluts;
}

ImageBuffer Image::ToBuffer(bool delete_flag) {
    if (m_images.GetMax() == 0) {
        kiv_quv_printf("m_images is invalid in %s\n", "ToBuffer");
        return ImageBuffer();
    }
    if (!Load(delete_flag)) {
        kiv_quv_printf("Image::Load() failed in %s\n", "ToBuffer");
        return ImageBuffer();
    }
    ImageBuffer* b = m_images.GetBuffer(m_current);
    return b ? *b : ImageBuffer();
}

ImageBuffer Image::ToCLUTBuffer(bool delete_flag) {
    if (m_cluts.GetMax() == 0) {
        kiv_quv_printf("m_cluts is invalid in %s\n", "ToCLUTBuffer");
        return ImageBuffer();
    }
    if (!Load(delete_flag)) {
        kiv_quv_printf("Image::Load() failed in %s\n", "ToCLUTBuffer");
        return ImageBuffer();
    }
    ImageBuffer* b = m_cluts.GetBuffer(m_current_clut);
    return b ? *b : ImageBuffer();
}

bool Image::HasImage() const {
    return !m_images.IsEmpty() || !m_cluts.IsEmpty() || m_imagesrc != nullptr;
}

bool Image::SetArrayPos(const ImagePoint& pos) {
    ImagePoint size = m_images.GetArraySize();
    if (pos.x < 0 || pos.y < 0 || pos.x >= size.x || pos.y >= size.y) return false;
    m_current = pos;
    return true;
}

bool Image::SetArrayPosCLUT(const ImagePoint& pos) {
    ImagePoint size = m_cluts.GetArraySize();
    if (pos.x < 0 || pos.y < 0 || pos.x >= size.x || pos.y >= size.y) return false;
    m_current_clut = pos;
    return true;
}

bool Image::CheckAlignArgument(int32_t align) {
    return align >= 1 && align <= 32768 && (align & (align - 1)) == 0;
}

bool Image::SetPitchAlign(size_t align) {
    if (align > 32768 || !CheckAlignArgument(static_cast<int32_t>(align))) return false;
    m_imageattr.m_pitchalign = static_cast<uint16_t>(align);
    return true;
}

bool Image::SetHeightAlign(uint32_t align) {
    if (align > 32768 || !CheckAlignArgument(static_cast<int32_t>(align))) return false;
    m_imageattr.m_heightalign = static_cast<uint16_t>(align);
    return true;
}

bool Image::SetDecExtent(const ImageExtent& extent, ImageResizeType resizetype) {
    // The decode needs a 4-byte work buffer of up to the whole extent: refuse one that does
    // not fit 32 bits.
    if (extent.w < 1 || extent.h < 1 ||
        static_cast<uint64_t>(extent.w) * static_cast<uint64_t>(extent.h) * 4 > kMaxBufferSize) {
        kiv_quv_printf("set ext is invalid value in %s\n", "SetDecExtent");
        return false;
    }
    if (!IsDecodedFormat(m_imageattr.m_format)) {
        kiv_quv_printf("format unsupported in %s\n", "SetDecExtent");
        return false;
    }
    m_imageattr.m_extent = extent;
    m_imageattr.m_clip = ImageRect(extent);
    m_imageattr.m_resizetype = resizetype;
    return true;
}

namespace {

// The part of `rect` inside 0, 0 .. `bound`, or an empty rectangle; 64-bit so that no end
// overflows.
ImageRect Clamp(const ImageRect& rect, const ImageExtent& bound) {
    int64_t x0 = rect.origin.x > 0 ? rect.origin.x : 0;
    int64_t y0 = rect.origin.y > 0 ? rect.origin.y : 0;
    int64_t x1 = static_cast<int64_t>(rect.origin.x) + rect.extent.w;
    int64_t y1 = static_cast<int64_t>(rect.origin.y) + rect.extent.h;
    if (x1 > bound.w) x1 = bound.w;
    if (y1 > bound.h) y1 = bound.h;
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return ImageRect();
    return ImageRect({int32_t(x0), int32_t(y0)}, {int32_t(x1 - x0), int32_t(y1 - y0)});
}

}  // namespace

bool Image::SetDecSubRect(const ImageRect& rect) {
    if (!IsDecodedFormat(m_imageattr.m_format)) {
        kiv_quv_printf("format unsupported in %s\n", "SetDecSubRect");
        return false;
    }
    ImageRect r = Clamp(rect, m_imageattr.m_originalextent);
    if (r.IsEmpty()) {
        kiv_quv_printf("set subimage is invalid value in %s\n", "SetDecSubRect");
        return false;
    }
    m_imageattr.m_subrect = r;
    return true;
}

bool Image::SetClip(const ImageRect& rect) {
    ImageRect r = Clamp(rect, m_imageattr.m_extent);
    if (r.IsEmpty()) {
        kiv_quv_printf("set clip is invalid value in %s\n", "SetClip");
        return false;
    }
    m_imageattr.m_clip = r;
    return true;
}

bool Image::SetDecodeCancelFunc(DecodeCancelFunc func, void* userdata) {
    m_cancelfunc = func;
    m_cancelfunc_userdata = userdata;
    return true;
}

void Image::SetOpenExtParam(void* image_addr, size_t image_size, memory::HeapAllocator* allocator) {
    m_openext_mem_addr = image_addr;
    m_openext_mem_size = static_cast<uint32_t>(image_size);
    m_openext_mem_allocator = allocator;
}

bool Image::CheckCLUT() const {
    ImageMode mode = m_imageattr.m_mode;
    if (mode != ImageMode_index4 && mode != ImageMode_index8 && mode != ImageMode_index16 &&
        mode != ImageMode_index32)
        return true;
    ImagePoint c = m_cluts.GetArraySize();
    return c == m_images.GetArraySize() || (c.x == 1 && c.y == 1);
}

int32_t Image::GetDecErrorType() const {
    return m_imagesrc ? m_imagesrc->GetErrorType() : 0;
}

bool Image::SetDecErrorType(int32_t errortype) {
    return m_imagesrc ? m_imagesrc->SetErrorType(errortype) : false;
}

}  // namespace quv::image
