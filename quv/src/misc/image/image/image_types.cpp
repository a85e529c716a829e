// Size rules of the image attribute and the buffer management of the image array.
#include "misc/image/image/image_types.h"

#include <new>

#include "misc/allocator/heap_allocator.h"
#include "misc/image/image/image.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "std/stdc/kiv_quv_string.h"

namespace quv::image {

// Computes the row pitch, height and byte size of an image at each mip level, and manages the
// buffers holding those levels for each frame. An array is used in order: Init builds a grid of
// empty elements, a SetSize call records byte counts, then Alloc attaches owned memory or SetLink
// marks foreign memory as attached. The flags m_empty and m_needfree carry that state to Free and
// Reset, which release owned blocks only. MemAlloc and MemFree pick the heap from their allocator
// argument, so a block must be freed with the allocator that made it.
void* MemAlloc(memory::HeapAllocator* allocator, size_t size) {
    if (size > kMaxBufferSize) return nullptr;
    return allocator ? allocator->kiv_quv_malloc(size) : kiv_quv_malloc(size);
}

void MemFree(memory::HeapAllocator* allocator, void* p) {
    if (!p) return;
    if (allocator)
        allocator->kiv_quv_free(p);
    else
        kiv_quv_free(p);
}

namespace {

// Rounds up, so a positive side never shrinks to 0: 5 gives 3, 2, 1 and then stays at 1. The
// 64-bit sum keeps INT32_MAX + 1 from overflowing.
int32_t Halve(int32_t v) {
    return static_cast<int32_t>((static_cast<int64_t>(v) + 1) / 2);
}

// Divides rather than masks, so the alignment need not be a power of two: 30 aligned to 16 is 45 /
// 16 * 16 = 32.
uint64_t AlignUp(uint64_t value, uint32_t align) {
    if (align <= 1) return value;
    return (value + align - 1) / align * align;
}

// Rounds up to whole bytes for modes under 8 bits: 5 pixels of 4 bits are 20 bits, hence 3 bytes.
uint64_t RowBytes(int32_t width, uint32_t bits) {
    if (width <= 0) return 0;
    return (static_cast<uint64_t>(width) * bits + 7) / 8;
}

}  // namespace

uint32_t ImageAttribute::GetPixelSize(ImageMode mode) {
    switch (mode) {
        case ImageMode_XBGR0565:
        case ImageMode_ABGR1555:
        case ImageMode_ABGR4444:
        case ImageMode_index16:
            return 16;
        case ImageMode_ABGR8888:
        case ImageMode_RGBA8888:
        case ImageMode_BGRA8888:
        case ImageMode_index32:
            return 32;
        case ImageMode_A8:
        case ImageMode_L8:
        case ImageMode_DXT3:
        case ImageMode_DXT5:
        case ImageMode_index8:
        case ImageMode_PVRT2BPP:
        case ImageMode_PVRT4BPP:
        case ImageMode_PVRTII2BPP:
        case ImageMode_PVRTII4BPP:
            return 8;
        case ImageMode_DXT1:
        case ImageMode_index4:
            return 4;
        case ImageMode_BGR888:
            return 24;
        // Modes not listed count as 0 bits, which makes their memory size 0; Alloc then succeeds
        // but leaves those buffers null.
        default:
            return 0;
    }
}

uint64_t ImageAttribute::CalcMemSize(int32_t width, int32_t height, uint32_t pitchalign,
                                     uint32_t heightalign, ImageMode mode, ImageFormat) {
    uint64_t pitch = AlignUp(RowBytes(width, GetPixelSize(mode)), pitchalign);
    uint64_t rows = AlignUp(height > 0 ? static_cast<uint64_t>(height) : 0, heightalign);
    return pitch * rows;
}

ImageExtent ImageAttribute::GetExtent(int32_t level) const {
    ImageExtent e = m_extent;
    // Only the half-size type shrinks by level; with any other type each level has the full
    // extent.
    if (m_xtype != ImageXType_HalfSize) return e;
    for (int32_t i = 0; i < level; ++i) e = {Halve(e.w), Halve(e.h)};
    return e;
}

ImageRect ImageAttribute::GetClip(int32_t level) const {
    ImageRect c = m_clip;
    if (m_xtype != ImageXType_HalfSize) return c;
    for (int32_t i = 0; i < level; ++i) {
        c.origin = {Halve(c.origin.x), Halve(c.origin.y)};
        c.extent = {Halve(c.extent.w), Halve(c.extent.h)};
    }
    return c;
}

uint64_t ImageAttribute::GetMemPitch(int32_t level) const {
    return AlignUp(RowBytes(GetExtent(level).w, GetPixelSizeInBits()), m_pitchalign);
}

uint64_t ImageAttribute::GetMemHeight(int32_t level) const {
    int32_t h = GetExtent(level).h;
    return AlignUp(h > 0 ? static_cast<uint64_t>(h) : 0, m_heightalign);
}

uint64_t ImageAttribute::GetMemSize(int32_t level) const {
    return GetMemPitch(level) * GetMemHeight(level);
}

ImageArray& ImageArray::operator=(const ImageArray& other) {
    if (this == &other) return *this;
    Reset();
    // Taken over only after Reset, which has to return the old blocks to the allocator they came
    // from.
    m_allocator = other.m_allocator;
    if (!Init(other.m_arraysize)) return *this;
    m_oversize = other.m_oversize;
    for (int32_t i = 0; i < GetMax(); ++i) m_array[i].size = other.m_array[i].size;
    // The copy owns its memory even when the source is linked. A failed allocation shows only in
    // the array staying empty.
    if (other.m_empty || !Alloc()) return *this;
    for (int32_t i = 0; i < GetMax(); ++i) {
        if (m_array[i].buff && other.m_array[i].buff)
            kiv_quv_memcpy(m_array[i].buff, other.m_array[i].buff, other.m_array[i].size);
    }
    return *this;
}

bool ImageArray::Init(int32_t x, int32_t y) {
    if (m_array || x < 0 || y < 0 || ((x == 0) != (y == 0))) return false;
    if (x == 0) return true;
    // Bounds the total bytes of the element table, which also keeps the 32-bit product in GetMax
    // from overflowing.
    if (static_cast<int64_t>(x) * y > INT32_MAX / static_cast<int64_t>(sizeof(ImageBuffer)))
        return false;
    m_array = new (std::nothrow) ImageBuffer[static_cast<size_t>(x) * y];
    if (!m_array) return false;
    m_arraysize = {x, y};
    m_empty = true;
    m_needfree = false;
    m_oversize = false;
    return true;
}

ImageBuffer* ImageArray::GetBuffer(int32_t index) const {
    if (index < 0 || index >= GetMax()) return nullptr;
    return &m_array[index];
}

ImageBuffer* ImageArray::GetBuffer(const ImagePoint& p) const {
    if (p.x < 0 || p.y < 0 || p.x >= m_arraysize.x || p.y >= m_arraysize.y) return nullptr;
    // With 3 levels, level 1 of frame 1 is element 1 + 1 * 3 = 4.
    return &m_array[p.x + p.y * m_arraysize.x];
}

bool ImageArray::SetSize(int32_t index, uint32_t size) {
    ImageBuffer* b = GetBuffer(index);
    if (!b) return false;
    b->size = size;
    return true;
}

bool ImageArray::SetSize(const ImagePoint& point, uint32_t size) {
    ImageBuffer* b = GetBuffer(point);
    if (!b) return false;
    b->size = size;
    return true;
}

void ImageArray::SetAllSizes(int32_t level, uint64_t size) {
    if (size > kMaxBufferSize) {
        m_oversize = true;
        size = 0;
    }
    for (int32_t y = 0; y < m_arraysize.y; ++y) SetSize(ImagePoint{level, y}, uint32_t(size));
}

bool ImageArray::SetSize(const ImageAttribute& attribute) {
    // Cleared before the loop, since any single level may set it again.
    m_oversize = false;
    for (int32_t x = 0; x < m_arraysize.x; ++x) SetAllSizes(x, attribute.GetMemSize(x));
    return true;
}

bool ImageArray::SetCLUTSize(const ImageAttribute& attribute) {
    m_oversize = false;
    uint64_t size = uint64_t(attribute.GetCLUTPixelSizeInBytes()) * attribute.GetCLUTSize();
    for (int32_t x = 0; x < m_arraysize.x; ++x) SetAllSizes(x, size);
    return true;
}

bool ImageArray::Alloc() {
    if (!m_empty) return false;
    if (GetMax() == 0) return true;
    for (int32_t i = 0; i < GetMax(); ++i) {
        uint32_t size = m_array[i].size;
        // Zero-sized elements keep a null buffer, but an oversize request was also stored as size
        // 0 and must reach the failure branch.
        if (size == 0 && !m_oversize) continue;
        void* p = m_oversize ? nullptr : MemAlloc(m_allocator, size);
        if (!p) {
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
            kiv_quv_printf("couldn't allocate memory %d bytes in %s\n", static_cast<int>(size),
                           "Alloc");
            // Undoes the earlier allocations here because m_empty is still true, so Free would
            // return without releasing them. The sizes stay, which allows another attempt.
            for (int32_t j = 0; j < i; ++j) {
                MemFree(m_allocator, m_array[j].buff);
                m_array[j].buff = nullptr;
            }
            return false;
        }
        m_array[i].buff = p;
    }
    m_empty = false;
    m_needfree = true;
    return true;
}

bool ImageArray::Free() {
    if (m_empty) return true;
    for (int32_t i = 0; i < GetMax(); ++i) {
        if (m_needfree) MemFree(m_allocator, m_array[i].buff);
        // Clears the size along with the pointer, so sizes must be set again before the next
        // Alloc.
        m_array[i] = ImageBuffer();
    }
    m_empty = true;
    m_needfree = false;
    return true;
}

// Changes flags only; the element pointers are set through GetBuffer. With m_needfree false, Free
// forgets the pointers without releasing the memory.
bool ImageArray::SetLink() {
    if (GetMax() == 0) return true;
    if (!m_empty) return false;
    m_empty = false;
    m_needfree = false;
    return true;
}

void ImageArray::Reset() {
    // Has to come before the delete, as it walks m_array to release the buffers.
    Free();
    delete[] m_array;
    m_array = nullptr;
    m_arraysize = {};
    m_oversize = false;
}

}  // namespace quv::image
