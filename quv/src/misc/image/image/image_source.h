// The sources behind an image: a file, a file image in memory, a linked file image whose pixels
// are used in place, or raw pixel memory. Each reads a header and loads pixels on demand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "misc/buffer/buffer.h"
#include "misc/file/file.h"
#include "misc/image/image/image_types.h"

namespace quv::image {

class ImageFileFormat;

class ImageSource {
public:
    virtual bool GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                           ImageArray* cluts) = 0;
    virtual bool LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                           bool delete_flag, DecodeCancelFunc cancelfunc, void* userdata) = 0;
    virtual int32_t GetErrorType() const = 0;
    virtual bool SetErrorType(int32_t errortype) = 0;
    virtual ~ImageSource() = default;
};

// Sources that own a format adapter; their error word is the adapter's.
class ImageAdapterSource : public ImageSource {
public:
    int32_t GetErrorType() const override;
    bool SetErrorType(int32_t errortype) override;
    ~ImageAdapterSource() override;

protected:
    ImageFileFormat* m_fileformat = nullptr;
};

class ImageFromFile : public ImageAdapterSource {
public:
    ImageFromFile(const char* filename, size_t offset, size_t size);
    ImageFromFile(FilePtr fileptr, size_t offset, size_t size);
    ~ImageFromFile() override;

    bool HasFile() const { return static_cast<bool>(m_file); }
    bool GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                   ImageArray* cluts) override;
    bool LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool delete_flag,
                   DecodeCancelFunc cancelfunc, void* userdata) override;

private:
    FilePtr m_file;
    uint32_t m_offset;
    uint32_t m_size;
    bool m_is_opened = false;
};

// Sources over a file image in the caller's memory, which they neither copy nor own;
// `class_name` names the source in messages.
class ImageMemorySource : public ImageAdapterSource {
public:
    bool HasBuffer() const { return static_cast<bool>(m_buffer); }
    bool GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                   ImageArray* cluts) override;

protected:
    ImageMemorySource(void* addr, size_t size, const char* class_name);

    BufferPtr m_buffer;
};

// A file image in memory, decoded into new memory.
class ImageFromBuffer : public ImageMemorySource {
public:
    ImageFromBuffer(void* addr, size_t size) : ImageMemorySource(addr, size, "ImageFromBuffer") {}
    bool LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool delete_flag,
                   DecodeCancelFunc cancelfunc, void* userdata) override;
};

// A GIM, DDS or GXT file image whose pixel data are used where they lie ("ImageLinkGim",
// "ImageLinkDds", "ImageLinkGxt").
class ImageLink : public ImageMemorySource {
public:
    ImageLink(void* addr, size_t size, const char* class_name)
        : ImageMemorySource(addr, size, class_name) {}
    bool LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool delete_flag,
                   DecodeCancelFunc cancelfunc, void* userdata) override;
};

class ImageCreateFromBuffer : public ImageSource {
public:
    ImageCreateFromBuffer(const void* image_addr, size_t image_size, const void* clut_addr,
                          size_t clut_size, memory::HeapAllocator* allocator);

    bool HasImageBuffer() const { return static_cast<bool>(m_image_buffer); }
    bool HasClutBuffer() const { return static_cast<bool>(m_clut_buffer); }
    bool Init(const ImageExtent& extent, ImageMode mode, ImageAttribute* attr, ImageArray* images,
              ImageArray* cluts);
    bool GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                   ImageArray* cluts) override;
    bool LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool delete_flag,
                   DecodeCancelFunc cancelfunc, void* userdata) override;
    int32_t GetErrorType() const override { return m_errortype; }
    bool SetErrorType(int32_t errortype) override {
        m_errortype = errortype;
        return true;
    }

private:
    BufferPtr m_image_buffer;
    BufferPtr m_clut_buffer;
    uint32_t m_rowbytes = 0;
    int32_t m_errortype = 0;
};

}  // namespace quv::image
