// The GXT adapter: a one-texture GPU container, described through the platform's GXT and GPU
// libraries and linked where its texture data lie.
#pragma once

#include <kiv/gxm.h>

#include "misc/image/image/image_file_format.h"

namespace quv::image {

struct GxtHeader {
    uint32_t tag, version, num_textures, data_offset, data_size, num_palettes_16, num_palettes_256,
        padding;
};

class ImageGxt : public ImageLinkedFileFormat {
public:
    static constexpr uint32_t kTag = 0x00545847;  // "GXT\0"

    // A detection prefix of 16 bytes passes on its magic; a whole block must pass the
    // platform's bounded check.
    static bool IsGxt(const BufferPtr& buffer);
    static ImageMode ConvertMode(uint32_t format);
    static ImageOrder ConvertOrder(uint32_t type);
    static uint16_t GetPitchAlign(uint32_t format, uint32_t type);

    bool LoadImage(const BufferPtr& buffer, void** image, void** clut);

    bool LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                             ImageArray* cluts) override;
    bool SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                      ImageArray* cluts) override;

private:
    GxtHeader gxt_header{};
};

}  // namespace quv::image
