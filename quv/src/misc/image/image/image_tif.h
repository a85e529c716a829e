// The TIFF adapter over libtiff: header to attribute, RGBA decodes through libtiff's RGBA
// reader (strips or tiles), 4- and 8-bit palette decodes from raw rows or tiles, and the line
// interface of the streaming strategy for stripped RGBA images.
#pragma once

#include <tiffio.h>

#include "misc/image/image/image_file_format.h"
#include "thread/mutex.h"

namespace quv::image {

// The client-I/O handle: the layer's I/O record plus where the image starts in a file.
struct TifInput {
    ImageIOManager io;
    uint64_t offset = 0;
};

class ImageTif : public ImageFileFormat {
public:
    ImageTif() : m_mutex("ImageTifMutex") {}
    ~ImageTif() override { TermPic(); }

    static bool IsTif(const BufferPtr& buffer);
    // 16 when any entry is 256 or more, else 8.
    static int CheckColormap(const uint16_t* red, const uint16_t* green, const uint16_t* blue,
                             int num_palette);
    static bool ConvertPalette(unsigned char* dest, const uint16_t* red, const uint16_t* green,
                               const uint16_t* blue, int bit_depth);

    bool LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                           ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                           void* userdata) override;
    bool LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts, DecodeCancelFunc cancelfunc,
                             void* userdata) override;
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
    bool GetClut(ImageAttribute*, ImageArray*) override { return true; }
    bool GetLine(unsigned char* outlinebuf, ImageRect* subrect) override;
    bool SkipLine() override;

private:
    TIFF* SetIOFromFile(File* file, size_t offset);
    TIFF* SetIOFromBuffer(const Buffer* buffer);
    bool SetAttributeInfo(TIFF* tif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts);
    bool LoadImage(TIFF* tif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                   DecodeCancelFunc cancelfunc, void* userdata);
    bool GetImage(TIFF* tif, ImageBuffer* dest, ImageAttribute* attr, DecodeCancelFunc cancelfunc,
                  void* userdata);
    bool GetPALImage(TIFF* tif, ImageBuffer* dest, ImageAttribute* attr,
                     DecodeCancelFunc cancelfunc, void* userdata);
    bool Decode(TIFF* tif, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                DecodeCancelFunc cancelfunc, void* userdata);
    // Reads the next strip into the strip raster when the current one is used up.
    bool NextLine(bool decode, const char* name);

    TifInput m_input;
    TIFF* m_tifimage = nullptr;
    uint32_t m_numstrips = 0, m_linecount = 0, m_stripcount = 0, m_rowsperstrip = 0, m_partial = 0;
    uint32_t* m_buffstrip = nullptr;
    uint32_t m_subrect_origin_y = 0;
    uint64_t m_rowbytes = 0;
    uint32_t m_imagewidth = 0;
    thread::Mutex m_mutex;
    memory::HeapAllocator* m_allocator = nullptr;
};

}  // namespace quv::image
