// The DDS adapter: header parse, the pixel-format table and the mip-level links.
#include "misc/image/image/image_dds.h"

#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// The 4 magic bytes plus the 124 of DDS_HEADER; the first mip level starts right behind them.
constexpr size_t kPixelsAt = 128;  // magic and header
// Must not exceed the length of DDS_IMAGE::pixels, which the constructor indexes by level. Sixteen
// levels are a full chain down from a side of 32768.
constexpr uint32_t kMaxMips = 16;

// Next mip side, rounded down and held at 1, so a 5x1 level is followed by 2x1 and then 1x1.
uint32_t Half(uint32_t v) {
    return v > 1 ? v / 2 : 1;
}

}  // namespace

// Maps the header's pixel format to an ImageMode. A FourCC counts if flag 0x4 is set, whatever
// other flags are there, while the uncompressed layouts compare the whole flag word, so one extra
// flag bit rejects them. On failure the outputs stay unwritten and the error type is set.
bool ImageDdsCore::ImageSpec(const DDS_HEADER* h, ImageMode* format, uint32_t* components) {
    const DDS_PIXELFORMAT& pf = h->ddspf;
    auto fourcc = [&](const char* code) {
        return (pf.dwFlags & 0x4) && kiv_quv_memcmp(&pf.dwFourCC, code, 4) == 0;
    };
    if (fourcc("DXT5")) {
        *format = ImageMode_DXT5, *components = 4;
    } else if (fourcc("DXT3")) {
        *format = ImageMode_DXT3, *components = 4;
    } else if (fourcc("DXT1")) {
        *format = ImageMode_DXT1, *components = 3;
    } else if ((pf.dwFlags == 0x41 || pf.dwFlags == 0x40) && pf.dwRGBBitCount == 32) {
        *format = (pf.dwRBitMask & 0xFF) ? ImageMode_RGBA8888 : ImageMode_BGRA8888;
        *components = 4;
    } else if (pf.dwFlags == 0x40 && pf.dwRGBBitCount == 24) {
        *format = ImageMode_RGB888, *components = 3;
    } else if (pf.dwFlags == 0x2 && pf.dwRGBBitCount == 8) {
        *format = ImageMode_A8, *components = 1;
    } else if (pf.dwFlags == 0x20000 && pf.dwRGBBitCount == 8) {
        *format = ImageMode_L8, *components = 1;
    } else {
        kiv_quv_printf("this type dds image not supported in %s\n", "ImageSpec");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT;
        return false;
    }
    return true;
}

// Bytes of one level with tightly packed rows. Compressed modes round both sides up to whole 4x4
// blocks: 5x3 in DXT1 is 2 * 1 blocks, 16 bytes, and a 1x1 DXT5 level still takes 16.
uint64_t ImageDdsCore::GetImageSize(uint32_t w, uint32_t h, ImageMode mode) {
    // Widened before the 3 is added, so that a width close to the 32-bit limit does not wrap to a
    // tiny block count.
    uint64_t blocks = ((uint64_t(w) + 3) / 4) * ((uint64_t(h) + 3) / 4);
    switch (mode) {
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
        case ImageMode_ARGB8888:
        case ImageMode_BGRA8888:
            return uint64_t(w) * h * 4;
        case ImageMode_A8:
        case ImageMode_L8:
            return uint64_t(w) * h;
        case ImageMode_DXT1:
            return blocks * 8;
        case ImageMode_DXT3:
        case ImageMode_DXT5:
            return blocks * 16;
        case ImageMode_BGR888:
        case ImageMode_RGB888:
            return uint64_t(w) * h * 3;
        default:
            kiv_quv_printf("unable to determine image size\n");
            return 0;
    }
}

// Parses into locals and fills the members at the very end, so a rejected file leaves m_format at
// ImageMode_NONE. A wrong magic or a volume texture sets no error type; callers therefore have to
// test m_format as well as IsError().
ImageDdsCore::ImageDdsCore(const BufferPtr& buffer) {
    const auto* bytes = static_cast<const unsigned char*>(buffer ? buffer->GetAddr() : nullptr);
    size_t size = buffer ? buffer->GetSize() : 0;
    if (!bytes || size < 4 || kiv_quv_memcmp(bytes, "DDS ", 4) != 0) {
        kiv_quv_printf("this file is not dds format.\n");
        return;
    }
    // The whole header must be there before it is copied.
    if (size < kPixelsAt) {
        kiv_quv_printf("this file is not dds format.\n");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
        return;
    }
    DDS_HEADER h;
    // Copied instead of cast, since the buffer address need not be aligned for DDS_HEADER.
    kiv_quv_memcpy(&h, bytes + 4, sizeof h);
    if ((h.dwCaps2 & 0x200000) && h.dwDepth != 0) {
        kiv_quv_printf("ERROR: %s is a volume texture ", "<?>");
        return;
    }
    ImageMode format;
    uint32_t components;
    if (!ImageSpec(&h, &format, &components)) {
        kiv_quv_printf("ERROR: ImageSpec() failed\n");
        return;
    }
    // A count of zero means that the base level alone is stored.
    uint32_t mips = h.dwMipMapCount ? h.dwMipMapCount : 1;
    // Bounds the level index used on pixels[] below; the count comes straight from the file.
    if (mips > kMaxMips) {
        kiv_quv_printf("this type dds image not supported in %s\n", "ImageSpec");
        m_errortype = KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT;
        return;
    }
    uint32_t surfaces = (h.dwCaps2 & 0x200) ? 6 : 1;
    // Data lies surface by surface, each with its full mip chain. For a 64x64 DXT1 texture with
    // three levels of 2048, 512 and 128 bytes, the levels start at 128, 2176 and 2688, and the
    // file must hold at least 2816 bytes.
    uint64_t at = kPixelsAt;
    DDS_IMAGE images[6] = {};
    for (uint32_t s = 0; s < surfaces; ++s) {
        uint32_t w = h.dwWidth, hh = h.dwHeight;
        for (uint32_t level = 0; level < mips; ++level) {
            uint64_t bytes_of_level = GetImageSize(w, hh, format);
            // Every level lies inside the file image.
            if (at + bytes_of_level > size) {
                kiv_quv_printf("this file is not dds format.\n");
                m_errortype = KIV_QUV_ERROR_IMAGE_UNKNOWN;
                return;
            }
            // Points into the caller's buffer; no pixels are copied.
            images[s].pixels[level] = bytes + at;
            at += bytes_of_level;
            w = Half(w), hh = Half(hh);
        }
    }
    m_buffer = bytes;
    m_format = format;
    m_components = components;
    m_width = h.dwWidth;
    m_height = h.dwHeight;
    m_mips = mips;
    m_surfaces = surfaces;
    kiv_quv_memcpy(m_image, images, sizeof images);
}

// Needs just the first four bytes, so the 16-byte prefix read by OpenHeader is enough.
bool ImageDds::IsDds(const BufferPtr& buffer) {
    return StartsWith(buffer, "DDS ", 4);
}

// Expects m_dds to be parsed and its sides checked against INT32_MAX, because the casts to int32_t
// below would otherwise turn negative. The images array becomes m_mips by 1, the shape
// LinkImageFromBuffer later insists on.
bool ImageDds::SetAttributeInfo(ImageAttribute* attr, ImageArray* images, ImageArray*) {
    // Catches the files that the parser turned down without an error type.
    if (m_dds.m_format == ImageMode_NONE) return false;
    attr->m_mode = m_dds.m_format;
    attr->m_clutmode = ImageMode_NONE;
    attr->m_clutsize = 0;
    attr->m_extent = {int32_t(m_dds.m_width), int32_t(m_dds.m_height)};
    attr->m_clip = ImageRect(attr->m_extent);
    attr->m_format = ImageFormat_Dds;
    attr->m_xtype = ImageXType_None;
    attr->m_ytype = ImageYType_None;
    attr->m_resizetype = ImageResizeType_None;
    attr->m_order = ImageOrder_Linear;
    attr->m_pitchalign = 1;
    attr->m_heightalign = 1;
    return images->Init(int32_t(m_dds.m_mips), 1);
}

// Header pass: describes the picture and shapes the images array, but links no pixels.
bool ImageDds::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts) {
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr) {
        kiv_quv_printf("buffer or image attribute not exist\n");
        return false;
    }
    m_dds = ImageDdsCore(buffptr);
    if (m_dds.IsError()) {
        kiv_quv_printf("m_dds object error occured\n");
        SetErrorType(m_dds.m_errortype);
        return false;
    }
    // Sides that do not fit the attribute's signed extent describe no image.
    if (m_dds.m_width > INT32_MAX || m_dds.m_height > INT32_MAX ||
        !SetAttributeInfo(attr, images, cluts)) {
        kiv_quv_printf("SetAttributeInfo() error\n");
        return false;
    }
    return true;
}

// Parses the buffer again rather than relying on the earlier SetAttribute call, then points one
// ImageBuffer per mip level into it. The buffer's memory must stay valid for as long as the images
// are used.
bool ImageDds::LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray* cluts) {
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr || !images || !cluts) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LinkImageFromBuffer");
        return false;
    }
    SetErrorType(0);
    m_dds = ImageDdsCore(buffptr);
    if (m_dds.IsError() || m_dds.m_format == ImageMode_NONE) {
        kiv_quv_printf("m_dds object error occured\n");
        // A file refused without an error type still has to report one here.
        SetErrorType(m_dds.IsError() ? m_dds.m_errortype : KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    // The loop below takes one buffer per level, so the array must have the shape given by
    // SetAttributeInfo.
    if (!(images->GetArraySize() == ImagePoint{int32_t(m_dds.m_mips), 1})) {
        kiv_quv_printf("images array size failed\n");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    // Cube maps are turned down here and not in SetAttribute, so their header can still be read.
    if (m_dds.m_surfaces == 6) {
        kiv_quv_printf(
            "Texture3D and TextureCubeMap not supported yet (although the data has been "
            "correctly loaded)\n");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
        return false;
    }
    uint32_t w = m_dds.m_width, h = m_dds.m_height;
    for (uint32_t level = 0; level < m_dds.m_mips; ++level) {
        ImageBuffer* b = images->GetBuffer(int32_t(level));
        b->buff = const_cast<unsigned char*>(m_dds.m_image[0].pixels[level]);
        // Sizes are recomputed with the same halving as in the constructor; if the two differed,
        // size and pointer would no longer belong to the same level.
        b->size = uint32_t(ImageDdsCore::GetImageSize(w, h, m_dds.m_format));
        w = Half(w), h = Half(h);
    }
    return true;
}

}  // namespace quv::image
