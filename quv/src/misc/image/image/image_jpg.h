// The JPEG adapter over the JPEG library: header, scale choice, and whole or sub-rectangle
// decodes at 1/1, 1/2, 1/4 or 1/8 of the stored size, all to RGBA8888.
#pragma once

#include <cstdio>

#include <jpeglib.h>

#include "misc/image/image/image_file_format.h"
#include "std/stdc/kiv_quv_string.h"
#include "thread/mutex.h"

namespace quv::image {

// Holds the JPEG library's state inside one adapter object. A call through the ImageFileFormat
// interface fills m_iomanager, runs the library on m_dinfo and gets its errors back through the
// jump buffer below. RequestRes belongs before a load, because its denominator decides the decoded
// size.
struct JpgErrorManager {
    // Must stay first, because the error exit casts the library's pointer to this member back to
    // the whole record.
    jpeg_error_mgr pub_;
    kiv_quv_jmp_buf setjmp_buffer;
};

class ImageJpg : public ImageFileFormat {
public:
    ImageJpg() : m_mutex("ImageJpgMutex") {}
    ~ImageJpg() override = default;

    static bool IsJpg(const BufferPtr& buffer);
    // Records the layer's error word for a library message code and prints its name.
    static void SetJpgErrorType(int32_t code);

    bool LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                           ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                           void* userdata) override;
    bool LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts, DecodeCancelFunc cancelfunc,
                             void* userdata) override;
    // JPEG data are compressed, so no element can point straight at them.
    bool LinkImageFromBuffer(BufferPtr, ImageAttribute*, ImageArray*, ImageArray*) override {
        return false;
    }
    bool RequestRes(const ImageExtent& original, const ImageRect& subrect,
                    const ImageExtent& request, ImageExtent* answer) override;
    ImageExtent RequestRes(const ImageExtent& original, const ImageExtent& request);
    bool SetAttribute(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                      ImageArray* images, ImageArray* cluts) override;
    bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts) override;

    int32_t GetScaleDenom() const { return m_scaledenom; }

private:
    bool SetIOFromFile(File* file, size_t offset);
    void SetIOFromBuffer(const Buffer* buffer);
    bool SetAttributeInfo(File* file, ImageAttribute* attr);
    bool DecompressImage(ImageAttribute* attr, ImageArray* images, DecodeCancelFunc cancelfunc,
                         void* userdata);
    bool DecompressSubImage(ImageAttribute* attr, ImageArray* images, DecodeCancelFunc cancelfunc,
                            void* userdata);
    bool Decode(File* file, ImageAttribute* attr, ImageArray* images, DecodeCancelFunc cancelfunc,
                void* userdata);

    // Describes the input of the current pass only, and is used up by it.
    ImageIOManager m_iomanager;
    JpgErrorManager m_errmanager{};
    // Created and destroyed within each pass; its error pointer refers to m_errmanager.
    jpeg_decompress_struct m_dinfo{};
    // One of 1, 2, 4 or 8; stays 1, meaning full size, until RequestRes picks another.
    int32_t m_scaledenom = 1;
    // Held for a whole attribute or load call, as these share the members above.
    thread::Mutex m_mutex;
};

}  // namespace quv::image
