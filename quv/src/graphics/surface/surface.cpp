// Surfaces: construction, reference counts, the class-wide list, pages, CPU locks, texture use
// and colour tables.
#include "graphics/surface/surface.h"

#include <cstring>
#include <new>

#include "graphics/arl/gxm/arl_instance.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph {
namespace {

// Builds surfaces and colour tables over pool or caller memory and keeps them in two class-wide
// circular lists, so that pool teardown and the end-of-frame pass can reach them. A surface
// constructor checks and stores the values, computes the layout, links the object, then obtains
// the pages and makes a GPU texture for each. Texturize marks a surface as used and moves it by
// score; DelayedRelease turns that mark into a memory class and clears it. list_cs must be
// recursive because Resize and the destructor hold it while FreeMemory takes it again. clut_mutex
// guards the table list, lock_mutex the CPU lock flags.
struct ClassState {
    quv::thread::RMutex list_cs{"SurfaceRMutex"};
    quv::thread::Mutex lock_mutex{"SurfaceMutex"};
    // List head, a bare node that belongs to no surface; the list is empty when it points to
    // itself.
    SurfaceListNode surfaces;
    quv::thread::Mutex clut_mutex{"SurfaceCLUTMutex"};
    SurfaceListNode cluts;
};

// The first call builds the state; C++ makes that happen once even when threads compete for it.
ClassState& state() {
    static ClassState* s = new ClassState;  // surfaces may be released by other static objects
    return *s;
}

using RLock = quv::thread::ScopedLock<quv::thread::RMutex>;
using Lock = quv::thread::ScopedLock<quv::thread::Mutex>;

// The node is the second base of Surface, so the cast has to adjust the address. Valid for
// elements of the surfaces list, not for its head.
Surface* AsSurface(SurfaceListNode* node) {
    return static_cast<Surface*>(node);
}

}  // namespace

// Overwrites this node's own links, so the node must be free and the caller must hold the list's
// lock. Passing the list head appends at the tail, because the head's m_prev is the last node.
void SurfaceListNode::AddNode(SurfaceListNode* next) {
    m_next = next;
    m_prev = next->m_prev;
    m_prev->m_next = this;
    next->m_prev = this;
}

void SurfaceListNode::RemoveNode() {
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    // Pointing to itself makes Linked() false and turns a second RemoveNode into a no-op.
    m_prev = m_next = this;
}

// ---- colour tables ----

void* SurfaceCLUT::operator new(size_t size) noexcept {
    // As the operator is noexcept, a null result makes the new expression yield null without
    // running the constructor.
    return kiv_quv_malloc(size);
}
void SurfaceCLUT::operator delete(void* p) noexcept {
    kiv_quv_free(p);
}

SurfaceCLUT::SurfaceCLUT(SurfacePool* pool, ImageMode format, int num_entry)
    : SurfaceBase(format), m_num_entry(int16_t(num_entry)), m_pool(pool) {
    m_clut_size = int16_t(PixelsToBytes(num_entry));
    ClassState& s = state();
    Lock lock(s.clut_mutex);
    if (pool) {
        m_clut = pool->Allocate(64, size_t(m_clut_size));
        // A failed allocation still leaves a linked object with a null m_clut; Copy then answers
        // kSurfaceNoMemory.
        if (!m_clut && pool->GetDebugPrintFlag()) {
            kiv_quv_printf("SurfaceCLUT: Out of memory: 0x%p size:%d entry:%d format:%d\n",
                           static_cast<void*>(this), m_clut_size, num_entry, int(format));
        }
    }
    // Inserts at the front. In an empty list m_next is the head itself, so the same call works.
    AddNode(s.cluts.m_next);
}

SurfaceCLUT::SurfaceCLUT(ImageMode format, void* clut, int num_entry)
    : SurfaceBase(format), m_num_entry(int16_t(num_entry)), m_pool(nullptr), m_clut(clut) {
    m_clut_size = int16_t(PixelsToBytes(num_entry));
    ClassState& s = state();
    Lock lock(s.clut_mutex);
    AddNode(s.cluts.m_next);
}

SurfaceCLUT::~SurfaceCLUT() {
    ClassState& s = state();
    Lock lock(s.clut_mutex);
    // m_pool is null for caller-owned entries and after DeactivateSurfacePool, so neither is
    // handed to a pool here.
    if (m_pool && m_clut) m_pool->Free(m_clut);
    if (Linked()) RemoveNode();
}

int32_t SurfaceCLUT::Release() {
    // The atomic decrement lets just one thread see 0. The result is kept in a local because the
    // object is gone after the delete.
    const int32_t count = --m_ref_count;
    if (count == 0) delete this;
    return count;
}

int32_t SurfaceCLUT::Copy(const void* src) {
    if (!m_clut) return kSurfaceNoMemory;
    if (!src) return kSurfaceBadArgument;
    // Reads m_clut_size bytes, so the source must hold the complete table.
    std::memcpy(m_clut, src, size_t(m_clut_size));
    return 0;
}

void SurfaceCLUT::DeactivateSurfacePool(SurfacePool* pool) {
    ClassState& s = state();
    Lock lock(s.clut_mutex);
    for (SurfaceListNode* n = s.cluts.m_next; n != &s.cluts; n = n->m_next) {
        auto* clut = static_cast<SurfaceCLUT*>(n);
        if (clut->m_pool != pool) continue;
        // Forgets the memory without freeing it. The table stays linked and alive, and its
        // destructor then has nothing to return to the pool.
        clut->m_clut = nullptr;
        clut->m_pool = nullptr;
    }
}

// ---- surfaces ----

void* Surface::operator new(size_t size) noexcept {
    return kiv_quv_malloc(size);
}
void Surface::operator delete(void* p) noexcept {
    kiv_quv_free(p);
}

Surface::Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                 int num_page, int num_level)
    : SurfaceBase(format) {
    InitializeInPool(pool, width, height, format, order, TypeTexture, num_page, num_level);
}

Surface::Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                 SurfaceType surf_type, int num_page, int num_level)
    : SurfaceBase(format) {
    InitializeInPool(pool, width, height, format, order, surf_type, num_page, num_level);
}

Surface::Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                 int num_page, int align_bytes, int line_bytes, int num_level)
    : Surface(pool, width, height, format, order, TypeTexture, num_page, align_bytes, 0, line_bytes,
              num_level) {}

Surface::Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                 SurfaceType surf_type, int num_page, int align_bytes, int size_byte,
                 int line_bytes, int num_level)
    : SurfaceBase(format) {
    RLock lock(state().list_cs);
    // The requested alignment becomes the layout's minimum exponent.
    m_mem.align = int16_t(GetN(uint32_t(align_bytes)));
    // m_mem.align has to be set before this call: InitObj passes it to SetMemParam_ as the minimum
    // exponent and receives the final one in the same field.
    if (!SetUp(pool, width, height, format, order, surf_type, num_page, num_level, Unallocated,
               line_bytes)) {
        return;
    }
    // A page slot smaller than the layout's page would put the pages past the block.
    const size_t slot = size_t(size_byte > m_page_size ? size_byte : m_page_size);
    // A larger slot only enlarges the block; pages stay m_page_size apart. Two pages of 1000 bytes
    // with a slot of 1500 take 3000 bytes, and page 1 starts at 1000.
    AllocatePages(size_t(1) << m_mem.align, slot);
    GenTextureAll();
}

Surface::Surface(int width, int height, ImageMode format, ImageOrder order, int num_page, void* bp,
                 int line_bytes, int num_level)
    : SurfaceBase(format) {
    InitializeOverMemory(width, height, format, order, TypeTexture, num_page, bp, line_bytes,
                         num_level);
}

Surface::Surface(int width, int height, ImageMode format, ImageOrder order, SurfaceType surf_type,
                 int num_page, void* bp, int line_bytes, int num_level)
    : SurfaceBase(format) {
    InitializeOverMemory(width, height, format, order, surf_type, num_page, bp, line_bytes,
                         num_level);
}

namespace {
// The sizes are checked as given, before they are narrowed to 16 bits.
bool SizeInRange(int width, int height, int num_level) {
    // Narrowed first, a width of 65600 would become 64 and pass.
    if (width < 0 || width > Surface::kMaxSide) {
        kiv_quv_printf("Surface: width(%d) out of range(1 ~ 2048)\n", width);
        return false;
    }
    if (height < 0 || height > Surface::kMaxSide) {
        kiv_quv_printf("Surface: height(%d) out of range(1 ~ 2048)\n", height);
        return false;
    }
    if (num_level < 1 || num_level > Surface::kMaxLevels) {
        kiv_quv_printf("Surface: num_level(%d) out of range(1 ~ 13)\n", num_level);
        return false;
    }
    return true;
}
}  // namespace

bool Surface::SetUp(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
                    SurfaceType surf_type, int num_page, int num_level, MemClass mem_class,
                    int line_bytes) {
    m_format = format;
    m_order = order;
    m_surf_type = surf_type;
    // A negative count becomes 0, and with 0 pages neither the texture array nor pool memory is
    // requested.
    m_num_page = int16_t(num_page < 0 ? 0 : num_page);
    m_pool = pool;
    m_mem_class = mem_class;
    // A constructor refused here leaves width and height at 0 and the surface outside the list,
    // without memory.
    if (!SizeInRange(width, height, num_level)) return false;
    m_width = int16_t(width);
    m_height = int16_t(height);
    m_num_level = int16_t(num_level);
    return InitObj(line_bytes);
}

void Surface::InitializeInPool(SurfacePool* pool, int width, int height, ImageMode format,
                               ImageOrder order, SurfaceType surf_type, int num_page,
                               int num_level) {
    // Held from linking to the last texture, so that a list walk in another thread cannot meet a
    // half-built surface.
    RLock lock(state().list_cs);
    if (!SetUp(pool, width, height, format, order, surf_type, num_page, num_level, Unallocated, 0))
        return;
    AllocatePages();
    GenTextureAll();
}

void Surface::InitializeOverMemory(int width, int height, ImageMode format, ImageOrder order,
                                   SurfaceType surf_type, int num_page, void* bp, int line_bytes,
                                   int num_level) {
    RLock lock(state().list_cs);
    if (!SetUp(nullptr, width, height, format, order, surf_type, num_page, num_level,
               bp ? Unallocated : Fixed, line_bytes)) {
        return;
    }
    // The block remains the caller's and must outlive its use here: m_pool is null, so FreeMemory
    // leaves it alone.
    m_mem.bp = static_cast<uint8_t*>(bp);
    GenTextureAll();
}

bool Surface::InitObj(int line_bytes) {
    // These planar modes are accepted only as one linear level with the default pitch.
    if ((m_format == ImageMode_YUV420P2 || m_format == ImageMode_YUV420P3) &&
        (m_num_level != 1 || m_order != ImageOrder_Linear || line_bytes != 0)) {
        kiv_quv_printf("unsupported ImageMode_YUV420P2/ImageMode_YUV420P3 mipmap\n");
        return false;
    }
    // Must come before the layout and the score, since both depend on the order. The range test
    // relies on the DXT modes being consecutive enum values.
    if (m_format >= ImageMode_DXT1 && m_format <= ImageMode_DXT5 && m_order == ImageOrder_Linear)
        m_order = ImageOrder_Swizzle;
    // A caller's pitch counts only for modes with a nonzero m_pixel_bits. m_mem.align goes in as
    // the minimum exponent and comes out as the final one.
    SetMemParam_(m_width, m_height, m_format, m_order, m_pixel_bits, m_num_level,
                 m_pixel_bits ? line_bytes : 0, m_surf_type, m_tex_width, m_tex_height, m_stride,
                 m_mem.align, m_page_size);
    // The share of the allocated texture that the picture covers: 100 pixels in a width of 128
    // give 0.78125. An allocated side of 0 gives 0 instead of a division by zero.
    m_factor_u = m_tex_width ? float(m_width) / float(m_tex_width) : 0.0f;
    m_factor_v = m_tex_height ? float(m_height) / float(m_tex_height) : 0.0f;
    m_page_counter = 0;
    m_depth = nullptr;
    m_clut = nullptr;
    // Sort key for Reorder: bigger pages and lower order values rank higher. Order value 1 with a
    // page of 4096 bytes scores 8192.
    m_score = (3 - int32_t(m_order)) * m_page_size;
    // Resize comes through here too, so filters, wraps, LOD bias and the attached colour table are
    // lost and have to be set again afterwards.
    m_texture_param = {};
    SetMinFilter(LINEAR_MIPMAP_NEAREST);
    SetMagFilter(LINEAR);
    SetWrapS(CLAMP_TO_EDGE);
    SetWrapT(CLAMP_TO_EDGE);
    m_texture_param.lod_bias = 0;
    if (m_num_page) {
        m_tex_pages = new (std::nothrow) Texture[size_t(m_num_page)];
        if (!m_tex_pages) {
            kiv_quv_printf("Surface: Out of memory: surface internal malloc(tex_pages)\n");
            return false;
        }
    }
    // Linked last, so a refused surface is not in the list. Passing the head puts it at the tail,
    // whatever its score, until Reorder moves it.
    AddNode(&state().surfaces);
    return true;
}

bool Surface::AllocatePages(size_t align_bytes, size_t page_slot) {
    m_mem.bp = nullptr;
    // Surfaces over caller memory have no pool and get false with a null base address.
    if (!m_pool) return false;
    const size_t bytes = size_t(m_num_page) * size_t(m_page_size);
    if (m_num_page)
        m_mem.bp = static_cast<uint8_t*>(
            m_pool->Allocate(align_bytes ? align_bytes : size_t(1) << m_mem.align,
                             page_slot ? size_t(m_num_page) * page_slot : bytes));
    if (!m_mem.bp && m_pool->GetDebugPrintFlag()) {
        kiv_quv_printf("Surface: Out of memory: 0x%p size:%d width:%d height:%d format:%d pool:%s",
                       static_cast<void*>(this), int(bytes), m_width, m_height, int(m_format),
                       m_pool->GetName() ? m_pool->GetName() : "");
        kiv_quv_printf(" free:%d\n", int(m_pool->GetFreeSize()));
    }
    SetMemAttr();
    return m_mem.bp != nullptr;
}

void Surface::GenTextureAll() {
    // After a failed allocation the texture records exist but stay zeroed, as there is no address
    // to give them.
    if (!m_tex_pages || !m_mem.bp) return;
    for (int i = 0; i < m_num_page; ++i)
        GenTexture(&m_tex_pages[i], m_mem.bp + size_t(i) * m_page_size);
}

void Surface::DeleteTextures() {
    delete[] m_tex_pages;
    m_tex_pages = nullptr;
}

Surface::~Surface() {
    {
        // Freeing and unlinking under one lock keeps DeactivateSurfacePool and Reorder from
        // reaching a surface that is being destroyed.
        RLock lock(state().list_cs);
        FreeMemory();
        if (Linked()) RemoveNode();
        DeleteTextures();
    }
    // Dropped after the lock is released, because a last reference runs another destructor that
    // takes its own class-wide mutex.
    m_clut = nullptr;
    m_depth = nullptr;
}

int32_t Surface::Release() {
    const int32_t count = --m_ref_count;
    if (count == 0) delete this;
    return count;
}

uint8_t* Surface::GetPagePtr(int page) const {
    if (!m_mem.bp || page < 0 || page >= m_num_page) return nullptr;
    return m_mem.bp + size_t(page) * size_t(m_page_size);
}

uint8_t* Surface::GetPagePtr(int page, int level) const {
    uint8_t* p = GetPagePtr(page);
    if (!p) return nullptr;
    int32_t stride = m_stride, height = m_tex_height;
    // Levels lie one after another, each with half the stride and rows, at least 1. With stride
    // 256 and 64 allocated rows, level 1 starts at 16384 and level 2 at 16384 + 128 * 32 = 20480.
    // Callers keep the level below m_num_level.
    for (int k = 0; k < level; ++k) {
        p += size_t(stride) * size_t(height);
        stride = stride / 2 ? stride / 2 : 1;
        height = height / 2 ? height / 2 : 1;
    }
    return p;
}

int32_t Surface::GetStride(int level) const {
    int32_t s = m_stride;
    for (int k = 0; k < level; ++k) s = s / 2 ? s / 2 : 1;
    return s;
}

int32_t Surface::GetCopyHeight(int, int level) const {
    // Starts from the picture's height, not the allocated one, and ignores the alignment argument:
    // 100 rows give 50, 25, then 12.
    int32_t h = m_height;
    for (int k = 0; k < level; ++k) h = h / 2 ? h / 2 : 1;
    return h;
}

int32_t Surface::ActivatePage(int page) {
    if (page < 0 || page >= m_num_page) return kSurfaceBadArgument;
    m_page_counter = int16_t(page);
    // The counter is already updated, so a texture in use is activated again with the new page.
    // Other surface types just change the counter.
    if (m_surf_type == TypeTexture && m_texturized) Texturize(0, 0, 0, 1, 1);
    return 0;
}

int32_t Surface::ActivatePage(PageMode mode, int page) {
    if (page < 0 || page >= m_num_page) return kSurfaceBadArgument;
    // Render only moves the counter; Refer also texturizes again, whatever the surface type, if
    // the surface is in use as a texture.
    if (mode == Render) {
        m_page_counter = int16_t(page);
    } else if (mode == Refer) {
        m_page_counter = int16_t(page);
        if (m_texturized) Texturize(0, 0, 0, 1, 1);
    }
    return 0;
}

void Surface::Swap() {
    // Steps round the pages: with three, 0, 1, 2, 0. With one page the counter stays at 0.
    if (++m_page_counter >= m_num_page) m_page_counter = 0;
}

int32_t Surface::GetPageIndex(FrameBufferType type, int* index) const {
    if (!index) return kSurfaceBadParameter;
    if (type == FRAME_BUFFER_LATEST) {
        *index = m_page_counter ? m_page_counter - 1 : 0;
    } else if (type == FRAME_BUFFER_RENDERING) {
        *index = m_page_counter;
    }
    return 0;
}

void* Surface::Lock(int page) {
    quv::thread::ScopedLock<quv::thread::Mutex> lock_guard(state().lock_mutex);
    // The mutex covers only the test and set of the flag. The lock itself is m_locked, so a second
    // caller gets null at once instead of waiting.
    if (m_locked) return nullptr;
    uint8_t* p = GetPagePtr(page);
    if (!p && m_mem.bp) return nullptr;  // a page out of range takes no lock
    m_locked = true;
    return p;
}

void Surface::Unlock() {
    quv::thread::ScopedLock<quv::thread::Mutex> lock_guard(state().lock_mutex);
    // The flag has no owner, so a thread other than the locking one may clear it.
    m_locked = false;
}

int32_t Surface::Texturize(unsigned, float, float, float, float) {
    if (!m_mem.bp) return kSurfaceBadArgument;
    // The used mark is set only after activation succeeds, so a failure does not make the surface
    // Permanent in DelayedRelease. The mapping arguments are ignored.
    if (const int32_t r = ActivateTexture()) return r;
    m_texturized = true;
    Reorder();
    return 0;
}

void Surface::Reorder() {
    ClassState& s = state();
    RLock lock(s.list_cs);
    // An unlinked surface was refused by InitObj, and moving it would put it into the list.
    if (!Linked()) return;
    // The first surface that scores no more than this one, this one included: a surface
    // that every one before it outscores is already in its place.
    for (SurfaceListNode* n = s.surfaces.m_next; n != &s.surfaces; n = n->m_next) {
        // Keeps scores descending. With 9, 5 and this one at 7, the walk passes 9, stops at 5 and
        // gives 9, 7, 5. Among equal scores the surface just used goes first.
        if (AsSurface(n)->m_score > m_score) continue;
        if (n == this) return;
        RemoveNode();
        AddNode(n);
        return;
    }
}

int32_t Surface::AttachCLUT(const quv::intrusive_ptr<SurfaceCLUT>& clut) {
    if (!clut) return kSurfaceBadArgument;
    // The texture records receive only a raw address, so this reference keeps the table alive
    // while it is attached.
    m_clut = clut;
    if (m_tex_pages) {
        for (int i = 0; i < m_num_page; ++i)
            kivGxmTextureSetPalette(m_tex_pages[i].gxm, clut->GetCLUT());
    }
    return 0;
}

void Surface::DetachCLUT() {
    m_clut = nullptr;
}

void Surface::FreeMemory() {
    RLock lock(state().list_cs);
    // Only pool memory is freed here. Clearing the address makes a repeated call do nothing and
    // GetPagePtr return null.
    if (m_pool && m_mem.bp) {
        m_pool->Free(m_mem.bp);
        m_mem.bp = nullptr;
    }
}

int32_t Surface::Resize(int width, int height) {
    ClassState& s = state();
    RLock lock(s.list_cs);
    // An unchanged size succeeds before the other checks, even for a locked surface or one that is
    // not a texture.
    if (width == m_width && height == m_height) return 0;
    if (m_locked || m_surf_type != TypeTexture) return kSurfaceNotSupported;
    // The old block goes back first, so the pool can reuse its space for the new one. Old pixels
    // are not carried over.
    FreeMemory();
    // InitObj links the surface again, and AddNode on a node still in the list would corrupt its
    // neighbours' links.
    if (Linked()) RemoveNode();
    DeleteTextures();
    // By now the old pages are gone, so a refused size leaves the surface without memory and
    // outside the list.
    if (!SizeInRange(width, height, m_num_level)) {
        m_mem.bp = nullptr;
        return kSurfaceBadParameter;
    }
    m_width = int16_t(width);
    m_height = int16_t(height);
    if (!InitObj(0)) return 0;
    if (m_pool) {
        if (!AllocatePages()) return kSurfaceNoMemory;
    } else {
        // The caller's block was made for the old size, so it is dropped and the surface has no
        // memory.
        m_mem.bp = nullptr;
    }
    GenTextureAll();
    return 0;
}

int32_t Surface::IsAllocatableSurfacePool(SurfacePool* pool, size_t size, size_t align_bytes) {
    if (!pool || size > pool->GetSize() || align_bytes == 0) return kSurfaceBadParameter;
    // Tests by really allocating and freeing, so the answer holds only until the pool is next
    // used.
    void* p = pool->Allocate(align_bytes, size);
    if (!p) return kSurfaceNoMemory;
    pool->Free(p);
    return 0;
}

void Surface::DeactivateSurfacePool(SurfacePool* pool) {
    ClassState& s = state();
    RLock lock(s.list_cs);
    for (SurfaceListNode* n = s.surfaces.m_next; n != &s.surfaces; n = n->m_next) {
        Surface* surface = AsSurface(n);
        if (surface->m_pool != pool) continue;
        // Forgets the pages without freeing them. The surfaces live on, GetPagePtr returns null
        // for them, and their destructors make no call to the pool.
        surface->m_mem.bp = nullptr;
        surface->m_pool = nullptr;
    }
}

// Returns a power of two, not an exponent: the smallest one not below the value, up to 2^30. So
// 100 gives 128, 64 gives 64, and anything up to 1 gives 1.
int Surface::FloorLog2(int value) {
    if (value <= 1) return 1;
    int p = 1;
    while (p < value && p < (1 << 30)) p <<= 1;
    return p;
}

// Index of the highest set bit, which rounds down: 4096 gives 12, 100 gives 6, and both 0 and 1
// give 0.
int Surface::GetN(uint32_t value) {
    for (int bit = 31; bit >= 1; --bit)
        if (value & (1u << bit)) return bit;
    return 0;
}

int32_t Surface::SetLodBias(uint32_t bias) {
    // The bias ranges from 0 to 63; a larger one leaves the stored value unchanged.
    if (bias >= 64) return -1;
    m_texture_param.lod_bias = bias;
    return 0;
}

void Surface::DelayedRelease() {
    RLock lock(state().list_cs);
    SurfaceListNode& head = state().surfaces;
    for (SurfaceListNode* node = head.m_next; node != &head; node = node->m_next) {
        Surface* surface = AsSurface(node);
        if (surface->m_mem_class == Fixed) continue;
        // Used this frame: kept; unused for a frame after use: back to unallocated.
        surface->m_mem_class = surface->m_texturized ? Permanent : Unallocated;
        // Until the next Texturize, ActivatePage also stops activating the texture again for this
        // surface.
        surface->m_texturized = false;
    }
}

int32_t Surface::StartFrame() {
    return m_surf_type == TypeTexture ? kSurfaceWrongKind : 0;
}
int32_t Surface::EndFrame() {
    return m_surf_type == TypeTexture ? kSurfaceWrongKind : 0;
}

int32_t Surface::BeginScene() {
    if (m_surf_type == TypeTexture) return kSurfaceWrongKind;
    arl::ArlInstance& gl = arl::Gl();
    // The pointer takes a reference to this surface, so an owner must already hold one: with a
    // count of 0, dropping this one would delete the surface.
    gl.SetSceneData(SurfacePtr(this));
    gl.BeginScene();
    return 0;
}

int32_t Surface::EndScene() {
    if (m_surf_type == TypeTexture) return kSurfaceWrongKind;
    arl::Gl().EndScene(nullptr);
    return 0;
}

}  // namespace quv::graph
