// The GIM adapter: a bounded walk of the chunk tree, the descriptor tables and the links.
#include "misc/image/image/image_gim.h"

#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

namespace {

// Points the caller's arrays at the pixels and palettes of a GIM image held in memory; only
// descriptors are copied. LoadImage does the shared work: from the file chunk, which follows the
// 16-byte header, it finds the first picture chunk and then its image and palette chunks.
// SetAttribute fills the attribute and sizes the arrays from these descriptors.
// LinkImageFromBuffer walks the tree again and sets the element pointers, so it needs arrays
// already of that shape. Linked elements are valid only while the buffer's memory is.
constexpr uint64_t kFileChunkAt = 16;

// [at, at + length) inside a buffer of `size` bytes.
bool Inside(uint64_t at, uint64_t length, uint64_t size) {
    // Subtracting instead of adding avoids a wrapped sum. With size 100, at 90 and length 20, the
    // test is 20 <= 10 and fails.
    return at <= size && length <= size - at;
}

// Copies the value out because offsets taken from the file need not be aligned for T. There is no
// bounds check here, so callers test the range first.
template <class T>
T Read(const unsigned char* base, uint64_t at) {
    T value;
    kiv_quv_memcpy(&value, base + at, sizeof value);
    return value;
}

// The first child of type `type` of the chunk at `parent`, or 0. Every sibling lies inside
// the parent; a step below the chunk size (0 loops for ever) ends the walk as damaged.
bool FindChild(const unsigned char* base, uint64_t size, uint64_t parent, uint16_t type,
               uint64_t* found) {
    GimChunk p = Read<GimChunk>(base, parent);
    // A chunk's next_offs is also its length, so a parent at 16 with next_offs 200 has its
    // children below 216.
    uint64_t end = parent + p.next_offs;
    *found = 0;
    // An offset of 0 means no children, which is a valid result with *found 0; 1 to 15 would point
    // into the chunk's own header and counts as damage.
    if (p.child_offs < sizeof(GimChunk)) return p.child_offs == 0;
    for (uint64_t at = parent + p.child_offs; at < end;) {
        if (!Inside(at, sizeof(GimChunk), size)) return false;
        GimChunk c = Read<GimChunk>(base, at);
        if (c.type == type) {
            *found = at;
            return true;
        }
        if (c.next_offs < sizeof(GimChunk)) return false;
        at += c.next_offs;
    }
    // Reaching the end without a match is no error; callers tell it from damage by *found being 0.
    return true;
}

// The descriptor of the chunk at `at`, checked with its element table and every element.
bool ReadDescriptor(const unsigned char* base, uint64_t size, uint64_t at,
                    ImageGim::Descriptor* out) {
    // A chunk that was not found is at 0, which no real child can be, and leaves the descriptor
    // empty with success.
    if (at == 0) return true;
    GimChunk c = Read<GimChunk>(base, at);
    uint64_t d = at + c.data_offs;
    if (!Inside(d, sizeof(GimImage), size)) return false;
    GimImage g = Read<GimImage>(base, d);
    // Levels times frames is taken in 64 bits, as two 16-bit counts can exceed a signed int.
    uint64_t count = uint64_t(g.level_count) * g.frame_count;
    uint64_t table = d + g.offsets;
    if (!Inside(table, count * 4, size)) return false;
    // Table entries count from the descriptor, not from the file start. At least one byte of each
    // element must exist, which keeps the size calculation in LinkImageFromBuffer above zero.
    for (uint64_t i = 0; i < count; ++i)
        if (!Inside(d + Read<uint32_t>(base, table + i * 4), 1, size)) return false;
    out->addr = base + d;
    out->desc = g;
    return true;
}

}  // namespace

bool ImageGim::IsGim(const BufferPtr& buffer) {
    // The header is 16 bytes, so shorter buffers are turned away before it is read.
    if (!buffer || !buffer->GetAddr() || buffer->GetSize() < 16) return false;
    GimHeader h = Read<GimHeader>(static_cast<const unsigned char*>(buffer->GetAddr()), 0);
    return h.signature == GimFormat_Signature && h.version == GimFormat_Version &&
           h.style == GimFormat_StyleTesk;
}

ImageMode ImageGim::ConvertMode(uint16_t format) {
    static const ImageMode kModes[] = {ImageMode_XBGR0565, ImageMode_ABGR1555, ImageMode_ABGR4444,
                                       ImageMode_RGBA8888, ImageMode_index4,   ImageMode_index8,
                                       ImageMode_index16,  ImageMode_index32,  ImageMode_DXT1,
                                       ImageMode_DXT3,     ImageMode_DXT5};
    // Format 5 gives index8, while 11 and above fall outside the table and give ImageMode_NONE.
    return format < 11 ? kModes[format] : ImageMode_NONE;
}

ImageOrder ImageGim::ConvertOrder(uint16_t order) {
    return order == 0 ? ImageOrder_Linear : order == 1 ? ImageOrder_Swizzle : ImageOrder_NONE;
}

ImageXType ImageGim::ConvertXType(uint16_t t) {
    return t == 1 ? ImageXType_HalfSize : t == 2 ? ImageXType_ConstantSize : ImageXType_None;
}

ImageYType ImageGim::ConvertYType(uint16_t t) {
    return t == 3 ? ImageYType_Sequence : ImageYType_None;
}

// On success either descriptor may still have a null addr, which means the picture has no such
// chunk, so callers test addr before using desc.
bool ImageGim::LoadImage(const BufferPtr& buffer, Descriptor* image, Descriptor* clut) {
    *image = *clut = Descriptor();
    const auto* base = static_cast<const unsigned char*>(buffer->GetAddr());
    uint64_t size = buffer->GetSize();
    if (!Inside(kFileChunkAt, sizeof(GimChunk), size) ||
        Read<GimChunk>(base, kFileChunkAt).type != 2) {
        kiv_quv_printf("cannot load picture ( wrong file chunk ) in %s\n", "LoadImage");
        return false;
    }
    GimChunk file = Read<GimChunk>(base, kFileChunkAt);
    // The file chunk starts at 16, so its length plus 16 must fit in the buffer; the sum is made
    // in 64 bits so that a huge length cannot wrap.
    if (uint64_t(file.next_offs) + 16 > size || file.next_offs < sizeof(GimChunk)) {
        kiv_quv_printf("cannot load picture ( input buffsize too small) in %s\n", "LoadImage");
        return false;
    }
    uint64_t picture = 0;
    if (!FindChild(base, size, kFileChunkAt, 3, &picture) || picture == 0) {
        kiv_quv_printf("cannot load picture ( wrong index ) in %s\n", "LoadImage");
        return false;
    }
    uint64_t image_chunk = 0, clut_chunk = 0;
    // FindChild has checked only the picture's 16-byte header, so its full length is tested before
    // its children are searched.
    if (!Inside(picture, Read<GimChunk>(base, picture).next_offs, size) ||
        !FindChild(base, size, picture, 4, &image_chunk) ||
        !FindChild(base, size, picture, 5, &clut_chunk) ||
        !ReadDescriptor(base, size, image_chunk, image) ||
        !ReadDescriptor(base, size, clut_chunk, clut)) {
        kiv_quv_printf("cannot load picture ( wrong index ) in %s\n", "LoadImage");
        *image = *clut = Descriptor();
        return false;
    }
    // A descriptor alignment of 0 has no meaning.
    for (const Descriptor* d : {image, clut})
        if (d->addr && (d->desc.pitch_align == 0 || d->desc.height_align == 0)) return false;
    return true;
}

bool ImageGim::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray* cluts) {
    Descriptor found_image, found_clut;
    if (!buffptr || !buffptr->GetAddr() || !attr ||
        !LoadImage(buffptr, &found_image, &found_clut)) {
        kiv_quv_printf("LoadImage() failed in %s\n", "SetAttribute");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    const GimImage* image = found_image.addr ? &found_image.desc : nullptr;
    const GimImage* clut = found_clut.addr ? &found_clut.desc : nullptr;
    // An absent image or palette leaves its part of the attribute and its array as they were.
    if (image) {
        attr->m_extent = {image->width, image->height};
        attr->m_clip = ImageRect(attr->m_extent);
        attr->m_format = ImageFormat_Gim;
        attr->m_mode = ConvertMode(image->format);
        attr->m_order = ConvertOrder(image->order);
        attr->m_xtype = ConvertXType(image->level_type);
        attr->m_ytype = ConvertYType(image->frame_type);
        attr->m_pitchalign = image->pitch_align;
        attr->m_heightalign = image->height_align;
        // Levels become columns and frames rows, the same shape that LinkImageFromBuffer later
        // compares.
        images->Init(image->level_count, image->frame_count);
    }
    if (clut) {
        attr->m_clutsize = clut->width;
        attr->m_clutmode = ConvertMode(clut->format);
        cluts->Init(clut->level_count, clut->frame_count);
    }
    return true;
}

bool ImageGim::LinkImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray* cluts) {
    Descriptor image, clut;
    if (!buffptr || !buffptr->GetAddr() || !attr || !LoadImage(buffptr, &image, &clut)) {
        kiv_quv_printf("LoadImage() failed in %s\n", "LinkImageFromBuffer");
        SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
        return false;
    }
    auto link = [&](const Descriptor& found, ImageArray* array) {
        const GimImage* g = &found.desc;
        // The table is walked by the array's element count, so a different shape would read past
        // the entries that were checked.
        if (!(array->GetArraySize() == ImagePoint{g->level_count, g->frame_count})) {
            kiv_quv_printf("images array size failed in %s\n", "LinkImageFromBuffer");
            SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
            return false;
        }
        const unsigned char* d = found.addr;
        const auto* table = d + g->offsets;
        // Bytes from the descriptor to the end of the buffer. With a descriptor at 100 in a
        // 1000-byte buffer this is 900, and an element at offset 800 is cut to at most 100 bytes.
        uint64_t end = buffptr->GetSize() -
                       uint64_t(d - static_cast<const unsigned char*>(buffptr->GetAddr()));
        for (int32_t i = 0; i < array->GetMax(); ++i) {
            uint32_t offset;
            kiv_quv_memcpy(&offset, table + i * 4, 4);
            ImageBuffer* b = array->GetBuffer(i);
            // The element borrows the buffer's memory, so writes through it would change the file
            // image.
            b->buff = const_cast<unsigned char*>(d + offset);
            // An element reaches no further than the file image.
            if (b->size > end - offset) b->size = uint32_t(end - offset);
        }
        return true;
    };
    if (image.addr) {
        // The attribute comes from the caller, so its alignments are compared with the file's;
        // otherwise rows would be addressed with the wrong pitch.
        if (attr->GetPitchAlign() != image.desc.pitch_align ||
            attr->GetHeightAlign() != image.desc.height_align) {
            kiv_quv_printf("image attribute align failed in %s\n", "LinkImageFromBuffer");
            SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
            return false;
        }
        if (!link(image, images)) return false;
    }
    // A picture without a palette succeeds and leaves cluts untouched.
    return !clut.addr || link(clut, cluts);
}

}  // namespace quv::image
