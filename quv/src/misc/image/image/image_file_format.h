// The format-adapter interface every image format implements, the adapter factory, the
// header readers and the three decoder strategies that drive an adapter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "misc/buffer/buffer.h"
#include "misc/file/file.h"
#include "misc/image/image/image_types.h"

namespace quv::image {

enum ImageDecoderType : int32_t {
    ImageDecoderType_None = 0,
    ImageDecoderType_SSDecoder = 1,
    ImageDecoderType_DefaultDecoder = 2,
    ImageDecoderType_OldDecoder = 3,
};

class ImageFileFormat {
public:
    virtual bool LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size,
                                   ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                                   DecodeCancelFunc cancelfunc, void* userdata) = 0;
    virtual bool LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                     ImageArray* cluts, DecodeCancelFunc cancelfunc,
                                     void* userdata) = 0;
    virtual bool LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                     ImageArray* cluts) = 0;
    virtual bool RequestRes(const ImageExtent& original, const ImageRect& subrect,
                            const ImageExtent& request, ImageExtent* answer);
    virtual bool SetAttribute(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                              ImageArray* images, ImageArray* cluts) = 0;
    virtual bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                              ImageArray* cluts) = 0;
    virtual bool InitPicFromFile(FilePtr, size_t, size_t, ImageAttribute*) { return false; }
    virtual bool InitPicFromBuffer(BufferPtr, ImageAttribute*) { return false; }
    virtual bool TermPic() { return false; }
    virtual bool StartDecode(ImageAttribute*, ImageArray*, uint32_t*, bool*) { return false; }
    virtual bool EndDecode() { return false; }
    virtual bool GetClut(ImageAttribute*, ImageArray*) { return false; }
    virtual bool GetLine(unsigned char*, ImageRect*) { return false; }
    virtual bool SkipLine() { return false; }
    virtual ~ImageFileFormat() = default;

    bool SetDecoderType(ImageDecoderType type) {
        m_decodertype = type;
        return true;
    }
    ImageDecoderType GetDecoderType() const { return m_decodertype; }
    bool SetErrorType(int32_t error) {
        m_errortype = error;
        return true;
    }
    int32_t GetErrorType() const { return m_errortype; }

    static ImageFileFormat* FindFormat(BufferPtr buffptr, ImageFormat format);
    static ImageFileFormat* OpenHeader(FilePtr fileptr, size_t offset, size_t size,
                                       ImageFormat format, ImageAttribute* attr, ImageArray* images,
                                       ImageArray* cluts);
    static ImageFileFormat* OpenHeader(BufferPtr buffptr, ImageFormat format, ImageAttribute* attr,
                                       ImageArray* images, ImageArray* cluts);

    // One of fileptr and buffptr is set; the buffer wins when both are.
    bool LoadImage_BySSDecoder(FilePtr fileptr, size_t offset, size_t size, BufferPtr buffptr,
                               ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                               DecodeCancelFunc cancelfunc, void* userdata);
    bool LoadImage_ByDefaultDecoder(FilePtr fileptr, size_t offset, size_t size, BufferPtr buffptr,
                                    ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                                    DecodeCancelFunc cancelfunc, void* userdata);
    bool LoadImage_ByOldDecoder(FilePtr fileptr, size_t offset, size_t size, BufferPtr buffptr,
                                ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                                DecodeCancelFunc cancelfunc, void* userdata);
    bool SSLoadImageFromBuffer(ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                               DecodeCancelFunc cancelfunc, void* userdata);
    bool SSLoadImageFromFile(ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                             DecodeCancelFunc cancelfunc, void* userdata) {
        return SSLoadImageFromBuffer(attr, images, cluts, cancelfunc, userdata);
    }

private:
    ImageDecoderType m_decodertype = ImageDecoderType_DefaultDecoder;
    int32_t m_errortype = 0;
};

// Formats used in place from memory (GIM, DDS, GXT): nothing is decoded, and no header is
// read from a file.
class ImageLinkedFileFormat : public ImageFileFormat {
public:
    bool LoadImageFromFile(FilePtr, size_t, size_t, ImageAttribute*, ImageArray*, ImageArray*,
                           DecodeCancelFunc, void*) override {
        return false;
    }
    bool LoadImageFromBuffer(BufferPtr, ImageAttribute*, ImageArray*, ImageArray*, DecodeCancelFunc,
                             void*) override {
        return false;
    }
    bool SetAttribute(FilePtr, size_t, size_t, ImageAttribute*, ImageArray*, ImageArray*) override {
        return false;
    }
    using ImageFileFormat::SetAttribute;
};

// The checks of a whole decode's arrays: one pixel element of at least the extent's rows of
// `rowbytes`, and with a palette one CLUT element of the attribute's entries. Prints and fails
// without an error word.
bool CheckDecodeArrays(const ImageAttribute& attr, ImageArray* images, ImageArray* cluts,
                       uint64_t rowbytes);

// True when the buffer holds at least `length` bytes and they are `magic`: the shape of every
// format's detection test.
bool StartsWith(const BufferPtr& buffer, const void* magic, size_t length);

// The format of a memory block by the detection chain, or ImageFormat_None with 0x80AF5500.
ImageFormat DetectFormatOfBlock(const void* addr, size_t size);

}  // namespace quv::image
