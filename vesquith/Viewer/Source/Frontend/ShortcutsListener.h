// The shortcut menu: closes on cancel and jumps to the top menu, the collection, the bookmarks
// or the options with a fresh browse path.
#pragma once

#include "Frontend/FrontendManager.h"
#include "UiSystem/source/GadgetEventListener.h"

class ShortcutsListener : public UiSystem::GadgetEventListener {
public:
    void Init(UiSystem::UiManager* manager, UiSystem::UiContext* shortcutContext);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;

private:
    void FreshPath();

    MediaLoadedSet* m_loadedSet = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    UiSystem::UiContext* m_context = nullptr;
    UiSystem::GadgetBase* m_topMenu = nullptr;
    UiSystem::GadgetBase* m_options = nullptr;
    UiSystem::GadgetBase* m_bookmarks = nullptr;
};
