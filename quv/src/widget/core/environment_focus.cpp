// The environment's own scene on layer 0 and the focus highlights it holds: one framed plane
// per focus record that fades in over the focused widget, pulses, follows it and fades out.
#include "graphics/gutils/hux/gutil.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"
#include "widget/screen.h"
#include "widget/w_camera.h"
#include "widget/w_plane.h"
#include "widget/w_scene.h"

namespace quv::ui {

namespace {

constexpr float kFadeMs = 100.0f;
constexpr float kMoveMs = 100.0f;
constexpr float kPulseAlphaMs = 600.0f;
constexpr float kPulseColorMs = 1200.0f;
// A highlight whose m_show_a_sum lies below this counts as hidden, and UpdateFocusView then starts
// its fade-in and pulse afresh.
constexpr float kVisibleAlpha = 0.02f;
const math::v4 kWhite(1, 1, 1, 1);
const math::v4 kPulseA(1.0f, 0.3f, 0.2f, 1.0f);
const math::v4 kPulseB(0.2f, 1.0f, 0.3f, 1.0f);
const math::v4 kPulseC(0.2f, 3.0f, 1.0f, 1.0f);

// The highlight picture: 8 x 8 opaque white with a transparent 4 x 4 centre, a two-pixel
// frame; null without a default surface pool.
graph::SurfacePtr MakeFocusTexture() {
    graph::SurfacePool* pool = gutil::GetDefaultSurfacePool();
    if (!pool) return {};
    graph::SurfacePtr tex(new graph::Surface(pool, 8, 8, ImageMode_RGBA8888, ImageOrder_Linear));
    if (!tex) return {};
    auto* px = static_cast<uint8_t*>(tex->Lock(0));
    if (!px) return {};
    // Rows are stepped by the surface's own stride, which may exceed the 32 bytes of eight RGBA
    // pixels; pixel (2, 3) lies at 3 * stride + 8.
    const int32_t stride = tex->GetStride(0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = px + y * stride + x * 4;
            const bool centre = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            // The transparent centre is white as well, so a filtered sample across the frame's
            // inner edge changes in alpha but not in colour.
            p[0] = p[1] = p[2] = 0xFF;
            p[3] = centre ? 0x00 : 0xFF;
        }
    }
    tex->Unlock();
    return tex;
}

// Ends the pulse together with the hide: meta alpha and colour go back to opaque white, so the
// next highlight doesn't start from a half-finished pulse step.
void FadeOut(Widget* view) {
    view->Hide(new Timer(kFadeMs), true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL);
    view->SetMetaAlpha(1.0f);
    view->SetColor(kWhite);
}

}  // namespace

// With the flag cleared, UpdateFocusView skips this record, so the highlight isn't brought back by
// the next post-update. The plane can be null once the own scene is gone.
void FocusInfo::Hide() {
    focus_visible = false;
    if (focus_view) FadeOut(focus_view);
}

void Environment::MakeOwnScene() {
    m_clip_root = new Scene(this, 0, nullptr);
    m_clip_root->m_name = IDParam("env_top_screen");
    m_clip_root->SetScreen(m_screen);
    // The scene can be destroyed along with the others in RequestTerm, so this callback clears the
    // environment's raw pointers to it, its camera and its planes.
    m_clip_root->AddDeleteCallback(&Environment::ForgetOwnScene, this);
    m_clip_cam = new Camera(m_clip_root, nullptr);
    m_focus_tex = MakeFocusTexture();
    for (FocusInfo& f : m_focus_info) {
        auto* view = new Plane(m_clip_root, nullptr);
        // The planes lie over the focused widgets, so they let hits through to what is beneath
        // them.
        view->m_hit_detect_mode = Widget::HIT_DETECT_PASSTHROUGH;
        view->m_hit_detect_b_mode = Widget::HIT_DETECT_PASSTHROUGH;
        view->Hide(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL);
        if (m_focus_tex) view->SetTexture(m_focus_tex, 0, 0);
        if (view->GetPlaneObj()) view->GetPlaneObj()->SetDivMode(graph::PlaneObj::DIV_3_3);
        f.focus_view = view;
    }
}

// The environment comes in through `data` and the widget is ignored, which lets DeleteOwnScene
// call this directly with null. Running it twice is harmless.
void Environment::ForgetOwnScene(Widget*, void* data) {
    auto* env = static_cast<Environment*>(data);
    env->m_clip_root = nullptr;
    env->m_clip_cam = nullptr;
    for (FocusInfo& f : env->m_focus_info) f.focus_view = nullptr;
}

void Environment::DeleteOwnScene() {
    // Destroyed with the other scenes at termination, the scene has forgotten itself already.
    delete m_clip_root;
    ForgetOwnScene(nullptr, this);
}

// `animtime` only chooses between moving at once and moving over kMoveMs; 5 and 500 give the same
// animation. OnUpdatePost calls this with 0 for both records.
void Environment::UpdateFocusView(float animtime, int focus_id) {
    // Once termination is requested the planes are being destroyed with their scene, so no new
    // animation is put on them.
    if (m_term_requested) return;
    for (int i = 0; i < MAX_FOCUS; ++i) {
        if (focus_id >= 0 && focus_id != i) continue;
        FocusInfo& f = m_focus_info[i];
        Widget* view = f.focus_view;
        if (!view) continue;
        if (view->IsDestroy()) {
            f.focus_view = nullptr;
            continue;
        }
        if (!f.focus_visible) continue;
        Widget* w = f.focused_widget;
        // focus_visible stays set here, so the highlight returns when a widget other than a scene
        // gets the focus.
        if (!w || w->GetTypeName() == Scene::TypeName()) {
            FadeOut(view);
            continue;
        }
        // Above the threshold the running pulse is left alone; queuing its steps every frame would
        // pile them up. Alpha goes to 1.0 and 0.3 in 600 ms each, a 1200 ms cycle, while the three
        // colours take 3600 ms.
        if (view->m_show_a_sum < kVisibleAlpha) {
            view->Show(new Timer(kFadeMs), true, Widget::ANIM_SHOW_ALPHA,
                       Widget::TIMER_QUEUE_CLEARALL);
            const int32_t meta = Widget::ANIM_META_ALPHA | Widget::ANIM_OPTION_LOOP;
            const int32_t colour = Widget::ANIM_COLOR | Widget::ANIM_OPTION_LOOP;
            view->SetMetaAlpha(1.0f, new Timer(kPulseAlphaMs, Timer::FUNC_QUAD_OUT), meta,
                               Widget::TIMER_QUEUE_PUSH);
            view->SetMetaAlpha(0.3f, new Timer(kPulseAlphaMs, Timer::FUNC_QUAD_IN), meta,
                               Widget::TIMER_QUEUE_PUSH);
            for (const math::v4& c : {kPulseA, kPulseB, kPulseC})
                view->SetColor(c, new Timer(kPulseColorMs), colour, Widget::TIMER_QUEUE_PUSH);
        }
        const math::v4 pos = w->UpdateMatrix().w().insert_w(1.0f);
        const math::v4 size = w->GetSize(Widget::GET_CURRENT);
        const bool animate = animtime > 0.0f;
        // focus_pos holds the last target, not the plane's present place. A post-update with time
        // 0 therefore leaves a running move alone while the widget stays still, and snaps the
        // plane only when the target changes. Size works the same way.
        if (!(pos == f.focus_pos)) {
            view->SetPos(pos, animate ? new Timer(kMoveMs, Timer::FUNC_QUAD_OUT) : nullptr,
                         Widget::ANIM_MOVE, Widget::TIMER_QUEUE_CLEAR);
            f.focus_pos = pos;
        }
        if (!(size == f.focus_size)) {
            view->SetSize(size, animate ? new Timer(kMoveMs, Timer::FUNC_QUAD_OUT) : nullptr,
                          Widget::ANIM_SIZE, Widget::TIMER_QUEUE_CLEAR);
            f.focus_size = size;
        }
    }
}

}  // namespace quv::ui
