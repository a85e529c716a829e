// The environment's scene side: queued layer entries, showing and hiding layers, the screen it
// draws to, the draw pass over the scene list, and forgetting its records.
#include "common/frame_count.h"
#include "graphics/arl/gxm/arl_instance.h"
#include "graphics/drawobj/drawobj.h"
#include "widget/core/environment.h"
#include "widget/core/widget.h"
#include "widget/screen.h"
#include "widget/w_scene.h"

namespace quv::ui {

namespace {

constexpr float kHiddenLayerAlpha = 0.02f;

// Viewport and scissor of the GPU cover the screen's surface.
void CoverSurface(Screen* screen) {
    const graph::SurfacePtr& surf = screen->GetSurface();
    if (!surf || !graph::arl::HasInstance()) return;
    graph::arl::Gl().Viewport(0, 0, surf->m_width, surf->m_height);
    graph::arl::Gl().Scissor(0, 0, surf->m_width, surf->m_height);
}

}  // namespace

int32_t Environment::SetSceneEntry(int entry, Widget* scene) {
    if (entry < 0 || entry > 0xFFFF) return -1;
    m_list_scene_restruct.push_back({entry, scene, nullptr});
    MakeLayerRoot(entry);
    return 0;
}

int32_t Environment::ShowSceneEntry(int entry) {
    Widget* root = GetLayerRoot(entry);
    if (!root) return -1;
    return root->Show(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL);
}

int32_t Environment::HideSceneEntry(int entry) {
    Widget* root = GetLayerRoot(entry);
    if (!root) return -1;
    return root->Hide(nullptr, true, Widget::ANIM_SHOW_ALPHA, Widget::TIMER_QUEUE_CLEARALL);
}

int32_t Environment::GetSceneTop(int entry, SceneIterator& it) {
    Widget* root = GetLayerRoot(entry);
    if (!root) return -1;
    it = root->m_children.begin();
    return 0;
}

int32_t Environment::GetSceneEnd(int entry, SceneIterator& it) {
    Widget* root = GetLayerRoot(entry);
    if (!root) return -1;
    it = root->m_children.end();
    return 0;
}

int32_t Environment::SetScreen(Screen* screen) {
    if (screen == m_screen) return 0;
    // The mark is cleared on arrival, so whether the environment owns a screen is kept here:
    // read from the mark, a screen once set would never be freed when replaced.
    if (m_screen_owned) delete m_screen;
    m_screen = screen;
    m_screen_owned = screen && screen->IsAutoDelete();
    if (screen) screen->AutoDelete(false);
    if (m_clip_root) m_clip_root->SetScreen(screen);  // the own scene draws to it too
    return 0;
}

int32_t Environment::OnDraw() {
    UpdateRestructScene();
    if (m_draw_cutoff) {
        if (m_screen) {
            m_screen->OnStartFrame();
            Screen::PushTarget(m_screen);
            CoverSurface(m_screen);
            m_screen->SetCleared(false);
            Screen::PopTarget(m_screen);
            m_screen->OnEndFrame();
        }
        return 0;
    }
    if (m_screen) {
        m_screen->OnStartFrame();
        const int32_t pushed = Screen::PushTarget(m_screen);
        CoverSurface(m_screen);
        if (pushed == 0 && !m_screen->is_cleared) m_screen->OnClear();
    }
    // The stages follow this frame's priorities, and each scene's render request counts anew.
    if (const auto& calls = graph::DrawCalls()) calls->StartFrame(common::FrameCount());
    for (Widget* scene : m_scenes_onupdate) {
        if (!scene->IsInherit(Scene::TypeName())) continue;
        const bool hide = !scene->m_parent || scene->m_parent->m_show_a_sum < kHiddenLayerAlpha;
        static_cast<Scene*>(scene)->DrawScene(hide);
    }
    if (m_screen) {
        m_screen->SetCleared(false);
        Screen::PopTarget(m_screen);
        m_screen->OnEndFrame();
    }
    return 0;
}

void Environment::Init() {
    for (int i = 0; i < MAX_TOUCH; ++i) {
        m_hit_info[i].zero();
        m_hit_info_pre[i].zero();
    }
    // The roots go (their scenes stay alive, detached): forgotten, they would leak.
    DropLayerRoots();
    m_dirty_scene_struct = true;
    m_ev_doevent.clear();
    m_ev_subrouting.clear();
    m_ev_queue.Clear();
    m_hit_region_entry = 0;
    m_hit_region_pre = 0;
    for (Widget*& w : m_hit_region_widget) w = nullptr;
    Widget::SetBaseDestroyCount(2);
}

}  // namespace quv::ui
