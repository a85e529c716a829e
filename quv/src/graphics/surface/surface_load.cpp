// Surfaces from decoded pictures, and pixel copies into pages.
#include <cstring>

#include "graphics/surface/surface.h"
#include "misc/image/filter/resize.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {
namespace {

using quv::image::ImageExtent;
using quv::image::ImageRect;

// Halves with truncation but never goes below 1: 5 gives 2, 1, 1 for levels 1 to 3.
int Halved(int v, int level) {
    for (int k = 0; k < level; ++k) v = v / 2 ? v / 2 : 1;
    return v;
}

// The image layer's reason why a picture could not be turned or mirrored.
int32_t TransformError() {
    // The image layer may have recorded no negative code even though the transform gave no
    // picture; the fallback keeps DecodeImage from returning success in that case.
    const int32_t error = quv::image::Image::GetErrorType();
    return error < 0 ? error : kSurfaceWrongKind;
}

}  // namespace

// Gathers what a copy into one level needs. A negative level stands for the base level here, while
// Copy also reads it as a request to rebuild the smaller levels. row_bytes covers just the
// picture's pixels and stride the whole row in memory, so the difference between them is padding.
Surface::LevelGeometry Surface::Level(int page, int level) const {
    const int lv = level < 0 ? 0 : level;
    LevelGeometry g;
    g.dst = GetPagePtr(page, lv);
    g.rows = GetCopyHeight(0, lv);
    g.stride = GetStride(lv);
    g.width = Halved(m_width, lv);
    g.row_bytes = PixelsToBytes(g.width);
    return g;
}

// Checks the page and level, sends DXT and YUV pictures to their own methods, and otherwise copies
// straight when the orders agree or converts from linear. A line_bytes of 0 means packed source
// rows. Converting between tiled and swizzled, or back to linear, is refused.
int32_t Surface::Copy(int page, const uint8_t* src, ImageOrder src_order, int line_bytes,
                      int level) {
    if (page < 0 || page >= m_num_page || !src || level >= m_num_level) return kSurfaceBadArgument;
    if (m_format >= ImageMode_DXT1 && m_format <= ImageMode_DXT5)
        return Copy_DXTC(page, src, src_order, level < 0 ? 0 : level);
    if (m_format == ImageMode_YUV420P2 || m_format == ImageMode_YUV420P3)
        return Copy_YUV420PX(page, src, src_order, line_bytes, level);
    const LevelGeometry g = Level(page, level);
    if (!g.dst) return kSurfaceNoMemory;
    uint8_t* dst = g.dst;
    const int rows = g.rows, width = g.width;
    const int32_t stride = g.stride, row_bytes = g.row_bytes;
    // Each level's own pitch; a row never reaches past the level's stride.
    const int32_t pitch = line_bytes ? line_bytes : row_bytes;
    // A linear picture 100 pixels wide with 4 bytes each has 400 bytes a row, and its stride after
    // rounding to 104 pixels is 416. Packed source rows are then copied one by one, 400 bytes
    // each, and the last 16 bytes of each row stay as they were.
    const int32_t copied = row_bytes < stride ? row_bytes : stride;
    if (src_order == m_order && (m_order == ImageOrder_Linear || m_order == ImageOrder_Swizzle ||
                                 m_order == ImageOrder_Tiled)) {
        // Equal pitches allow one copy, which includes the padding, so the source must hold `rows`
        // full strides.
        if (pitch == stride) {
            FastMemcpy(dst, src, size_t(rows) * size_t(stride));
        } else {
            for (int r = 0; r < rows; ++r)
                FastMemcpy(dst + size_t(r) * stride, src + size_t(r) * pitch, size_t(copied));
        }
    } else if (src_order == ImageOrder_Linear && m_order == ImageOrder_Tiled) {
        ConvertTiledFormat(dst, src, width, rows);
    } else if (src_order == ImageOrder_Linear && m_order == ImageOrder_Swizzle) {
        const int32_t r = ConvertSwizzleFormat(dst, src, width, rows);
        if (r < 0) return r;
    } else {
        kiv_quv_printf("unsupported order\n");
        return kSurfaceWrongKind;
    }
    // Naming a level leaves the others alone, which lets DecodeImage fill the levels one after
    // another without each copy overwriting the rest.
    if (m_num_level > 1 && level < 0) CreateMipmap();
    return 0;
}

// A plain memcpy, so the two ranges must not overlap.
void Surface::FastMemcpy(void* dst, const void* src, size_t n) {
    std::memcpy(dst, src, n);
}

// Accepts just packed linear pictures given as a whole, with line_bytes 0 and level -1, because
// the positions of the planes in the source are computed from the picture size alone.
int32_t Surface::Copy_YUV420PX(int page, const uint8_t* src, ImageOrder src_order, int line_bytes,
                               int level) {
    if (src_order != ImageOrder_Linear || line_bytes != 0 || level != -1) {
        kiv_quv_printf("src_order=%d, line_bytes=%d, level=%d\n", int(src_order), line_bytes,
                       level);
        return kSurfaceBadParameter;
    }
    uint8_t* dst = GetPagePtr(page);
    if (!m_tex_pages || !dst || !src) return 0;
    // Luma rows, then one interleaved chroma plane (P2) or two half-height planes (P3).
    // The chroma pitch of the page layout: from the picture width, so an odd width cannot run the
    // planes past the page.
    const size_t luma_pitch = size_t(m_tex_width);
    const size_t chroma_pitch = size_t(((m_width >> 1) + 7) & ~7);
    const size_t width = size_t(m_width), half = size_t(m_width) / 2;
    // Both layouts are handled as rows of half the width. A 64 x 48 picture has 48 chroma rows of
    // 32 bytes either way: 48 rows of one plane, or 24 rows in each of two.
    const int chroma_rows = m_format == ImageMode_YUV420P2 ? m_height : 2 * (m_height / 2);
    // Equal pitches copy the plane in one go. Otherwise from_pitch bytes go into each row and the
    // padding behind them is left alone, which needs a to_pitch no smaller than from_pitch.
    auto rows = [](uint8_t* to, size_t to_pitch, const uint8_t* from, size_t from_pitch, int n) {
        if (to_pitch == from_pitch) {
            std::memcpy(to, from, to_pitch * size_t(n));
            return;
        }
        for (int r = 0; r < n; ++r)
            std::memcpy(to + size_t(r) * to_pitch, from + size_t(r) * from_pitch, from_pitch);
    };
    // In the page, chroma begins after m_tex_height luma rows, padding included, as SetMemParam_
    // counts them. In the source it follows the m_height packed rows directly.
    rows(dst, luma_pitch, src, width, m_height);
    rows(dst + luma_pitch * size_t(m_tex_height), chroma_pitch, src + width * size_t(m_height),
         half, chroma_rows);
    return 0;
}

// Builds each level from the one before it, so level 0 must hold its final pixels first. It
// handles pixel_bits 5 only, that is 4-byte pixels. Without page memory it fails if the page
// should have a size and otherwise has nothing to do.
int32_t Surface::CreateMipmap() {
    if (m_pixel_bits != 5) return kSurfaceWrongKind;
    uint8_t* src = GetPagePtr(m_page_counter);
    if (!src) return m_page_size > 0 ? kSurfaceNoMemory : 0;
    int stride = m_stride, height = m_tex_height, width = m_tex_width;
    for (int level = 1; level < m_num_level; ++level) {
        // Levels lie back to back, each with half the stride of the last. For 64 x 64 with stride
        // 256, level 1 starts at 16384 with stride 128, and level 2 at 16384 + 128 * 32 = 20480.
        uint8_t* dst = src + size_t(stride) * size_t(height);
        // The stride stops at 4 bytes, one pixel, so that narrow levels keep a usable row.
        const int dst_stride = stride > 4 ? stride / 2 : stride;
        quv::image::filter::ResizeHalf(dst, src, dst_stride, stride, width, height);
        width /= 2;
        height = height / 2 ? height / 2 : 1;
        src = dst;
        stride = dst_stride;
    }
    return 0;
}

// Copies the base level of a page between surfaces of equal format and size. The source's own
// stride goes along, because its rows may carry padding that packed rows lack. The destination
// page is checked by the Copy it calls, and level -1 makes that Copy rebuild the smaller levels.
int32_t Surface::Copy(int dst_page, const quv::intrusive_ptr<Surface>& src, int src_page) {
    if (!src || src_page < 0 || src_page >= src->m_num_page) return kSurfaceBadArgument;
    if (src->m_format != m_format || src->m_width != m_width || src->m_height != m_height)
        return kSurfaceNotSupported;
    const uint8_t* pixels = src->GetPagePtr(src_page);
    if (!pixels) return kSurfaceNoMemory;
    return Copy(dst_page, pixels, src->m_order, src->m_stride, -1);
}

// Fills the area between the picture and the edges of its texture memory: the end of each picture
// row, then the whole rows below. `color` must supply 4 bytes for the 32-bit formats and 1 for the
// others. Just the linear order is handled, since elsewhere the padding is not one run at the end
// of a row.
int32_t Surface::FillPadding(int page, const void* color, int level) {
    if (!color) return kSurfaceBadParameter;
    if (m_order != ImageOrder_Linear) return kSurfaceWrongKind;
    const int lv = level < 0 ? 0 : level;
    const LevelGeometry g = Level(page, level);
    if (!g.dst) return kSurfaceNoMemory;
    uint8_t* dst = g.dst;
    const int rows = g.rows, width = g.width;
    const int32_t stride = g.stride, row_bytes = g.row_bytes;
    int height = m_tex_height;
    // Halves the texture height down to no less than 1, in step with the halving of the picture
    // width.
    for (int k = 0; k < lv && height >= 2; ++k) height /= 2;
    if (rows == height && stride == row_bytes) return 0;
    uint8_t pattern[4];
    size_t unit;
    const auto* c = static_cast<const uint8_t*>(color);
    switch (m_format) {
        case ImageMode_RGBA8888:
        case ImageMode_BGRA8888:
            std::memcpy(pattern, c, 4), unit = 4;
            break;
        case ImageMode_A8:
        case ImageMode_L8:
        case ImageMode_index8:
            pattern[0] = c[0], unit = 1;
            break;
        case ImageMode_index4:
            // One byte holds two pixels, so the 4-bit index is put in both halves: 7 becomes 0x77.
            pattern[0] = uint8_t((c[0] & 15) | (c[0] & 15) << 4), unit = 1;
            break;
        default:
            return kSurfaceWrongKind;
    }
    auto fill = [&](uint8_t* from, size_t bytes) {
        // The pattern restarts at each call. That keeps the colour bytes in place because each
        // fill begins on a pixel boundary, either at the end of the picture row or at the start of
        // a row.
        for (size_t i = 0; i < bytes; ++i) from[i] = pattern[i % unit];
    };
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = dst + size_t(r) * stride;
        // With an odd width the last byte is shared: its low half is the last picture pixel and
        // its high half is padding. The colour goes into the high half alone.
        if (m_format == ImageMode_index4 && (width & 1)) row[row_bytes - 1] |= pattern[0] & 0xF0;
        if (row_bytes < stride) fill(row + row_bytes, size_t(stride - row_bytes));
    }
    for (int r = rows; r < height; ++r) fill(dst + size_t(r) * stride, size_t(stride));
    return 0;
}

// Passes the cancel callback, the part to decode and the target size to the image before it is
// decoded. For GIM, DDS and GXT pictures it returns at once, so none of these options reaches
// them.
int32_t Surface::SetDecodeImageOption(LoadOption* option, quv::image::Image& image) {
    const quv::image::ImageFormat format = image.GetFormat();
    if (!option || format == quv::image::ImageFormat_Gim || format == quv::image::ImageFormat_Dds ||
        format == quv::image::ImageFormat_Gxt) {
        return 0;
    }
    image.SetDecodeCancelFunc(option->cancel_func, option->cancel_userdata);
    const ImageExtent whole = image.GetExtent();
    ImageExtent size = whole;
    const ImageRect& sub = option->sub_rect;
    if (sub.extent.w > 0 && sub.extent.h > 0) {
        // The part is clipped to the picture, and the right and bottom edges are computed from the
        // unclipped origin. In a 100 x 80 picture, origin (-10, 20) with extent 50 x 100 gives
        // left 0, right 40, top 20, bottom 80, so 40 x 60 pixels remain.
        const int left = sub.origin.x > 0 ? sub.origin.x : 0;
        const int top = sub.origin.y > 0 ? sub.origin.y : 0;
        const int right =
            sub.origin.x + sub.extent.w < whole.w ? sub.origin.x + sub.extent.w : whole.w;
        const int bottom =
            sub.origin.y + sub.extent.h < whole.h ? sub.origin.y + sub.extent.h : whole.h;
        if (right <= left || bottom <= top) return kSurfaceBadArgument;
        size = {right - left, bottom - top};
        image.SetDecSubRect(ImageRect({left, top}, size));
    }
    const ImageExtent& box = option->scale;
    if (box.w > 0 && box.h > 0 && size.h > 0) {
        // Fits the clipped part, not the whole picture, into the box and keeps its proportions.
        // For 200 x 100 in a 64 x 64 box, a is 2 and the box ratio is 1, so the width decides and
        // the result is 64 x 32. The size.h test above keeps the division from meeting zero.
        const float a = float(size.w) / float(size.h);
        ImageExtent fitted = float(box.w) / float(box.h) > a
                                 ? ImageExtent{int(a * float(box.h)), box.h}
                                 : ImageExtent{box.w, int(float(box.w) / a)};
        // A very long or tall picture still keeps a side of one pixel.
        if (fitted.w < 1) fitted.w = 1;
        if (fitted.h < 1) fitted.h = 1;
        image.SetDecExtent(fitted, option->resize_type);
    }
    return 0;
}

// Runs the picture through options, rotation and mirroring, gets a surface, then copies the levels
// and attaches the palette. The options are set on the image before it is turned, so the part and
// scale refer to the unturned picture. On the failures after allocation surf is cleared, so the
// caller is not left with a half-filled surface.
int32_t Surface::DecodeImage(SurfacePool* pool, LoadOption* option,
                             quv::intrusive_ptr<Surface>& surf, const quv::image::ImagePtr& image) {
    if (!image) return kSurfaceBadArgument;
    SetDecodeImageOption(option, *image);
    // The turned or mirrored picture is decoded; a picture that cannot be turned fails. A
    // derived image reads its parent, so the turned one is kept while the mirrored one lives.
    quv::image::ImagePtr rotated = image, working = image;
    if (option && option->rotate_type != quv::image::ImageRotateType_None) {
        working = rotated = image->Rotate(option->rotate_type);
        if (!working) return TransformError();
    }
    if (option && option->flip_type != quv::image::ImageFlipType_None) {
        working = rotated->Flip(option->flip_type);
        if (!working) return TransformError();
    }
    const ImageExtent extent = working->GetExtent();
    const quv::image::ImagePoint array = working->GetArraySize();
    const int levels = array.x >= 2 ? array.x : 1;
    const int pages = array.y > 0 ? array.y : 1;
    // A picture with one level is copied with -1, so a callback's surface with more levels gets
    // them built by Copy. A picture that brings its own levels starts at 0 and fills them one by
    // one.
    int target = levels == 1 ? -1 : 0;
    if (option && option->cb_alloc_surface) {
        // Cleared first, so a callback that sets nothing is seen as a failed allocation and not as
        // success with an older surface.
        surf = nullptr;
        option->cb_alloc_surface(surf, pool, working, pages, levels,
                                 option->alloc_surface_userdata);
    } else {
        // Tiling is chosen just for linear pictures, the one source order that Copy can convert to
        // tiled. Others keep the order they were decoded in.
        ImageOrder order = working->GetOrder();
        if (option && option->image_order == ImageOrder_Tiled && order == ImageOrder_Linear)
            order = ImageOrder_Tiled;
        surf = quv::intrusive_ptr<Surface>(new Surface(pool, extent.w, extent.h, working->GetMode(),
                                                       order, TypeTexture, pages, levels));
    }
    if (!surf) return kSurfaceNoMemory;
    if (!surf->IsAllocated()) {
        surf = nullptr;
        return kSurfaceNoMemory;
    }
    // A DDS keeps each further level's rows without gaps at the level's own width, the pitch
    // the copy takes for 0; its attribute does not halve, so it knows only the first level's.
    const bool tight_levels = working->GetFormat() == quv::image::ImageFormat_Dds;
    for (int i = 0; i < levels; ++i) {
        working->SetArrayPos({i, 0});
        const quv::image::ImageBuffer pixels = working->ToBuffer(true);
        if (!pixels.buff) {
            surf = nullptr;
            return quv::image::Image::GetErrorType();
        }
        const int pitch = i > 0 && tight_levels ? 0 : int(working->GetMemPitch(i));
        // A callback may return a surface with fewer levels than the picture; the test stops at
        // the first level that does not fit.
        const int32_t r = target < surf->m_num_level
                              ? surf->Copy(0, static_cast<const uint8_t*>(pixels.buff),
                                           working->GetOrder(), pitch, target)
                              : kSurfaceBadArgument;
        if (r != 0) {
            surf = nullptr;
            return r;
        }
        ++target;
    }
    const ImageMode mode = working->GetMode();
    if (mode == ImageMode_index4 || mode == ImageMode_index8) {
        const quv::image::ImageBuffer palette = working->ToCLUTBuffer(true);
        if (palette.buff && working->GetCLUTMode() == ImageMode_RGBA8888) {
            // Palette entries are 4 bytes each, so 1024 bytes make 256 entries.
            quv::intrusive_ptr<SurfaceCLUT> clut(
                new SurfaceCLUT(pool, ImageMode_RGBA8888, int(palette.size / 4)));
            if (clut && clut->GetCLUT()) clut->Copy(palette.buff);
            if (clut) surf->AttachCLUT(clut);
        } else if (!palette.buff && mode == ImageMode_index8) {
            surf->SetPixelFormat(ImageMode_A8);  // the same 8 bits, read as alpha
        }
    }
    return 0;
}

// Load frees its buffer as soon as this returns, so nothing that surf keeps may point into buf.
int32_t Surface::DecodeImage(SurfacePool* pool, LoadOption* option,
                             quv::intrusive_ptr<Surface>& surf, void* buf, size_t size) {
    const quv::image::ImagePtr image = quv::image::Image::Open(
        buf, size, option ? option->decode_heap : nullptr, quv::image::ImageFormat_None);
    if (!image) return quv::image::Image::GetErrorType();
    return DecodeImage(pool, option, surf, image);
}

namespace {

// Reads the whole file into `buf`, leaving the position where it was; a short read fails.
int32_t ReadWhole(quv::File& file, void* buf, long long size) {
    // Remembers the position so it can be restored. The seek back comes before the checks on the
    // read, so a failed or short read also leaves the file where it was. A read error is reported
    // ahead of a failed seek back.
    const int64_t here = file.Seek(0, quv::File::SEEK_FROM_CURRENT);
    if (here < 0) return int32_t(here);
    const int64_t start = file.Seek(0, quv::File::SEEK_FROM_START);
    if (start < 0) return int32_t(start);
    const int32_t got = file.Read(buf, size_t(size));
    const int64_t back = file.Seek(here, quv::File::SEEK_FROM_START);
    if (got < 0) return got;
    if (got != size) return quv::image::KIV_QUV_ERROR_IMAGE_FILE_READ;
    return back < 0 ? int32_t(back) : 0;
}

}  // namespace

// Reads the file into a buffer and decodes it from there, or opens it straight from the file when
// there is no buffer: with direct_load, for an empty file, or when the allocation gives null. The
// outcome of the buffered path is stored in the option as well as shown by the returned surface.
quv::intrusive_ptr<Surface> Surface::Load(SurfacePool* pool, quv::FilePtr src, LoadOption* option) {
    if (!src) {
        if (option)
            option->error = kSurfaceBadParameter, option->size = 0, option->data_buff = nullptr;
        return nullptr;
    }
    // Stands in for a missing option, so the code below can read and write `o` without testing for
    // null.
    LoadOption defaults;
    LoadOption& o = option ? *option : defaults;
    long long size = 0;
    uint32_t read_offset = o.read_offset, read_size = o.read_size;
    if (!o.direct_load) {
        size = src->GetFileSize();
        if (size < 0) {
            o.error = int32_t(size);
            return nullptr;
        }
        if (size > 0xFFFFFFFFll) {
            o.error = kSurfaceNoMemory;
            return nullptr;
        }
        // Limits the range to the file. With 1000 bytes and offset 200, a read_size of 0 or 900
        // both become 800. The sum is formed in 64 bits because two large 32-bit values could wrap
        // round and pass the test.
        if (read_offset > size) read_offset = uint32_t(size);
        if (read_size == 0 || uint64_t(read_offset) + read_size > uint64_t(size))
            read_size = uint32_t(size - read_offset);
    }
    void* buffer = nullptr;
    // The allocation callback can clear this flag; the buffer is then decoded as the callback left
    // it, without reading the file.
    bool read_flag = true;
    if (size > 0) {
        if (o.data_load_heap) {
            buffer = o.data_load_heap->kiv_quv_malloc(size_t(size));
        } else if (o.cb_alloc_heap) {
            buffer = o.cb_alloc_heap(size_t(size), &read_flag, o.alloc_heap_userdata);
        } else {
            buffer = kiv_quv_malloc(size_t(size));
        }
    }
    quv::intrusive_ptr<Surface> surf;
    if (buffer) {
        int32_t result = read_flag ? ReadWhole(*src, buffer, size) : 0;
        if (result == 0) {
            // The whole file is in the buffer, so the requested part is picked here by offset and
            // not by a seek.
            result =
                DecodeImage(pool, &o, surf, static_cast<uint8_t*>(buffer) + read_offset, read_size);
            if (result < 0) surf = nullptr;
            if (result > 0) result = 0;
        }
        // Follows the order of the allocation above, so memory returns to the heap it came from.
        // With an allocation callback but no free callback the buffer is not released, and
        // data_buff gives the caller its address.
        if (o.data_load_heap) {
            o.data_load_heap->kiv_quv_free(buffer);
        } else if (o.cb_alloc_heap || o.cb_free_heap) {
            if (o.cb_free_heap) o.cb_free_heap(buffer, o.free_heap_userdata);
        } else {
            kiv_quv_free(buffer);
        }
        o.error = result;
        o.size = size;
        o.data_buff = buffer;
        return result == 0 ? surf : nullptr;
    }
    const quv::image::ImagePtr image = quv::image::Image::Open(
        src, o.decode_heap, quv::image::ImageFormat_None, read_offset, read_size);
    if (!image) return nullptr;
    if (DecodeImage(pool, &o, surf, image) != 0) {
        o.error = kSurfaceNoMemory;
        return nullptr;
    }
    return surf;
}

// Decodes from memory that the caller keeps and frees. A null buffer or a size of zero or less
// gives kSurfaceBadParameter without decoding, and the option's error is set on success too, which
// clears an older value.
quv::intrusive_ptr<Surface> Surface::Load(SurfacePool* pool, void* buf, long long size,
                                          LoadOption* option) {
    quv::intrusive_ptr<Surface> surf;
    const int32_t r = buf && size > 0 ? DecodeImage(pool, option, surf, buf, size_t(uint32_t(size)))
                                      : kSurfaceBadParameter;
    if (option) option->error = r;
    if (r < 0) surf = nullptr;
    return surf;
}

}  // namespace quv::graph
