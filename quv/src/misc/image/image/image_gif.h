// The GIF adapter over the GIF library: the first image of a file as an index8 picture on the
// logical screen, with a 256-entry RGBA palette carrying the transparent colour.
#pragma once

#include <gif_lib.h>

#include "misc/image/image/image_file_format.h"
#include "thread/mutex.h"

namespace quv::image {

// Keeps the I/O record, the chosen read callback and the mutex in the adapter itself, so one
// object runs one GIF operation at a time. The public overrides take the lock and the private
// helpers rely on it being held.
class ImageGif : public ImageFileFormat {
public:
    ImageGif() : m_mutex("ImageGifMutex") {}
    ~ImageGif() override = default;

    static bool IsGif(const BufferPtr& buffer);

    bool LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                           ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                           void* userdata) override;
    bool LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts, DecodeCancelFunc cancelfunc,
                             void* userdata) override;
    // GIF pixels are compressed and cannot be used where they lie, so linking is refused.
    bool LinkImageFromBuffer(BufferPtr, ImageAttribute*, ImageArray*, ImageArray*) override {
        return false;
    }
    bool SetAttribute(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                      ImageArray* images, ImageArray* cluts) override;
    bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts) override;

private:
    // Both openers return a handle that the caller must close, or null.
    GifFileType* SetIOFromFile(File* file, size_t offset);
    GifFileType* SetIOFromBuffer(const Buffer* buffer);
    bool SetAttributeInfo(GifFileType* gif, ImageAttribute* attr, ImageArray* images,
                          ImageArray* cluts);
    bool LoadImage(GifFileType* gif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                   DecodeCancelFunc cancelfunc, void* userdata);
    bool GetImage(GifFileType* gif, ImageBuffer* dest, ImageAttribute* attr, int32_t* transparent,
                  DecodeCancelFunc cancelfunc, void* userdata);
    // Consumes the handle, whatever the result.
    bool Decode(GifFileType* gif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                DecodeCancelFunc cancelfunc, void* userdata);

    // An open handle's UserData points at this member, so it must not be refilled, nor the object
    // moved, before the handle is closed.
    ImageIOManager m_iomanager;
    InputFunc m_read_procedure = nullptr;
    thread::Mutex m_mutex;
};

}  // namespace quv::image
