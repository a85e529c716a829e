// The BMP adapter: header to attribute, whole-image decodes and the line interface of the
// streaming strategy, over the layer's own reader.
#pragma once

#include "misc/image/image/image_bmp_wrap.h"
#include "misc/image/image/image_file_format.h"
#include "thread/mutex.h"

namespace quv::image {

// Holds the state that links one decoding call to the next. SetAttribute fills m_rowbytes and
// m_allocator, which the whole-image loads and the InitPic calls then rely on. An InitPic call
// creates m_bmpwrap, StartDecode adds the row buffer, converter and masks, and each GetLine uses
// all four. EndDecode drops the row buffer and TermPic the reader, so a streaming decode should
// finish with TermPic even after a failure.
class ImageBmp : public ImageFileFormat {
public:
    ImageBmp() : m_mutex("ImageBmpMutex") {}
    ~ImageBmp() override = default;

    static bool IsBmp(const BufferPtr& buffer);

    bool LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                           ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                           void* userdata) override;
    bool LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts, DecodeCancelFunc cancelfunc,
                             void* userdata) override;
    // Pixels are never used in place: each decode converts or copies rows into the image array.
    bool LinkImageFromBuffer(BufferPtr, ImageAttribute*, ImageArray*, ImageArray*) override {
        return false;
    }
    bool SetAttribute(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                      ImageArray* images, ImageArray* cluts) override;
    bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts) override;
    bool InitPicFromFile(FilePtr fileptr, size_t offset, size_t size,
                         ImageAttribute* attr) override;
    bool InitPicFromBuffer(BufferPtr buffptr, ImageAttribute* attr) override;
    bool TermPic() override;
    bool StartDecode(ImageAttribute* attr, ImageArray* images, uint32_t* rowbytes,
                     bool* topdown) override;
    bool EndDecode() override;
    // There is nothing to fetch, since StartDecode admits only RGBA8888 images, which carry no
    // CLUT.
    bool GetClut(ImageAttribute*, ImageArray*) override { return true; }
    bool GetLine(unsigned char* outlinebuf, ImageRect* subrect) override;
    bool SkipLine() override;

    void SetBmpErrorType(int32_t errortype);

private:
    // Converts one stored row to RGBA8888 pixels of the rectangle's columns.
    using LineConverter = void (*)(unsigned char* out, const unsigned char* row,
                                   const ImageRect& subrect, const BmpBitFieldMasks& masks);

    bool SetAttributeInfo(ImageBmpWrap* reader, ImageAttribute* attr, ImageArray* images,
                          ImageArray* cluts);
    bool ReadHeaders(ImageBmpWrap* reader, const char* name);
    bool LoadImage(ImageBmpWrap* reader, ImageAttribute* attr, ImageArray* images,
                   ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata);
    bool DecodeLocked(ImageBmpWrap* reader, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata);
    bool InitPic(ImageBmpWrap* reader);
    bool ReadLine(const char* failure);

    uint64_t m_rowbytes = 0;  // 64 bits: a huge width must not wrap the buffer check
    // Owned by this object from InitPic until TermPic deletes it.
    ImageBmpWrap* m_bmpwrap = nullptr;
    unsigned char* m_linebuf = nullptr;
    uint32_t m_linesize = 0;
    // Set by StartDecode; GetLine calls it without a null test, so StartDecode has to succeed
    // first.
    LineConverter m_getline = nullptr;
    BmpBitFieldMasks m_masks{};
    memory::HeapAllocator* m_allocator = nullptr;
    // Taken by SetAttribute, the loads and the InitPic calls. The private helpers expect it to be
    // held already.
    thread::Mutex m_mutex;
};

}  // namespace quv::image
