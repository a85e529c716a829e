// The GIM adapter: the chunk tree walked to the first picture, whose image and palette
// descriptors fill the attribute, and whose elements are linked where they lie.
#pragma once

#include "misc/image/image/image_file_format.h"

namespace quv::image {

enum GimFormat : uint32_t {
    GimFormat_Signature = 0x2E47494D,  // "MIG."
    GimFormat_Version = 0x312E3030,    // "00.1"
    GimFormat_StyleTesk = 0x4B534554,  // "TESK"
};

struct GimHeader {
    uint32_t signature, version, style, option;
};

struct GimChunk {
    uint16_t type, unused;
    uint32_t next_offs, child_offs, data_offs;
};

struct GimImage {
    uint16_t header_size, unused, format, order, width, height, bpp, pitch_align, height_align,
        dim_count, reserved, reserved2;
    uint32_t offsets, images, total, plane_mask;
    uint16_t level_type, level_count, frame_type, frame_count;
};
static_assert(sizeof(GimChunk) == 16 && sizeof(GimImage) == 48);

class ImageGim : public ImageLinkedFileFormat {
public:
    static bool IsGim(const BufferPtr& buffer);
    static ImageMode ConvertMode(uint16_t format);
    static ImageOrder ConvertOrder(uint16_t order);
    static ImageXType ConvertXType(uint16_t level_type);
    static ImageYType ConvertYType(uint16_t frame_type);

    // A descriptor found in the file image: where it lies (null when absent) and a copy of it,
    // since a descriptor need not lie at an aligned address.
    struct Descriptor {
        const unsigned char* addr = nullptr;
        GimImage desc{};
    };

    // The first picture's image and palette descriptors, each checked to lie, with its element
    // table and elements, inside the buffer.
    bool LoadImage(const BufferPtr& buffer, Descriptor* image, Descriptor* clut);

    bool LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts) override;
    bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts) override;
};

}  // namespace quv::image
