// The GXT adapter: detection, the format and type words, and the links of every level.
#include "misc/image/image/image_gxt.h"

#include <kiv/gxt.h>

#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

// Recognises a GXT block, turns its texture description into image attributes, and points the
// image elements at the texture data inside the block instead of decoding it. SetAttribute and
// LinkImageFromBuffer both go through LoadImage, which fills gxt_header and finds the data, and
// then Describe, which fills the texture record that the later queries read. The attribute pass
// sizes the image array by mip count and texture count, and the link pass refuses an array of
// another size, so attributes come first.
bool ImageGxt::IsGxt(const BufferPtr& buffer) {
    if (!StartsWith(buffer, "GXT\0", 4)) return false;
    // For a block this short, true says only that the magic matches; SetAttribute therefore
    // rejects such sizes itself.
    if (buffer->GetSize() <= 16) return true;
    int result = kivGxtCheckDataSize(buffer->GetAddr(), buffer->GetSize());
    if (result != 0) {
        kiv_quv_printf("kivGxtCheckData() failed 0x%x in %s\n", static_cast<unsigned>(result),
                       "IsGxt");
        return false;
    }
    return true;
}

// Compares the whole format word, so a word that differs from a listed one in a single bit gives
// ImageMode_NONE.
ImageMode ImageGxt::ConvertMode(uint32_t format) {
    switch (format) {
        case 0x0C000000:
            return ImageMode_RGBA8888;
        case 0x0C001000:
            return ImageMode_BGRA8888;
        case 0x00005000:
            return ImageMode_L8;
        case 0x80000000:
            return ImageMode_PVRT2BPP;
        case 0x81000000:
            return ImageMode_PVRT4BPP;
        case 0x82000000:
            return ImageMode_PVRTII2BPP;
        case 0x83000000:
            return ImageMode_PVRTII4BPP;
        // These words end in the same result as the default case; they are listed so that the log
        // tells a known but unsupported format from an unknown one.
        case 0x00006000:
        case 0x02001000:
        case 0x04001000:
        case 0x05001000:
        case 0x09005000:
        case 0x0B001000:
        case 0x11001000:
        case 0x13001000:
            kiv_quv_printf("this gxm image format not supported now.\n");
            return ImageMode_NONE;
        default:
            return ImageMode_NONE;
    }
}

ImageOrder ImageGxt::ConvertOrder(uint32_t type) {
    switch (type) {
        case 0x00000000:
            return ImageOrder_Swizzle;
        case 0x60000000:
            return ImageOrder_Linear;
        case 0x80000000:
            return ImageOrder_Tiled;
        case 0x40000000:
        case 0xC0000000:
            kiv_quv_printf("this gxm image order not supported now.\n");
            return ImageOrder_NONE;
        default:
            return ImageOrder_NONE;
    }
}

// Only the linear and swizzled types take their alignment from the pixel size; for the others it
// is 1.
uint16_t ImageGxt::GetPitchAlign(uint32_t format, uint32_t type) {
    if (type != 0x60000000 && type != 0x00000000) return 1;
    uint32_t bits = ImageAttribute::GetPixelSize(ConvertMode(format));
    return uint16_t(bits ? bits : 1);  // a format without a size aligns to 1, never 0
}

bool ImageGxt::LoadImage(const BufferPtr& buffer, void** image, void**) {
    const void* gxt = buffer->GetAddr();
    // The size test has to come first, since the compare and the copies below read the first 8
    // bytes and the library calls take no size. The header record is eight 32-bit words, so a
    // 31-byte block fails here.
    if (buffer->GetSize() < sizeof(GxtHeader) || kiv_quv_memcmp(gxt, "GXT\0", 4) != 0) {
        kiv_quv_printf("cannot load picture ( wrong tag ) in %s\n", "LoadImage");
        return false;
    }
    kiv_quv_memcpy(&gxt_header.tag, gxt, 4);
    kiv_quv_memcpy(&gxt_header.version, static_cast<const unsigned char*>(gxt) + 4, 4);
    gxt_header.num_textures = kivGxtGetTextureCount(gxt);
    gxt_header.data_offset = kivGxtGetHeaderSize(gxt);
    gxt_header.data_size = kivGxtGetDataSize(gxt);
    *image = const_cast<void*>(kivGxtGetDataAddress(gxt));
    // The address has already been handed out by now, so a caller must go by the return value and
    // not by whether the pointer was set.
    if (gxt_header.num_textures != 1) {
        kiv_quv_printf("this gxm file includes some images, now unsupported.\n");
        return false;
    }
    return true;
}

namespace {

// The header's description of texture 0 into the attribute.
bool Describe(const BufferPtr& buffer, void* data, KivGxmTexture* texture) {
    return kivGxtInitTexture(texture, buffer->GetAddr(), data, 0) == 0;
}

}  // namespace

// Fills the attribute from the texture record and sizes the image array; no element is pointed at
// data yet. The caller must pass a valid image array, as only the buffer and the attribute are
// tested for null.
bool ImageGxt::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray*) {
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr) {
        kiv_quv_printf("buffer or image attribute not exist\n");
        return false;
    }
    void* data = nullptr;
    KivGxmTexture texture{};
    // The whole block is checked here too: opening from a path passed a 16-byte prefix.
    if (!IsGxt(buffptr) || buffptr->GetSize() <= 16 || !LoadImage(buffptr, &data, nullptr) ||
        !Describe(buffptr, data, &texture)) {
        kiv_quv_printf("LoadImage() failed in %s\n", "SetAttribute");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    uint32_t format = uint32_t(kivGxmTextureGetFormat(&texture));
    uint32_t type = kivGxmTextureGetType(&texture);
    attr->m_extent = {int32_t(kivGxmTextureGetWidth(&texture)),
                      int32_t(kivGxmTextureGetHeight(&texture))};
    attr->m_clip = ImageRect(attr->m_extent);
    attr->m_format = ImageFormat_Gxt;
    attr->m_mode = ConvertMode(format);
    attr->m_order = ConvertOrder(type);
    attr->m_xtype = ImageXType_None;
    attr->m_ytype = ImageYType_None;
    attr->m_pitchalign = GetPitchAlign(format, type);
    attr->m_heightalign = 1;
    // One column per mip level and one row per texture. With 5 levels the array is 5 by 1, and
    // LinkImageFromBuffer expects the same shape.
    return images->Init(int32_t(kivGxmTextureGetMipmapCount(&texture)),
                        int32_t(gxt_header.num_textures));
}

// Parses the block again, because the texture record of SetAttribute was local to that call.
bool ImageGxt::LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray*) {
    void* data = nullptr;
    KivGxmTexture texture{};
    if (!buffptr || !buffptr->GetAddr() || !attr || !LoadImage(buffptr, &data, nullptr) ||
        !Describe(buffptr, data, &texture)) {
        kiv_quv_printf("LoadImage() failed in %s\n", "LinkImageFromBuffer");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    ImagePoint expected{int32_t(kivGxmTextureGetMipmapCount(&texture)),
                        int32_t(gxt_header.num_textures)};
    if (!(images->GetArraySize() == expected)) {
        kiv_quv_printf("images array size failed in %s\n", "LinkImageFromBuffer");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    // Every level starts at the texture data, and none may reach past the file image.
    auto* start = static_cast<unsigned char*>(buffptr->GetAddr());
    auto* at = static_cast<unsigned char*>(data);
    // Establishes that the data address lies within the block, without which the subtraction below
    // could wrap to a huge room.
    if (at < start || at > start + buffptr->GetSize()) return false;
    // Bytes from the texture data to the end of the block: with 1000 bytes and data at offset 64
    // the room is 936, so an element of 937 bytes is refused.
    uint64_t room = uint64_t(start + buffptr->GetSize() - at);
    for (int32_t i = 0; i < images->GetMax(); ++i) {
        ImageBuffer* b = images->GetBuffer(i);
        if (b->size > room) {
            kiv_quv_printf("images array size failed in %s\n", "LinkImageFromBuffer");
            SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
            return false;
        }
        // The element borrows memory of the block, so the block must outlive every use of it. If a
        // later level fails, the earlier ones stay linked.
        b->buff = at;
    }
    return true;
}

}  // namespace quv::image
