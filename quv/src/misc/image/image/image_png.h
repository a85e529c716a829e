// The PNG adapter and its reader over the PNG library: header to attribute and
// transformations, whole decodes (palette rows by hand) and the line interface.
#pragma once

#include <png.h>

#include "misc/image/image/image_file_format.h"
#include "thread/mutex.h"

namespace quv::image {

// The reader's input: the layer's I/O record plus what the reads saw of the chunk stream.
struct PngInput {
    // In file mode io.src stays the File pointer. In memory mode it is a cursor that moves forward
    // with each read, and io.read_ advances beside it; the file callback leaves io.read_ alone.
    ImageIOManager io;
    int32_t plte_entries = -1;  // entries the PLTE chunk's length gives; -1 before one is seen
};

// One reader makes one forward trip through one stream. The order is constructor,
// ReadAttributeInfo, ApplyTransformations, then either LoadImage, or StartDecode with GetLine and
// SkipLine calls and a final EndDecode. It can't be copied, because the library holds the address
// of m_input and the destructor frees the structures and the row buffer.
class ImagePngWrap {
public:
    ImagePngWrap(FilePtr file, size_t offset, size_t size, memory::HeapAllocator* allocator);
    ImagePngWrap(BufferPtr buffer, memory::HeapAllocator* allocator);
    ~ImagePngWrap();
    ImagePngWrap(const ImagePngWrap&) = delete;
    ImagePngWrap& operator=(const ImagePngWrap&) = delete;

    // A second call after success returns false, since the header can be read from the stream only
    // once. LoadImage and StartDecode test m_is_readinfo first and call this themselves when
    // needed.
    bool ReadAttributeInfo();
    // dstbuf must have room for GetHeight() rows that start rowbytes apart, in the pixel layout
    // the transformations produce.
    bool LoadImage(void* dstbuf, uint64_t dstsize, uint64_t rowbytes, DecodeCancelFunc cancelfunc,
                   void* userdata);
    bool StartDecode(ImageAttribute* attr, uint32_t* rowbytes, bool* topdown);
    bool GetLine(unsigned char* outlinebuf, const ImageRect* subrect);
    bool SkipLine();
    bool EndDecode();
    void ApplyTransformations(int32_t flags);

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    int32_t GetBitDepth() const { return m_bitdepth; }
    int32_t GetColorType() const { return m_colortype; }
    int32_t GetInterlaceType() const { return m_interlacetype; }
    // Borrowed from the library's info structure, and null when there is no PLTE chunk. Bound
    // reads by GetKeptNumPalette(): GetNumPalette() may be larger than what this array holds.
    const png_color* GetPalette() const { return m_palette; }
    // The larger of what the library kept and what the PLTE chunk held.
    int32_t GetNumPalette() const;
    int32_t GetKeptNumPalette() const { return m_num_palette; }
    // On success alphas points into the library's own memory, so it must not be freed or used
    // after the reader is gone.
    bool GetTransparency(png_bytep* alphas, int* count);
    bool IsError() const { return m_is_error; }

private:
    // A constructor can't return this result, so a failed setup shows only through IsError().
    bool Init(memory::HeapAllocator* allocator);
    bool SetIOFromFile(File* file, size_t offset);
    void SetIOFromBuffer(const Buffer* buffer);
    bool LoadImageDefault(unsigned char* dst, uint64_t rowbytes, DecodeCancelFunc cancelfunc,
                          void* userdata);
    // Palette rows of 2 or 4 bits made index4 (first pixel in the low nibble).
    bool LoadPackedPalette(unsigned char* dst, uint64_t rowbytes, DecodeCancelFunc cancelfunc,
                           void* userdata, int bits);

    PngInput m_input;
    png_structp m_readptr = nullptr;
    png_infop m_readinfoptr = nullptr;
    png_infop m_endinfoptr = nullptr;
    uint32_t m_width = 0, m_height = 0;
    int32_t m_bitdepth = 0, m_colortype = 0, m_interlacetype = 0;
    png_colorp m_palette = nullptr;
    int32_t m_num_palette = 0;
    // One full-width row at 4 bytes a pixel, allocated by StartDecode and shared by GetLine and
    // SkipLine.
    unsigned char* m_linebuf = nullptr;
    ImageAttribute* m_pngattr = nullptr;
    // Rows taken since StartDecode; EndDecode uses it to know how many are left to drain.
    uint32_t m_rows_read = 0;
    // m_is_error means that setup failed and the library structures are already destroyed. Decode
    // errors don't set it.
    bool m_is_setio = false, m_is_readinfo = false, m_is_error = false;
    memory::HeapAllocator* m_allocator = nullptr;
};

class ImagePng : public ImageFileFormat {
public:
    // Bits that may be combined; ApplyTransformations turns each into one library call. Strip16,
    // GrayToRGB and Filler together are 28 and make a 16-bit gray pixel four bytes.
    enum Flag : int32_t {
        Flag_Packing = 2,
        Flag_Filler = 4,
        Flag_Strip16 = 8,
        Flag_GrayToRGB = 16,
        Flag_Gray124To8 = 32,
    };

    ImagePng() : m_mutex("ImagePngMutex") {}
    ~ImagePng() override { delete m_pngwrap; }

    static bool IsPng(const BufferPtr& buffer);
    static bool SaveAsPng(const char*, const void*, const ImageExtent&, uint32_t, ImageMode,
                          memory::HeapAllocator*) {
        return false;
    }

    bool LoadImageFromFile(FilePtr fileptr, size_t offset, size_t size, ImageAttribute* attr,
                           ImageArray* images, ImageArray* cluts, DecodeCancelFunc cancelfunc,
                           void* userdata) override;
    bool LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts, DecodeCancelFunc cancelfunc,
                             void* userdata) override;
    // Linking is refused because PNG pixels are compressed and can't be used in place.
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
    // Reports success and leaves both arguments untouched.
    bool GetClut(ImageAttribute*, ImageArray*) override { return true; }
    bool GetLine(unsigned char* outlinebuf, ImageRect* subrect) override;
    bool SkipLine() override;

    int32_t GetFlags() const { return m_flags; }

private:
    bool SetAttributeInfo(ImagePngWrap* reader, ImageAttribute* attr, ImageArray* images,
                          ImageArray* cluts);
    bool LoadImage(ImagePngWrap* reader, ImageAttribute* attr, ImageArray* images,
                   ImageArray* cluts, DecodeCancelFunc cancelfunc, void* userdata);
    bool Decode(ImagePngWrap* reader, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                DecodeCancelFunc cancelfunc, void* userdata);
    bool InitPic(ImagePngWrap* reader);

    int32_t m_flags = 0;
    uint64_t m_rowbytes = 0;
    ImagePngWrap* m_pngwrap = nullptr;
    thread::Mutex m_mutex;
    memory::HeapAllocator* m_allocator = nullptr;
};

}  // namespace quv::image
