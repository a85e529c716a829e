// Surfaces: pages of pixels in GPU-visible memory with one mode, order and size, each page a
// GPU texture, with an optional colour lookup table and its own reference count; and the
// colour lookup tables.
#pragma once

#include <kiv/gxm.h>

#include <atomic>
#include <utility>

#include "common/intrusive_ptr.h"
#include "graphics/surface/hux/surface_format.h"
#include "graphics/surface/surface_pool.h"
#include "misc/file/file.h"
#include "misc/image/image/image.h"

namespace quv::graph {

// Result codes of surfaces.
constexpr int32_t kSurfaceNoMemory = int32_t(0x80AF2200);
constexpr int32_t kSurfaceWrongKind = int32_t(0x80AF2201);
constexpr int32_t kSurfaceBadArgument = int32_t(0x80AF2202);
constexpr int32_t kSurfaceNotSupported = int32_t(0x80AF2203);
constexpr int32_t kSurfaceNoContext = int32_t(0x80AF2205);
constexpr int32_t kSurfaceBadParameter = int32_t(0x80AF2206);
constexpr int32_t kSurfaceNoRenderSetting = int32_t(0x80AF2207);

enum FrameBufferType : int32_t { FRAME_BUFFER_LATEST = 0, FRAME_BUFFER_RENDERING = 1 };

// The surface's own filter and wrap vocabulary (converted to the GPU library's).
enum TextureFilter : int32_t {
    NEAREST = 0,
    LINEAR = 1,
    NEAREST_MIPMAP_NEAREST = 2,
    LINEAR_MIPMAP_NEAREST = 3,
    NEAREST_MIPMAP_LINEAR = 4,
    LINEAR_MIPMAP_LINEAR = 5,
};
enum TextureWrap : int32_t {
    CLAMP = 0,
    REPEAT = 1,
    CLAMP_TO_EDGE = 2,
    MIRRORED_REPEAT = 3,
    MIRROR = 4,
    MIRROR_CLAMP = 5,
    REPEAT_IGNORE_BORDER = 6,
    CLAMP_IGNORE_BORDER = 7,
    CLAMP_FULL_BORDER = 8,
    CLAMP_HALF_BORDER = 9,
};

// A link in a class-wide list; a free node points to itself.
class SurfaceListNode {
public:
    SurfaceListNode() : m_prev(this), m_next(this) {}
    bool Linked() const { return m_next != this; }
    // Inserts this node before `next`.
    void AddNode(SurfaceListNode* next);
    void RemoveNode();

    SurfaceListNode* m_prev;
    SurfaceListNode* m_next;
};

class SurfaceCLUT : public SurfaceBase, public SurfaceListNode {
public:
    SurfaceCLUT(SurfacePool* pool, ImageMode format, int num_entry);
    // Over entries the caller owns.
    SurfaceCLUT(ImageMode format, void* clut, int num_entry);
    ~SurfaceCLUT() override;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    int32_t AddRef() { return ++m_ref_count; }
    int32_t Release();
    void* GetCLUT() const { return m_clut; }
    int16_t GetCLUTSize() const { return m_clut_size; }
    int32_t Copy(const void* src);
    int32_t ActivateCLUT() { return kSurfaceNotSupported; }
    static void DeactivateSurfacePool(SurfacePool* pool);

    std::atomic<int32_t> m_ref_count{0};
    int16_t m_num_entry;
    int16_t m_clut_size;
    SurfacePool* m_pool;
    void* m_clut = nullptr;
};

class Surface : public SurfaceBase, public SurfaceListNode {
public:
    enum SurfaceType : int32_t { TypeTexture = 0, TypeScreen = 1, TypeDisplay = 2 };
    enum MemClass : int32_t { Fixed = 0, Permanent = 1, Unallocated = 2 };
    enum PageMode : int32_t { Refer = 0, Render = 1 };

    struct Texture {
        Texture() : gxm(new KivGxmTexture{}) {}
        ~Texture() { delete gxm; }
        Texture(const Texture&) = delete;
        Texture& operator=(const Texture&) = delete;
        KivGxmTexture* gxm;
    };
    struct TexParam {
        uint32_t mag_filter, min_filter, mip_filter, wrap_s, wrap_t, lod_bias;
    };
    struct SysMemory {
        uint8_t* bp;
        int16_t align;
        int16_t attr;
    };

    static constexpr int kMaxSide = 2048;
    static constexpr int kMaxLevels = 13;

    Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
            int num_page = 1, int num_level = 1);
    Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
            SurfaceType surf_type, int num_page, int num_level);
    // Pages aligned to align_bytes (at least the layout's own alignment) at the caller's pitch.
    Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
            int num_page, int align_bytes, int line_bytes, int num_level);
    Surface(int width, int height, ImageMode format, ImageOrder order, int num_page, void* bp,
            int line_bytes, int num_level);
    Surface(int width, int height, ImageMode format, ImageOrder order, SurfaceType surf_type,
            int num_page, void* bp, int line_bytes, int num_level);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    int32_t AddRef() { return ++m_ref_count; }
    int32_t Release();

    // Null without memory or for a page outside [0, m_num_page).
    uint8_t* GetPagePtr(int page) const;
    uint8_t* GetPagePtr(int page, int level) const;
    int32_t GetStride(int level) const;
    int32_t GetCopyHeight(int pixel_align, int level) const;
    int32_t ActivatePage(int page);
    int32_t ActivatePage(PageMode mode, int page);
    int GetActivePage() const { return m_page_counter; }
    int GetActivePage(PageMode) const { return m_page_counter; }
    virtual void Swap();
    int32_t GetPageIndex(FrameBufferType type, int* index) const;

    // The page's memory with the CPU lock taken; null when already locked, without memory or
    // for a page out of range (the lock is taken only when an address is given).
    void* Lock(int page);
    void Unlock();
    bool IsLocked() const { return m_locked; }

    int32_t Texturize(unsigned map_type, float offset_u, float offset_v, float scale_u,
                      float scale_v);
    void Reorder();
    int32_t GetScore() const { return m_score; }

    int32_t AttachCLUT(const quv::intrusive_ptr<SurfaceCLUT>& clut);
    void DetachCLUT();

    void FreeMemory();
    bool IsAllocated() const { return m_mem.bp != nullptr; }
    int32_t Resize(int width, int height);
    static int32_t IsAllocatableSurfacePool(SurfacePool* pool, size_t size, size_t align_bytes);
    static void DeactivateSurfacePool(SurfacePool* pool);
    static int FloorLog2(int value);
    static int GetN(uint32_t value);
    int32_t SetLodBias(uint32_t bias);
    uint32_t GetLodBias() const { return m_texture_param.lod_bias; }
    // Each returns the previous flag.
    bool SetSymmetryU(bool flag) { return std::exchange(m_symmetry_u, flag); }
    bool SetSymmetryV(bool flag) { return std::exchange(m_symmetry_v, flag); }

    // The end-of-frame pass after each display swap: a surface texturized during the frame
    // becomes Permanent, one that was not goes back to Unallocated (Fixed ones stay), and the
    // texturized flags start over. Nothing is freed: the last Release frees a surface.
    static void DelayedRelease();

    virtual int32_t StartFrame();
    virtual int32_t EndFrame();
    virtual int32_t BeginScene();
    virtual int32_t EndScene();
    virtual int32_t InitRenderTarget() { return kSurfaceNotSupported; }
    virtual int32_t GenTexture() { return kSurfaceNotSupported; }

    // Layout (memory sizes, stride, alignment exponent and page size) of a surface of these
    // values; mem_align is read as the requested minimum exponent.
    static void SetMemParam_(int16_t width, int16_t height, ImageMode format, ImageOrder order,
                             int pixel_bits, int num_level, int line_bytes, SurfaceType surf_type,
                             int16_t& mem_width, int16_t& mem_height, int32_t& stride,
                             int16_t& mem_align, int32_t& page_size);
    static int32_t GetPageSize_(SurfaceType surf_type, int width, int height, ImageMode format,
                                ImageOrder order, int num_level, int line_bytes, int align_bytes);
    static int32_t GetPageSize(int width, int height, ImageMode format, ImageOrder order,
                               int num_level, int line_bytes, int align_bytes) {
        return GetPageSize_(TypeTexture, width, height, format, order, num_level, line_bytes,
                            align_bytes);
    }

    int32_t SetMinFilter(TextureFilter f);
    int32_t SetMagFilter(TextureFilter f);
    int32_t SetWrapS(TextureWrap w);
    int32_t SetWrapT(TextureWrap w);
    const KivGxmTexture* GetRawTexture() const;
    uint32_t GetRawTextureFormat() const;
    void _internal_bind(KivGxmContext* context, unsigned texunit) const;
    void _internal_unbind(KivGxmContext* context, unsigned texunit) const;

    // Linear rows (width x height pixels) into the tiled or swizzled order of this surface.
    int32_t ConvertTiledFormat(uint8_t* dst, const uint8_t* src, int width, int height) const;
    int32_t ConvertSwizzleFormat(uint8_t* dst, const uint8_t* src, int width, int height) const;
    int32_t Copy_DXTC(int page, const uint8_t* src, ImageOrder src_order, int level);
    // Luma then chroma planes of a YUV420 picture into the page; only linear sources at level -1.
    int32_t Copy_YUV420PX(int page, const uint8_t* src, ImageOrder src_order, int line_bytes,
                          int level);
    // Levels 1 and up of the active page, each the box-halved previous one (32-bit modes only).
    int32_t CreateMipmap();
    // The copy of page blocks that match in order and pitch.
    static void FastMemcpy(void* dst, const void* src, size_t n);
    // Texture records need no flush or explicit deletion on this GPU, the pages no memory
    // attributes, and there is no boundary duplication or address-to-address order copy: the
    // calls exist for their callers and answer as this GPU does.
    void TexFlush() {}
    void DeleteTexture() {}
    void SetMemAttr() { m_mem.attr = 0; }
    int32_t DuplicateBoundary(uint8_t*) { return kSurfaceNotSupported; }
    int32_t Copy(uint8_t*, const uint8_t*, ImageOrder, int) { return kSurfaceNotSupported; }
    // The allocated side for a requested one: pools take any size here.
    static int16_t GetAdjustWidth(SurfacePool*, int width) { return int16_t(width); }
    static int16_t GetAdjustHeight(SurfacePool*, int height) { return int16_t(height); }

    using AllocHeap = void* (*)(size_t size, bool* read_flag, void* userdata);
    using FreeHeap = void (*)(void* buffer, void* userdata);

    // Makes the target surface of a decode itself (the image, its page and level counts).
    using AllocSurface = void (*)(quv::intrusive_ptr<Surface>& surf, SurfacePool* pool,
                                  const quv::image::ImagePtr& image, int num_page, int num_level,
                                  void* userdata);

    // How a picture is read and decoded into a new surface.
    struct LoadOption {
        LoadOption() = default;
        LoadOption(quv::memory::HeapAllocator* decode_heap_,
                   quv::memory::HeapAllocator* data_load_heap_, AllocHeap cb_alloc_heap_,
                   void* alloc_heap_userdata_, FreeHeap cb_free_heap_, void* free_heap_userdata_,
                   AllocSurface cb_alloc_surface_, void* alloc_surface_userdata_)
            : decode_heap(decode_heap_),
              data_load_heap(data_load_heap_),
              cb_alloc_heap(cb_alloc_heap_),
              alloc_heap_userdata(alloc_heap_userdata_),
              cb_free_heap(cb_free_heap_),
              free_heap_userdata(free_heap_userdata_),
              cb_alloc_surface(cb_alloc_surface_),
              alloc_surface_userdata(alloc_surface_userdata_) {}

        quv::memory::HeapAllocator* decode_heap = nullptr;
        quv::memory::HeapAllocator* data_load_heap = nullptr;
        int32_t error = 0;
        void* data_buff = nullptr;
        long long size = 0;
        AllocHeap cb_alloc_heap = nullptr;
        void* alloc_heap_userdata = nullptr;
        FreeHeap cb_free_heap = nullptr;
        void* free_heap_userdata = nullptr;
        AllocSurface cb_alloc_surface = nullptr;
        void* alloc_surface_userdata = nullptr;
        uint32_t read_size = 0;
        uint32_t read_offset = 0;
        bool direct_load = false;
        quv::image::DecodeCancelFunc cancel_func = nullptr;
        void* cancel_userdata = nullptr;
        quv::image::ImageRect sub_rect;
        quv::image::ImageExtent scale;
        quv::image::ImageResizeType resize_type = quv::image::ImageResizeType_NearestNeighbor;
        quv::image::ImageRotateType rotate_type = quv::image::ImageRotateType_None;
        quv::image::ImageFlipType flip_type = quv::image::ImageFlipType_None;
        ImageOrder image_order = ImageOrder_NONE;
    };
    // The picture in a file as a new surface; null on failure, with option->error telling why.
    // The file position is the same afterwards.
    static quv::intrusive_ptr<Surface> Load(SurfacePool* pool, quv::FilePtr src,
                                            LoadOption* option = nullptr);
    // The picture in memory as a new surface; null on failure, with option->error telling why.
    static quv::intrusive_ptr<Surface> Load(SurfacePool* pool, void* buf, long long size,
                                            LoadOption* option = nullptr);
    static int32_t DecodeImage(SurfacePool* pool, LoadOption* option,
                               quv::intrusive_ptr<Surface>& surf, void* buf, size_t size);
    static int32_t DecodeImage(SurfacePool* pool, LoadOption* option,
                               quv::intrusive_ptr<Surface>& surf,
                               const quv::image::ImagePtr& image);
    static int32_t SetDecodeImageOption(LoadOption* option, quv::image::Image& image);
    // Raw pixels (rows of line_bytes, 0 = the picture's row) into a page level; level -1 is
    // level 0 with the further levels generated.
    int32_t Copy(int page, const uint8_t* src, ImageOrder src_order, int line_bytes, int level);
    // Level 0 of another surface's page, of the same format and size.
    int32_t Copy(int dst_page, const quv::intrusive_ptr<Surface>& src, int src_page);
    // Paints the allocated area outside the picture of a linear page level.
    int32_t FillPadding(int page, const void* color, int level);

    std::atomic<int32_t> m_ref_count{0};
    int16_t m_width = 0, m_height = 0;
    ImageOrder m_order = ImageOrder_Linear;
    SurfaceType m_surf_type = TypeTexture;
    MemClass m_mem_class = Fixed;
    int16_t m_tex_width = 0, m_tex_height = 0;
    float m_factor_u = 0, m_factor_v = 0;
    int32_t m_page_size = 0;
    int32_t m_stride = 0;
    bool m_locked = false, m_texturized = false, m_symmetry_u = false, m_symmetry_v = false;
    Texture* m_tex_pages = nullptr;
    TexParam m_texture_param{};
    bool m_texture_param_chenged = false;
    int16_t m_num_level = 1;
    int16_t m_num_page = 0;
    int16_t m_page_counter = 0;
    SysMemory m_mem{};
    int32_t m_score = 0;
    quv::intrusive_ptr<Surface> m_depth;
    quv::intrusive_ptr<SurfaceCLUT> m_clut;
    SurfacePool* m_pool = nullptr;

protected:
    // The pool form with alignment, pitch and a page slot of size_byte bytes (0: the page
    // size; never less than it), for derived surfaces.
    Surface(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
            SurfaceType surf_type, int num_page, int align_bytes, int size_byte, int line_bytes,
            int num_level);

    void InitializeInPool(SurfacePool* pool, int width, int height, ImageMode format,
                          ImageOrder order, SurfaceType surf_type, int num_page, int num_level);
    void InitializeOverMemory(int width, int height, ImageMode format, ImageOrder order,
                              SurfaceType surf_type, int num_page, void* bp, int line_bytes,
                              int num_level);

    int32_t GenTexture(Texture* texture, void* addr);

    // One level of a page as the copies see it (a negative level is level 0).
    struct LevelGeometry {
        uint8_t* dst = nullptr;
        int rows = 0, width = 0;
        int32_t stride = 0, row_bytes = 0;
    };
    LevelGeometry Level(int page, int level) const;

private:
    // Stores the values and runs InitObj; false when they are refused.
    bool SetUp(SurfacePool* pool, int width, int height, ImageMode format, ImageOrder order,
               SurfaceType surf_type, int num_page, int num_level, MemClass mem_class,
               int line_bytes);
    // Everything but the memory; false (and outside the list) when the values are refused.
    bool InitObj(int line_bytes);
    // num_page page slots (0: the page size) at align_bytes (0: the layout's alignment).
    bool AllocatePages(size_t align_bytes = 0, size_t page_slot = 0);
    void GenTextureAll();
    int32_t ActivateTexture();
    void DeleteTextures();
};

using SurfacePtr = quv::intrusive_ptr<Surface>;

}  // namespace quv::graph
