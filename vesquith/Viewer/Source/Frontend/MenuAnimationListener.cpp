// Screen slides by menu depth, and the resets that put hidden screens back at rest.
#include "Frontend/MenuAnimationListener.h"

#include "Fp/FwBaseAssert.h"
#include "Frontend/RendererAnimations.h"

using namespace UiSystem;

namespace {

bool Is(const IGadget* gadget, const char* id) {
    return gadget && gadget->HasId(id);
}

}  // namespace

void MenuAnimationListener::Init(UiManager& manager) {
    m_manager = &manager;
    for (const char* id :
         {"screenTop", "screenSelectMediaType", "screenSelectCriteria", "screenTertiaryCriteria",
          "screenOptions", "screenOptionsB", "browserCarousel", "tapback_carousel", "bmselector",
          "screenViewerMenu1", "screenMainCarousel"})
        Subscribe(manager, id);
    static const struct {
        const char* id;
        int order;
    } kOrder[] = {{"menu1", 1},           {"menu2", 2},       {"criteriagroup", 3},
                  {"tertiarygroup", 4},   {"bmselector", 5},  {"vwmenu1", 6},
                  {"browserCarousel", 7}, {"menuOptions", 8}, {"menuOptionsB", 9}};
    m_menuCount = 0;
    for (const auto& entry : kOrder)
        if (GadgetBase* menu = manager.FindGadget(entry.id))
            m_menuOrder[m_menuCount++] = {menu, entry.order};
        else
            FwBasePrintf("[MenuAnimationListener] no menu '%s'\n", entry.id);
    m_currentMenu = m_previousMenu = manager.FindGadget("menu1");
}

int MenuAnimationListener::GetListIdxFromMenu(const IGadget* menu) const {
    if (!menu) return -1;
    for (int i = 0; i < m_menuCount; ++i)
        if (m_menuOrder[i].menu == menu) return i;
    return -1;
}

GadgetBase* MenuAnimationListener::PutAtRest(const char* id) {
    GadgetBase* screen = m_manager ? m_manager->FindGadget(id) : nullptr;
    IGadgetRenderer* first = RendererAnim::First(screen);
    if (!first) return nullptr;
    SetLeaving(screen, false);
    RendererAnim::SetReversed(first, "SlideAnimLeft", false);
    RendererAnim::Cancel(first, "SlideAnimLeft");
    RendererAnim::SetReversed(first, "SlideAnimRight", true);
    RendererAnim::Cancel(first, "SlideAnimRight");
    return screen;
}

void MenuAnimationListener::ResetHiddenMenu(const char* id) {
    if (GadgetBase* screen = PutAtRest(id)) screen->HandoffEvent(screen, kInternalHide);
}

bool MenuAnimationListener::IsSlidingOut(const GadgetBase* screen) const {
    const IGadgetRenderer* first = RendererAnim::First(screen);
    if (!first || (!RendererAnim::IsRunning(first, "SlideAnimLeft") &&
                   !RendererAnim::IsRunning(first, "SlideAnimRight")))
        return false;
    for (const IGadget* leaving : m_leaving)
        if (leaving == screen) return true;
    return false;
}

void MenuAnimationListener::SetLeaving(const IGadget* screen, bool leaving) {
    for (const IGadget*& slot : m_leaving)
        if (slot == screen) slot = nullptr;
    if (!leaving) return;
    for (const IGadget*& slot : m_leaving)
        if (!slot) {
            slot = screen;
            return;
        }
}

bool MenuAnimationListener::AnimationWanted() {
    if (!Is(m_currentMenu, "vwmenu1") && !Is(m_previousMenu, "vwmenu1")) return true;
    // While its menu has the focus the options screen stays shown, at rest: hidden, it would
    // leave the backdrop alone on the screen.
    GadgetBase* options = m_manager ? m_manager->FindGadget("menuOptions") : nullptr;
    if (Is(m_currentMenu, "menuOptions") || (options && options->IsFocused()))
        PutAtRest("screenOptions");
    else
        ResetHiddenMenu("screenOptions");
    return false;
}

bool MenuAnimationListener::OnEvent(IGadget* source, EventType event) {
    if (event == kActivate) {
        // A menu's activation reaches every gadget of its screen this listener hears (the
        // carousel's screen, the carousel and its back button): it is one step of the way, and
        // a step only once its screen has been deactivated may come again.
        if (GetListIdxFromMenu(source) >= 0 && source != m_counted) {
            m_previousMenu = m_currentMenu;
            m_currentMenu = source;
            m_counted = source;
        }
        return false;
    }
    if (event == kDeactivate) m_counted = nullptr;
    if (event == kPostHide) SetLeaving(source, false);
    if (event != kPostShow && event != kPreHide) return false;
    auto* screen = dynamic_cast<GadgetBase*>(source);
    IGadgetRenderer* first = RendererAnim::First(screen);
    if (!first || !screen->IsVisible()) return false;
    // Every screen that shows asks all the others to hide: one already sliding out goes on from
    // where it is, its hide held until the slide ends, instead of jumping back to start again.
    if (event == kPreHide && IsSlidingOut(screen)) return true;
    if (!AnimationWanted()) return false;
    const int current = GetListIdxFromMenu(m_currentMenu);
    const int previous = GetListIdxFromMenu(m_previousMenu);
    if (current < 0 || previous < 0) return false;

    const bool show = event == kPostShow;
    const int depth = m_menuOrder[current].order - m_menuOrder[previous].order;
    const char* animation = nullptr;
    bool reversed = false;
    if (depth > 0) {
        animation = show ? "SlideAnimRight" : "SlideAnimLeft";
    } else if (depth < 0) {
        animation = show ? "SlideAnimLeft" : "SlideAnimRight";
        reversed = true;
    } else if (screen->HasId("screenTop") && m_firstShow) {
        animation = "Init";
        m_firstShow = false;
    }

    if (show) {
        if (screen->HasId("screenTop")) {
            ResetHiddenMenu("screenTertiaryCriteria");
            if (!Is(m_previousMenu, "criteriagroup")) ResetHiddenMenu("screenSelectCriteria");
            if (!Is(m_previousMenu, "menu2")) ResetHiddenMenu("screenSelectMediaType");
            if (!Is(m_previousMenu, "menuOptions")) ResetHiddenMenu("screenOptions");
            ResetHiddenMenu("screenOptionsB");
        } else if (screen->HasId("screenSelectMediaType")) {
            ResetHiddenMenu("screenTertiaryCriteria");
        } else if (screen->HasId("screenSelectCriteria") && !Is(m_previousMenu, "tertiarygroup")) {
            ResetHiddenMenu("screenTertiaryCriteria");
        }
        // The carousel's screen too, once it has come in: the comic's details and the way back
        // to it from them do not move it.
        if (Is(m_currentMenu, "menuOptions") || Is(m_currentMenu, "menu1") ||
            screen->HasId("screenMainCarousel"))
            m_previousMenu = m_currentMenu;
    }
    if (!animation) return false;

    for (const char* slide : {"SlideAnimLeft", "SlideAnimRight"})
        if (RendererAnim::IsRunning(first, slide)) {
            RendererAnim::SetReversed(first, slide, false);
            RendererAnim::Cancel(first, slide);
        }
    RendererAnim::SetReversed(first, animation, reversed);
    const bool runs =
        RendererAnim::Trigger(first, animation, nullptr, show ? "AnimOnShow" : "AnimOnHide");
    SetLeaving(screen, runs && !show);
    return runs;
}
