// Image operations: sources that turn the pixels of a parent image into new pixels, element by
// element (mip level and frame), when the new image is first loaded.
#pragma once

#include <cstdint>

#include "misc/image/image/image_source.h"
#include "misc/image/image/image_types.h"

namespace quv::image {

class Image;

class ImageOperation : public ImageSource {
public:
    explicit ImageOperation(memory::HeapAllocator* allocator) : m_allocator(allocator) {}
    ~ImageOperation() override { m_parent = nullptr; }

    bool GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                   ImageArray* cluts) override;
    bool LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts, bool unload,
                   DecodeCancelFunc cancelfunc, void* userdata) override;
    int32_t GetErrorType() const override { return m_errortype; }
    bool SetErrorType(int32_t errortype) override {
        m_errortype = errortype;
        return true;
    }

    // Binds the operation to `src` and describes the result.
    bool Init(Image* src, ImageAttribute* attr, ImageArray* images, ImageArray* cluts);
    virtual bool Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                      const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
                      ImageArray* dstcluts);
    // The element loop over arrays the caller owns.
    bool LoadImage(const ImageAttribute* srcattr, const ImageArray* srcimages,
                   const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
                   ImageArray* dstcluts);

protected:
    virtual bool OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                              const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                              ImageAttribute* dstattr, ImageBuffer* dstimage,
                              ImageArray* dstcluts) = 0;
    // The kernel's view of the source element: the clip's first pixel, and the pitches.
    struct Window {
        ImageBuffer src;
        int32_t srcpitch;
        int32_t dstpitch;
        ImageExtent ext;
    };
    // False, with the message, when the destination cannot take the level.
    static bool PrepareWindow(int32_t level, const ImageAttribute* srcattr,
                              const ImageBuffer* srcimage, const ImageAttribute* dstattr,
                              const ImageBuffer* dstimage, Window* window);
    // The extent-equals-clip rule of the operations that index their source by its extent.
    static bool ClipMatchesExtent(const ImageAttribute* srcattr);
    // Fails with the message (and "Init") when `refused`; true otherwise.
    static bool Refuse(bool refused, const char* message);
    // An index table the 32-bit conversions can read: 16 or 256 RGBA8888 entries.
    static bool HasRgbaTable(const ImageAttribute* srcattr);
    // The base Init with its message, then an empty-source refusal.
    bool InitNonEmpty(const ImageAttribute* srcattr, const ImageArray* srcimages,
                      const ImageArray* srccluts, ImageAttribute* dstattr);
    // Dimensions the destination arrays like the source's (the CLUT array only when asked);
    // refuses a destination element that does not fit 32 bits.
    static bool Dimension(const ImageAttribute* dstattr, const ImageArray* srcimages,
                          const ImageArray* srccluts, ImageArray* dstimages, ImageArray* dstcluts,
                          bool with_cluts);

    memory::HeapAllocator* m_allocator;
    Image* m_parent = nullptr;
    int32_t m_errortype = 0;
};

class ImageCopy : public ImageOperation {
public:
    ImageCopy() : ImageOperation(nullptr) {}
    bool Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
              const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
              ImageArray* dstcluts) override;
    using ImageOperation::Init;

protected:
    bool OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                      const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                      ImageAttribute* dstattr, ImageBuffer* dstimage,
                      ImageArray* dstcluts) override;
};

class ImageResize : public ImageOperation {
public:
    ImageResize(const ImageExtent& ext, ImageResizeType type, memory::HeapAllocator* allocator)
        : ImageOperation(allocator), m_ext(ext), m_type(type) {}
    bool Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
              const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
              ImageArray* dstcluts) override;
    using ImageOperation::Init;

protected:
    bool OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                      const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                      ImageAttribute* dstattr, ImageBuffer* dstimage,
                      ImageArray* dstcluts) override;

private:
    ImageExtent m_ext;
    ImageResizeType m_type;
};

// The operations below declare their Init and OperateImage alike.
#define QUV_IMAGE_OPERATION_MEMBERS                                                         \
    bool Init(const ImageAttribute* srcattr, const ImageArray* srcimages,                   \
              const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,   \
              ImageArray* dstcluts) override;                                               \
    using ImageOperation::Init;                                                             \
                                                                                            \
protected:                                                                                  \
    bool OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,                 \
                      const ImageBuffer* srcimage, const ImageBuffer* srcclut,              \
                      ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray* dstcluts) \
        override;

class ImageCopyWithEdge : public ImageOperation {
public:
    explicit ImageCopyWithEdge(unsigned extlines) : ImageOperation(nullptr), m_extlines(extlines) {}
    QUV_IMAGE_OPERATION_MEMBERS

private:
    uint32_t m_extlines;
};

class ImageFadeWithEdge : public ImageOperation {
public:
    ImageFadeWithEdge() : ImageOperation(nullptr) {}
    QUV_IMAGE_OPERATION_MEMBERS
};

class ImageTransparentize : public ImageOperation {
public:
    explicit ImageTransparentize(float alpha) : ImageOperation(nullptr), m_alpha(alpha) {}
    QUV_IMAGE_OPERATION_MEMBERS

private:
    float m_alpha;
};

class ImageRotate : public ImageOperation {
public:
    explicit ImageRotate(ImageRotateType type) : ImageOperation(nullptr), m_rotatetype(type) {}
    QUV_IMAGE_OPERATION_MEMBERS

private:
    ImageRotateType m_rotatetype;
};

class ImageFlip : public ImageOperation {
public:
    explicit ImageFlip(ImageFlipType type) : ImageOperation(nullptr), m_fliptype(type) {}
    QUV_IMAGE_OPERATION_MEMBERS

private:
    ImageFlipType m_fliptype;
};

class ImageBlur : public ImageOperation {
public:
    ImageBlur(float sigma, memory::HeapAllocator* allocator)
        : ImageOperation(allocator), m_sigma(sigma) {}
    QUV_IMAGE_OPERATION_MEMBERS

private:
    float m_sigma;
};

class ImageSharpen : public ImageOperation {
public:
    ImageSharpen(float amount, int threshold, memory::HeapAllocator* allocator)
        : ImageOperation(allocator), m_amount(amount), m_threshold(threshold) {}
    QUV_IMAGE_OPERATION_MEMBERS

private:
    float m_amount;
    int32_t m_threshold;
};

class ImageConvertMode32 : public ImageOperation {
public:
    ImageConvertMode32() : ImageOperation(nullptr) {}
    QUV_IMAGE_OPERATION_MEMBERS
};

class ImageConvertModeDXT5 : public ImageOperation {
public:
    ImageConvertModeDXT5() : ImageOperation(nullptr) {}
    QUV_IMAGE_OPERATION_MEMBERS
};

#undef QUV_IMAGE_OPERATION_MEMBERS

}  // namespace quv::image
