// The GPU layer instance: start-up, shut-down, viewport and scissor, and scenes.
#include "graphics/arl/gxm/arl_instance.h"

#include <algorithm>

#include "graphics/surface/screen_surface.h"

#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::graph::arl {
namespace {

// Brings the GPU layer up and down around one heap-allocated instance, and steers where drawing
// goes. Start-up builds from the context outwards; shut-down finishes the context first, then
// releases what was built on the allocators before the allocators, the patcher and the context.
// Scenes work from m_begin_data: a bound frame-buffer object takes precedence over the scene
// surface. BeginScene and EndScene each look this up afresh, so the binding has to stay the same
// between them.
ArlInstance* arl_instance = nullptr;
quv::common::EnumFlag<TemporaryInitCheckFlag, unsigned int> s_init_check_flag;

void* PatcherHostAlloc(uint32_t size) {
    return kiv_quv_malloc(size);
}
void PatcherHostFree(void* p) {
    kiv_quv_free(p);
}

}  // namespace

quv::common::EnumFlag<TemporaryInitCheckFlag, unsigned int>& GetTemporaryInitCheckFlag() {
    return s_init_check_flag;
}

ArlInstance& Gl() {
    return *arl_instance;
}
// Already true while initialize is still running, and until finalize has returned, because the
// pointer is set before the one and cleared after the other.
bool HasInstance() {
    return arl_instance != nullptr;
}

// Callers share the wrapper, but finalize destroys the raw patcher inside it whoever still holds a
// reference, so none of them may use it after Finalize.
quv::common::SharedPtr<ShaderPatcher> GetPatcher(ArlInstance& gl) {
    return gl._patcher;
}

namespace glwrap_internal {

quv::common::SharedPtr<VertexArraySpec> VertexArrayBase::Get(VertexArraySpec::Predefined p,
                                                             IndexSource src) {
    if (p >= VertexArraySpec::NUM_PREDEFINED || src >= kIndexSources) return {};
    // The table keeps one reference until finalize, so callers asking for the same pair share one
    // object, and a change made through one of them shows in all.
    auto& entry = m_spec_table[p][src];
    if (!entry) {
        entry = quv::common::SharedPtr<VertexArraySpec>(new VertexArraySpec(src));
        if (entry) entry->attribInfo(p, 0);
    }
    return entry;
}

}  // namespace glwrap_internal

void ArlInstance::Initialize(const InitOption& option) {
    arl_instance = new ArlInstance;
    // Set first: initialisation reaches the instance through Gl().
    if (arl_instance) arl_instance->initialize(option);
}

void ArlInstance::Finalize() {
    if (!arl_instance) return;
    arl_instance->finalize();
    delete arl_instance;
    arl_instance = nullptr;
}

ArlInstance::~ArlInstance() {
    _debug_vram_allocator.reset();
    _default_vram_allocator.reset();
}

void ArlInstance::initialize(const InitOption& option) {
    int32_t n = option.display_list_size;
    if (n < kMinDisplayListSize) {
        kiv_quv_printf("arl: display_list_size 0x%X is below 0x%X; using 0x%X\n", unsigned(n),
                       unsigned(kMinDisplayListSize), unsigned(kFallbackDisplayListSize));
        n = kFallbackDisplayListSize;
    }
    const uint32_t q = uint32_t(n / 4);
    m_context_params = {};
    m_context_params.vdmRingBufferSize = 0x20000;
    // 0x24000 is the 0x20000 and 0x4000 of the two fixed rings, so the four rings add up to the
    // display list size: 0x200000 gives q = 0x80000, a vertex ring of 0x15C000 and a fragment ring
    // of 0x80000.
    m_context_params.vertexRingBufferSize = 3 * q - 0x24000;
    m_context_params.fragmentRingBufferSize = q;
    m_context_params.fragmentUsseRingBufferSize = 0x4000;
    m_context_params.notificationRegionSize = 64;
    m_raw_context = nullptr;
    kivGxmCreateContext(&m_context_params, &m_raw_context);

    KivGxmShaderPatcherParams params{PatcherHostAlloc, PatcherHostFree};
    KivGxmShaderPatcher* patcher = nullptr;
    kivGxmShaderPatcherCreate(&params, &patcher);
    _patcher = quv::common::SharedPtr<ShaderPatcher>(new ShaderPatcher{patcher});

    _default_vram_allocator = quv::common::SharedPtr<VramAllocator>(new VramAllocator("default"));
    _debug_vram_allocator = quv::common::SharedPtr<VramAllocator>(new VramAllocator("debug"));
    m_clear_base.reset(new glwrap_internal::ClearBase);
    m_default_index_array.reset(MakeDefaultIndexArray(_default_vram_allocator));
    m_line_index_array.reset(new LineIndexArray(_default_vram_allocator));
    m_framebuffer_copy.reset(new glwrap_internal::FrameBufferCopy);
    s_init_check_flag.Set(CHECK_FLAG_ARL_INITIALIZE);
    // The second set replaces the first: the default textures end on the "debug" allocator.
    DefaultTexturesBase::initialize(_default_vram_allocator);
    DefaultTexturesBase::initialize(_debug_vram_allocator);
    g_notifications_area = m_raw_context ? kivGxmGetNotificationRegion(m_raw_context) : nullptr;
}

void ArlInstance::finalize() {
    // Finishing comes before any release, so that memory is not given back while submitted work
    // may still use it.
    if (m_raw_context) kivGxmFinish(m_raw_context);
    m_begin_data.clear();
    DefaultTexturesBase::finalize();
    s_init_check_flag.Clear(CHECK_FLAG_ARL_INITIALIZE);
    m_default_index_array.reset();
    m_line_index_array.reset();
    m_clear_base.reset();
    m_framebuffer_copy.reset();
    for (auto& row : m_spec_table)
        for (auto& spec : row) spec.reset();
    _default_vram_allocator.reset();
    _debug_vram_allocator.reset();
    if (_patcher) kivGxmShaderPatcherDestroy(_patcher->_raw_patcher);
    _patcher.reset();
    if (m_raw_context) kivGxmDestroyContext(m_raw_context);
    m_raw_context = nullptr;
    g_notifications_area = nullptr;
}

namespace {

// The render-target surface behind a scene surface, null for texture surfaces.
ScreenSurface* AsScreen(const SurfacePtr& surface) {
    if (!surface || surface->m_surf_type == Surface::TypeTexture) return nullptr;
    // The cast checks nothing, so a surface of any type but TypeTexture has to be a ScreenSurface.
    return static_cast<ScreenSurface*>(surface.get());
}

// Sets the clip of the scene surface's active page; the rectangle's origin is at the bottom.
void Clip(const SurfacePtr& surface, int x, int y, int w, int h) {
    ScreenSurface* screen = AsScreen(surface);
    if (!screen) return;
    KivGxmColorSurface* record = screen->GetRawColorSurface(screen->GetActivePage());
    if (!record) return;
    const int height = screen->m_height;
    // The driver call takes two corners with y counted from the top: on a surface 544 high, y = 0
    // and h = 100 become 444 and 544. Nothing is clamped here, so the rectangle has to lie inside
    // the surface.
    kivGxmColorSurfaceSetClip(record, uint32_t(x), uint32_t(height - (y + h)), uint32_t(x + w),
                              uint32_t(height - y));
}

// The size in pixels of what the next scene draws into: the bound frame-buffer object's colour
// attachment, else the scene surface; (0, 0) with neither.
quv::math::v2i TargetSize(FrameBufferObject* fbo, const SurfacePtr& surface) {
    if (fbo) {
        const FrameBufferObject::Attached& colour = fbo->m_attached[COLOR_ATTACHMENT0];
        const int level = colour.m_level;
        // Each mip level halves the size, and the floor of 1 keeps a side from vanishing: 256 x 64
        // at level 7 gives 2 x 1.
        return {std::max(colour.m_size._x >> level, 1), std::max(colour.m_size._y >> level, 1)};
    }
    if (!surface) return {0, 0};
    return {surface->m_width, surface->m_height};
}

// Maps clip space onto (x, y, w, h) of a target `height` pixels high, origin at the bottom.
void SendViewport(KivGxmContext* context, int height, int x, int y, int w, int h) {
    kivGxmSetViewport(context, float(x), float(w), float(height - (y + h)), float(h), 0, 0);
}

}  // namespace

// Viewport and Scissor set the same surface clip, so the later of the two calls decides it. The
// rectangle is recorded even with no target or context, for PopViewport to re-apply.
void ArlInstance::Viewport(int x, int y, int w, int h) {
    Clip(m_begin_data.m_surf, x, y, w, h);
    // The clip alone would leave drawing in clip space spread over the whole target.
    const quv::math::v2i size = TargetSize(m_begin_data.m_fbo, m_begin_data.m_surf);
    if (size._y > 0 && m_raw_context) SendViewport(m_raw_context, size._y, x, y, w, h);
    _stack.top()._viewport = {x, y, w, h};
}

void ArlInstance::Scissor(int x, int y, int w, int h) {
    Clip(m_begin_data.m_surf, x, y, w, h);
    _stack.top()._scissor = {x, y, w, h};
}

SurfaceFlags ArlInstance::GetFrameBufferSurfaceFlags() const {
    const SurfacePtr surface = m_begin_data.m_surf;
    if (!surface) return {};
    const SurfaceFlagsBits layout = surface->m_order == ImageOrder_Swizzle ? COLOR_SURFACE_SWIZZLED
                                    : surface->m_order == ImageOrder_Tiled ? COLOR_SURFACE_TILED
                                                                           : COLOR_SURFACE_LINEAR;
    return SurfaceFlags(COLOR_SURFACE) | layout | COLOR_SURFACE_SCALE_NONE;
}

quv::math::v2i ArlInstance::GetFrameBufferSize() const {
    const SurfacePtr surface = m_begin_data.m_surf;
    if (!surface) return {0, 0};
    return {surface->m_width, surface->m_height};
}

quv::math::v2i ArlInstance::GetFrameBufferInternalSize() const {
    const SurfacePtr surface = m_begin_data.m_surf;
    const unsigned bpp = surface ? BytesPerPixel(surface->m_format) : 0;
    if (!bpp) return {0, 0};
    // The width is the pitch in pixels, which can exceed the visible width: a stride of 4096 bytes
    // at 4 bytes a pixel gives 1024, even for a surface 960 wide.
    return {int(unsigned(surface->m_stride) / bpp), surface->m_height};
}

ImageMode ArlInstance::GetFrameBufferFormat() const {
    const SurfacePtr surface = m_begin_data.m_surf;
    return surface ? surface->m_format : ImageMode_NONE;
}

void ArlInstance::PopViewport() {
    _stack.pop();
    const Data top = _stack.top();
    // Viewport goes first because both calls set the clip, and the scissor rectangle has to be the
    // one that stays. An entry never written holds (0, 0, 1, 1), so the outermost level needs real
    // rectangles before the first pop.
    Viewport(top._viewport.m_x, top._viewport.m_y, top._viewport.m_w, top._viewport.m_h);
    Scissor(top._scissor.m_x, top._scissor.m_y, top._scissor.m_w, top._scissor.m_h);
}

void ArlInstance::BeginScene() {
    m_begin_scene_active = true;
    // The context keeps its viewport from scene to scene: each scene starts on its whole target.
    const quv::math::v2i size = TargetSize(m_begin_data.m_fbo, m_begin_data.m_surf);
    // This replaces a viewport sent before the scene, while the stack keeps its old entry, so a
    // partial viewport has to be set after BeginScene.
    if (size._y > 0 && m_raw_context) SendViewport(m_raw_context, size._y, 0, 0, size._x, size._y);
    FrameBufferObject* fbo = m_begin_data.m_fbo;
    if (fbo) {
        KivGxmScene scene{0, fbo->m_render_target, nullptr, {}};
        kivGxmBeginScene(m_raw_context, &scene, fbo->GetRawColorSurface(),
                         fbo->GetRawDepthStencilSurface());
    } else if (ScreenSurface* screen = AsScreen(m_begin_data.m_surf)) {
        screen->Begin();
    }
}

// A notification object decides the path before the target does; without valid labels the scene
// ends with no notifications, though Wait is still called.
void ArlInstance::EndScene(NotificationObject* n) {
    m_begin_scene_active = false;
    if (n) {
        const bool notify = n->Valid();
        kivGxmEndScene(m_raw_context, notify ? &n->mVertexNotification : nullptr,
                       notify ? &n->mFragmentNotification : nullptr);
        n->Wait();
    } else if (m_begin_data.m_fbo) {
        kivGxmEndScene(m_raw_context, nullptr, nullptr);
    } else if (ScreenSurface* screen = AsScreen(m_begin_data.m_surf)) {
        screen->End();
    }
}

}  // namespace quv::graph::arl
