// Slides the front-end screens in and out by the depth of the menu activated last: deeper in,
// the new screen comes from one side; back out, from the other. The reader's menu never slides.
#pragma once

#include "Frontend/SubscribedListener.h"

class MenuAnimationListener : public SubscribedListener {
public:
    static constexpr int kMenuSlots = 10;

    void Init(UiSystem::UiManager& manager);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    int GetListIdxFromMenu(const UiSystem::IGadget* menu) const;
    void ResetHiddenMenu(const char* id);
    bool AnimationWanted();
    UiSystem::IGadget* GetCurrentMenu() const { return m_currentMenu; }
    UiSystem::IGadget* GetPreviousMenu() const { return m_previousMenu; }

private:
    // The screen's slides stopped at rest; the screen, or null without a renderer.
    UiSystem::GadgetBase* PutAtRest(const char* id);
    // A screen sliding out, its hide held until the slide ends.
    bool IsSlidingOut(const UiSystem::GadgetBase* screen) const;
    void SetLeaving(const UiSystem::IGadget* screen, bool leaving);

    struct MenuOrder {
        UiSystem::IGadget* menu;
        int order;
    };

    MenuOrder m_menuOrder[kMenuSlots] = {};
    int m_menuCount = 0;
    UiSystem::IGadget* m_currentMenu = nullptr;
    UiSystem::IGadget* m_previousMenu = nullptr;
    // The menu whose activation was counted last, until a deactivation is heard.
    const UiSystem::IGadget* m_counted = nullptr;
    const UiSystem::IGadget* m_leaving[kMenuSlots] = {};
    UiSystem::UiManager* m_manager = nullptr;
    bool m_firstShow = true;
};
