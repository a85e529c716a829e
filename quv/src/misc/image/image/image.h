// The image object: opened from a path, a file or memory (or made by an operation on another
// image), it holds the header, the decode settings and, once loaded, the pixel and palette
// arrays.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/shared_ptr.h"
#include "misc/buffer/buffer.h"
#include "misc/file/file.h"
#include "misc/image/image/image_types.h"

namespace quv::image {

class Image;
class ImageSource;
class ImageOperation;
using ImagePtr = common::SharedPtr<Image>;

class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static ImagePtr Open(const char* path, memory::HeapAllocator* allocator = nullptr,
                         ImageFormat format = ImageFormat_None, size_t offset = 0, size_t size = 0);
    static ImagePtr Open(FilePtr fileptr, memory::HeapAllocator* allocator = nullptr,
                         ImageFormat format = ImageFormat_None, size_t offset = 0, size_t size = 0);
    static ImagePtr Open(void* addr, size_t size, memory::HeapAllocator* allocator = nullptr,
                         ImageFormat format = ImageFormat_None);
    static ImagePtr Open(BufferPtr buffptr, memory::HeapAllocator* allocator = nullptr,
                         ImageFormat format = ImageFormat_None);
    static ImagePtr OpenGim(void* addr, size_t size, memory::HeapAllocator* allocator = nullptr);
    static ImagePtr OpenGim(BufferPtr buffptr, memory::HeapAllocator* allocator = nullptr);
    static ImagePtr OpenDds(void* addr, size_t size, memory::HeapAllocator* allocator = nullptr);
    static ImagePtr OpenDds(BufferPtr buffptr, memory::HeapAllocator* allocator = nullptr);
    static ImagePtr OpenGxt(void* addr, size_t size, memory::HeapAllocator* allocator = nullptr);
    static ImagePtr OpenGxt(BufferPtr buffptr, memory::HeapAllocator* allocator = nullptr);
    static ImagePtr CreateFromBuffer(void* image_addr, size_t image_size, void* clut_addr,
                                     size_t clut_size, const ImageExtent& extent, ImageMode mode,
                                     memory::HeapAllocator* allocator = nullptr);
    static ImagePtr CreateFromBuffer(BufferPtr image, BufferPtr clut, const ImageExtent& extent,
                                     ImageMode mode, memory::HeapAllocator* allocator = nullptr);

    static ImageFormat DetectFormat(const char* path, size_t offset = 0, size_t size = 0);
    static ImageFormat DetectFormat(FilePtr fileptr, size_t offset = 0, size_t size = 0);
    static ImageFormat DetectFormat(void* addr, size_t size);
    static ImageFormat DetectFormat(BufferPtr buffptr);
    static ImageFormat DetectFormatInternal(const void* addr, size_t size);
    static bool OpenExt(FilePtr fileptr, memory::HeapAllocator* allocator, size_t offset,
                        size_t size, void** image_addr, size_t* image_size);
    static bool SaveAsPng(const char* path, const void* pixels, const ImageExtent& extent,
                          uint32_t pitch, ImageMode mode, memory::HeapAllocator* allocator);

    bool Load(bool delete_flag = false);
    bool UnLoad();
    ImageBuffer ToBuffer(bool delete_flag = false);
    ImageBuffer ToCLUTBuffer(bool delete_flag = false);
    bool HasImage() const;

    const ImageArray* GetImage() const { return &m_images; }
    const ImageArray* GetCLUT() const { return &m_cluts; }
    const ImageAttribute* GetAttribute() const { return &m_imageattr; }

    ImageMode GetMode() const { return m_imageattr.GetMode(); }
    ImageMode GetCLUTMode() const { return m_imageattr.GetCLUTMode(); }
    ImageOrder GetOrder() const { return m_imageattr.GetOrder(); }
    uint32_t GetCLUTSize() const { return m_imageattr.GetCLUTSize(); }
    ImageXType GetXType() const { return m_imageattr.GetXType(); }
    ImageYType GetYType() const { return m_imageattr.GetYType(); }
    ImageFormat GetFormat() const { return m_imageattr.GetFormat(); }
    ImageExtent GetOriginalExtent() const { return m_imageattr.GetOriginalExtent(); }
    ImageExtent GetExtent() const { return m_imageattr.GetExtent(); }
    ImageRect GetSubRect() const { return m_imageattr.GetSubRect(); }
    ImageRect GetClip() const { return m_imageattr.GetClip(); }
    uint64_t GetMemPitch(int32_t level = 0) const { return m_imageattr.GetMemPitch(level); }
    uint64_t GetMemHeight(int32_t level = 0) const { return m_imageattr.GetMemHeight(level); }
    uint16_t GetPitchAlign() const { return m_imageattr.GetPitchAlign(); }
    uint16_t GetHeightAlign() const { return m_imageattr.GetHeightAlign(); }
    ImagePoint GetArraySize() const { return m_images.GetArraySize(); }
    ImagePoint GetCLUTArraySize() const { return m_cluts.GetArraySize(); }
    ImagePoint GetArrayPos() const { return m_current; }
    bool SetArrayPos(const ImagePoint& pos);
    ImagePoint GetArrayPosCLUT() const { return m_current_clut; }
    bool SetArrayPosCLUT(const ImagePoint& pos);

    bool SetPitchAlign(size_t align);
    bool SetHeightAlign(uint32_t align);
    static bool CheckAlignArgument(int32_t align);
    bool SetDecExtent(const ImageExtent& extent,
                      ImageResizeType resizetype = ImageResizeType_NearestNeighbor);
    bool SetDecSubRect(const ImageRect& rect);
    bool SetClip(const ImageRect& rect);
    bool SetDecodeCancelFunc(DecodeCancelFunc func, void* userdata);
    void SetOpenExtParam(void* image_addr, size_t image_size, memory::HeapAllocator* allocator);
    bool CheckCLUT() const;

    int32_t GetDecErrorType() const;
    bool SetDecErrorType(int32_t errortype);
    static int32_t GetErrorType() { return s_errortype.load(std::memory_order_relaxed); }
    static bool SetErrorType(int32_t errortype) {
        s_errortype.store(errortype, std::memory_order_relaxed);
        return true;
    }

    ImagePtr ConvertMode(ImageMode mode) const;
    ImagePtr Copy() const;
    ImagePtr CopyWithEdge(uint32_t extlines) const;
    ImagePtr FadeWithEdge() const;
    ImagePtr Resize(const ImageExtent& extent, ImageResizeType type) const;
    ImagePtr Rotate(ImageRotateType type) const;
    ImagePtr Flip(ImageFlipType type) const;
    ImagePtr Blur(float sigma) const;
    ImagePtr Sharpen(float amount, int32_t threshold) const;
    ImagePtr Transparentize(float alpha) const;

private:
    explicit Image(memory::HeapAllocator* allocator);

    static ImagePtr OpenInternal(ImageSource* source, memory::HeapAllocator* allocator,
                                 ImageFormat format);
    static ImagePtr CreateInternal(ImageSource* source, const ImageExtent& extent, ImageMode mode,
                                   memory::HeapAllocator* allocator);
    // Takes ownership of `operation`; null when it is null or refuses the parent.
    static ImagePtr OperationInternal(const Image* parent, ImageOperation* operation,
                                      const char* failure, const char* name);
    static ImagePtr OpenLinked(void* addr, size_t size, memory::HeapAllocator* allocator,
                               ImageFormat format);
    // GIM, DDS and GXT from a file: the whole file image is read into memory the image owns.
    static ImagePtr OpenLinkedFromFile(FilePtr fileptr, memory::HeapAllocator* allocator,
                                       ImageFormat format, size_t offset, size_t size);

    ImageSource* m_imagesrc = nullptr;
    ImageArray m_images;
    ImageArray m_cluts;
    ImageAttribute m_imageattr;
    ImagePoint m_current;
    ImagePoint m_current_clut;
    DecodeCancelFunc m_cancelfunc = nullptr;
    void* m_cancelfunc_userdata = nullptr;
    void* m_openext_mem_addr = nullptr;
    uint32_t m_openext_mem_size = 0;
    memory::HeapAllocator* m_openext_mem_allocator = nullptr;

    static std::atomic<int32_t> s_errortype;
};

}  // namespace quv::image
