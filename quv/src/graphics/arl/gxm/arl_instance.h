// The GPU layer instance: context, patcher, allocators, matrix, viewport, vertex-format,
// shader and frame-buffer state, clears, the built-in index arrays and scenes.
#pragma once

#include <memory>

#include "graphics/arl/gxm/clear.h"
#include "graphics/arl/gxm/default_textures.h"
#include "graphics/arl/gxm/frame_buffer_copy.h"
#include "graphics/arl/gxm/frame_buffer_object.h"
#include "graphics/arl/gxm/notification.h"
#include "graphics/arl/gxm/shader_object.h"
#include "graphics/arl/gxm/transform_stack.h"
#include "graphics/arl/gxm/vertex_array.h"
#include "graphics/surface/surface.h"

namespace quv::graph::arl {

// Describes the one object that the rest of the GPU layer draws through. ArlInstance is put
// together from base classes holding separate kinds of state, and other code in the layer reads
// and changes that state directly, since the members are public. Initialize has to run before use
// and Finalize afterwards. In between, a caller sets the scene target with SetSceneData, opens a
// scene, draws and ends the scene; viewport and scissor rectangles are saved and restored as a
// pair through a small stack.
enum TemporaryInitCheckFlag : unsigned {
    // The values are bit numbers, not masks: EnumFlag shifts 1 by them, so
    // CHECK_FLAG_ARL_INITIALIZE is mask 0x2.
    CHECK_FLAG_KIVGXMSERVICESINIT = 0,
    CHECK_FLAG_ARL_INITIALIZE = 1,
};
quv::common::EnumFlag<TemporaryInitCheckFlag, unsigned int>& GetTemporaryInitCheckFlag();

// Some names share a value: POINT with POINT_01UV, and LINE with TRIANGLE_LINE. A stored mode
// cannot tell them apart, and a switch naming both of a pair does not compile.
enum PolygonModeEnum : uint32_t {
    POLYGON_MODE_FILL = 0,
    POLYGON_MODE_POINT_10UV = 0x10000,
    POLYGON_MODE_POINT = 0x20000,
    POLYGON_MODE_POINT_01UV = 0x20000,
    POLYGON_MODE_LINE = 0x28000,
    POLYGON_MODE_TRIANGLE_LINE = 0x28000,
    POLYGON_MODE_TRIANGLE_POINT = 0x30000,
};

// FrameBufferCopy passes DEPTH_ALWAYS straight to the driver's depth calls, so the numbers have to
// stay in its encoding: steps of 0x400000, from 0 up to 7 * 0x400000 = 0x1C00000.
enum DepthFuncEnum : uint32_t {
    DEPTH_NEVER = 0,
    DEPTH_LESS = 0x400000,
    DEPTH_EQUAL = 0x800000,
    DEPTH_LEQUAL = 0xC00000,
    DEPTH_GREATER = 0x1000000,
    DEPTH_NOTEQUAL = 0x1400000,
    DEPTH_GEQUAL = 0x1800000,
    DEPTH_ALWAYS = 0x1C00000,
};

enum CullModeEnum : uint32_t { CULL_NONE = 0, CULL_CW = 1, CULL_CCW = 2 };

struct BlendInfo {
    KivGxmBlendInfo m_raw;
};

// A record on the CPU side: writing a field sends nothing to the GPU, so code that changes device
// state makes the driver call as well, as FrameBufferCopy does for depth writes.
struct cached_states {
    PolygonModeEnum m_front_polygon_mode = POLYGON_MODE_FILL;
    PolygonModeEnum m_back_polygon_mode = POLYGON_MODE_FILL;
    bool m_wclamp_enabled = false;
    bool m_wbuffer_enabled = false;
    bool m_two_sided_enabled = false;
    DepthFuncEnum m_front_depth_func = DEPTH_NEVER;
    DepthFuncEnum m_back_depth_func = DEPTH_NEVER;
    bool m_front_depth_write_enabled = false;
    bool m_back_depth_write_enabled = false;
    CullModeEnum m_cull_mode = CULL_NONE;
    uint32_t m_front_point_line_width = 0;
    uint32_t m_back_point_line_width = 0;
    quv::math::v4 m_current_color{1.0f, 0.0f, 1.0f, 0.0f};
    bool m_blend_enabled = false;
    // The order is positional: mask, two functions, then the colour and the alpha factor pairs.
    // With a source alpha of 0.25 the colour is a quarter of the new one plus three quarters of
    // the old, while alpha is taken from the source.
    BlendInfo m_blend_info{{KIV_GXM_COLOR_MASK_ALL, KIV_GXM_BLEND_FUNC_ADD, KIV_GXM_BLEND_FUNC_ADD,
                            KIV_GXM_BLEND_FACTOR_SRC_ALPHA,
                            KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA, KIV_GXM_BLEND_FACTOR_ONE,
                            KIV_GXM_BLEND_FACTOR_ZERO}};
    bool m_depth_test_enabled = true;
};

namespace glwrap_internal {

struct ViewportBase {
    struct Data {
        ViewportObj _viewport;
        ViewportObj _scissor;
    };
    // One base entry plus five pushes. A sixth nested push is ignored but its pop still drops an
    // entry, so deeper nesting would lose an outer level.
    static constexpr unsigned kCapacity = 6;

    const ViewportObj& get_viewport() const { return _stack.top()._viewport; }
    const ViewportObj& get_scissor() const { return _stack.top()._scissor; }

    quv::common::StaticStack<Data, kCapacity> _stack;
};

struct VertexArrayBase {
    static constexpr unsigned kIndexSources = 4;
    // The shared layout of (p, src), made on first request; empty for p or src out of range.
    quv::common::SharedPtr<VertexArraySpec> Get(VertexArraySpec::Predefined p, IndexSource src);

    quv::common::SharedPtr<VertexArraySpec> m_spec_table[VertexArraySpec::NUM_PREDEFINED]
                                                        [kIndexSources];
    // Bit masks that draw code fills just before a draw and zeroes after it; stream 0 is bit 0 of
    // m_enabled_streams.
    uint32_t m_enabled_vertex_attributes = 0;
    uint32_t m_enabled_streams = 0;
};

}  // namespace glwrap_internal

class ArlInstance : public quv::graph::glwrap_internal::MatricesBase,
                    public glwrap_internal::ViewportBase,
                    public glwrap_internal::VertexArrayBase,
                    public glwrap_internal::ShaderBase,
                    public quv::graph::glwrap_internal::DefaultTexturesBase,
                    public glwrap_internal::FrameBufferBindState {
public:
    struct InitOption {
        int32_t display_list_size = 0x200000;
    };
    struct BeginData {
        SurfacePtr m_surf;
        // Borrowed, not owned: whoever binds an object has to unbind it before it is destroyed.
        FrameBufferObject* m_fbo = nullptr;
        void clear() {
            m_surf = nullptr;
            m_fbo = nullptr;
        }
    };
    // Ring sizes come out of display_list_size; below this the vertex ring would be negative.
    static constexpr int32_t kMinDisplayListSize = 0x30000;
    static constexpr int32_t kFallbackDisplayListSize = 0x200000;

    ArlInstance() = default;
    ~ArlInstance();
    ArlInstance(const ArlInstance&) = delete;
    ArlInstance& operator=(const ArlInstance&) = delete;

    static void Initialize(const InitOption& option);
    static void Finalize();

    glwrap_internal::ClearBase* get_clear_base() const { return m_clear_base.get(); }
    glwrap_internal::FrameBufferCopy* get_framebuffer_copy() const {
        return m_framebuffer_copy.get();
    }
    // Copies the page last shown of the scene surface into level 0 of `tex`.
    void CopyTexImage2D(quv::common::SharedPtr<Texture2D> tex, int level, int x, int y,
                        unsigned width, unsigned height) {
        if (m_framebuffer_copy)
            m_framebuffer_copy->CopyTexImage2D(*this, std::move(tex), TEXTURE_2D, level, {x, y},
                                               {int(width), int(height)});
    }
    IndexArray* get_default_index_array() const { return m_default_index_array.get(); }
    IndexArray* get_line_index_array() const { return m_line_index_array.get(); }
    KivGxmContext* GetRawContext() const { return m_raw_context; }
    quv::common::SharedPtr<VramAllocator> GetDefaultAllocator() const {
        return _default_vram_allocator;
    }

    void Scissor(int x, int y, int w, int h);
    void Viewport(int x, int y, int w, int h);
    void PushViewport() { _stack.push(); }
    // Drops the top entry (never the last) and re-applies the new top's viewport and scissor.
    void PopViewport();
    // Each overload changes just its own target, leaving the other bound. A literal nullptr picks
    // this one, so it unbinds the frame-buffer object and not the surface.
    void SetSceneData(FrameBufferObject* fbo) { m_begin_data.m_fbo = fbo; }
    void SetSceneData(const SurfacePtr& surface) { m_begin_data.m_surf = surface; }
    SurfacePtr GetCurrentSurface() const { return m_begin_data.m_surf; }
    // Queries on the scene surface; zeros without one (or for modes without a pixel size).
    SurfaceFlags GetFrameBufferSurfaceFlags() const;
    quv::math::v2i GetFrameBufferSize() const;
    quv::math::v2i GetFrameBufferInternalSize() const;
    ImageMode GetFrameBufferFormat() const;
    void BeginScene();
    // With a notification object that holds its labels the scene ends with both notifications
    // and waits for them.
    void EndScene(NotificationObject* n);
    void Clear(unsigned mask) {
        if (m_clear_base) m_clear_base->clear(*this, mask);
    }
    void ClearColor(quv::math::v4 colour) {
        if (m_clear_base) m_clear_base->clearColor(colour);
    }
    // The index counts 32-bit words, so index 3 is 12 bytes in; it is not checked against the size
    // of the region.
    volatile uint32_t* GetNotificationAddr(unsigned index) const {
        return g_notifications_area ? g_notifications_area + index : nullptr;
    }

    void initialize(const InitOption& option);
    void finalize();

    KivGxmContextParams m_context_params{};
    KivGxmContext* m_raw_context = nullptr;
    BeginData m_begin_data;
    // ClearBase reads this to decide whether to open a scene of its own, so scenes have to go
    // through BeginScene and EndScene.
    bool m_begin_scene_active = false;
    std::unique_ptr<glwrap_internal::ClearBase> m_clear_base;
    std::unique_ptr<glwrap_internal::FrameBufferCopy> m_framebuffer_copy;
    std::unique_ptr<IndexArray> m_default_index_array;
    std::unique_ptr<LineIndexArray> m_line_index_array;
    cached_states m_cached;
    quv::common::SharedPtr<VramAllocator> _default_vram_allocator;
    quv::common::SharedPtr<VramAllocator> _debug_vram_allocator;
    volatile uint32_t* g_notifications_area = nullptr;
};

// The instance made by Initialize; valid between Initialize and Finalize.
ArlInstance& Gl();
// True between Initialize and Finalize.
bool HasInstance();

}  // namespace quv::graph::arl
