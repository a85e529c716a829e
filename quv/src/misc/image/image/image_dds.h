// The DDS adapter: the header parsed and every mip level of a plain 2-D texture linked where
// it lies in the file image.
#pragma once

#include "misc/image/image/image_file_format.h"

namespace quv::image {

// Eight 32-bit fields in file order, 32 bytes in all.
struct DDS_PIXELFORMAT {
    uint32_t dwSize, dwFlags, dwFourCC, dwRGBBitCount, dwRBitMask, dwGBitMask, dwBBitMask,
        dwABitMask;
};

// The header as it lies in the file behind the magic. Field order and sizes are the file layout,
// so nothing may be inserted or reordered.
struct DDS_HEADER {
    uint32_t dwSize, dwFlags, dwHeight, dwWidth, dwPitchOrLinearSize, dwDepth, dwMipMapCount;
    uint32_t dwReserved1[11];
    DDS_PIXELFORMAT ddspf;
    uint32_t dwCaps1, dwCaps2;
    uint32_t dwReserved2[3];
};
// The constructor copies sizeof(DDS_HEADER) bytes and takes pixels from offset 128; both rely on
// this size.
static_assert(sizeof(DDS_HEADER) == 124);

// Level pointers of one surface, largest first; entries past the mip count stay null.
struct DDS_IMAGE {
    const unsigned char* pixels[16];
};

// The parsed file image.
class ImageDdsCore {
public:
    ImageDdsCore() = default;
    explicit ImageDdsCore(const BufferPtr& buffer);

    // False does not prove that an image was parsed; m_format must also differ from
    // ImageMode_NONE.
    bool IsError() const { return m_errortype != 0; }
    bool ImageSpec(const DDS_HEADER* header, ImageMode* format, uint32_t* components);
    static uint64_t GetImageSize(uint32_t width, uint32_t height, ImageMode mode);

    // Borrowed from the buffer given to the constructor, as are the pointers in m_image; null
    // until a parse succeeds.
    const unsigned char* m_buffer = nullptr;
    ImageMode m_format = ImageMode_NONE;
    ImageOrder m_order = ImageOrder_NONE;
    uint32_t m_components = 0, m_width = 0, m_height = 0, m_mips = 0, m_surfaces = 0;
    DDS_IMAGE m_image[6] = {};
    int32_t m_errortype = 0;
};

class ImageDds : public ImageLinkedFileFormat {
public:
    static bool IsDds(const BufferPtr& buffer);

    bool LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts) override;
    bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts) override;

private:
    bool SetAttributeInfo(ImageAttribute* attr, ImageArray* images, ImageArray* cluts);

    // Replaced by both SetAttribute and LinkImageFromBuffer when they parse a buffer.
    ImageDdsCore m_dds;
};

}  // namespace quv::image
