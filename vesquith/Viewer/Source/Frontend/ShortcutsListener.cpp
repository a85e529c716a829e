// Shortcut menu listener.
#include "Frontend/ShortcutsListener.h"

#include <cstring>

#include "Frontend/BreadcrumbStack.h"
#include "UiSystem/source/DataPlug.h"

using namespace UiSystem;

void ShortcutsListener::Init(UiManager* manager, UiContext* shortcutContext) {
    m_loadedSet = MediaLoadedSet::ms_pSingleton;
    m_uiManager = manager;
    m_context = shortcutContext;
    if (!manager) return;
    if (GadgetBase* menu = manager->FindGadget("shtctmenu")) {
        AddSubject(menu);
        menu->AddListener(this);
    }
    m_topMenu = manager->FindGadget("menu1");
    m_options = manager->FindGadget("menuOptions");
    m_bookmarks = manager->FindGadget("bmselector");
    for (EventType event : {kActionPrimary, kActionQuaternary, kActionCancel})
        if (auto* rule = PoolNew<EventListenerRule>(UiPoolFinder::GetPool())) {
            rule->eventType = event;
            AddRule(rule);
        }
}

void ShortcutsListener::FreshPath() {
    if (FrontendManager* manager = FrontendManager::ms_pSingleton)
        manager->GetBreadcrumbStack().Clear();
    if (m_loadedSet) m_loadedSet->ClearFilter(true);
}

bool ShortcutsListener::OnEvent(IGadget* source, EventType event) {
    if (!source || !m_uiManager) return false;
    if (event == kActionQuaternary) FrontendManager::PlaySound("Back");
    if (event == kActionCancel || event == kActionQuaternary) {
        if (source->HasId("shtctmenu")) m_uiManager->CancelContext(m_context);
        return false;
    }
    if (event != kActionPrimary) return false;
    m_uiManager->CancelContext(m_context);
    if (source->HasId("shtctmenuopt1")) {
        FreshPath();
        if (m_topMenu) m_topMenu->HandoffEvent(source, kFocus);
    } else if (source->HasId("shtctmenuopt2")) {
        FreshPath();
        GadgetBase* collection = m_uiManager->FindGadget("menu1opt1");
        if (m_topMenu && collection) m_topMenu->HandoffEvent(collection, kActionPrimary);
        return true;
    } else if (source->HasId("shtctmenuopt3")) {
        FreshPath();
        if (m_bookmarks) m_bookmarks->HandoffEvent(source, kFocus);
    } else if (source->HasId("shtctmenuopt5")) {
        FreshPath();
        char label[128] = "";
        FrontendManager* manager = FrontendManager::ms_pSingleton;
        if (manager) manager->LookupText("legend_options", label, sizeof label);
        if (manager) manager->GetBreadcrumbStack().Push(label);
        if (m_options) {
            if (DataPlugHelper* helper = m_options->FindDataPlug(HashedString("breadcrumb")))
                if (DataPlug<String>* crumb = helper->GetPlug<String>()) {
                    crumb->SetValue(String(label, static_cast<unsigned>(std::strlen(label)) + 1));
                    crumb->Commit();
                }
            m_options->HandoffEvent(source, kFocus);
        }
    } else if (source->HasId("shtctmenuopt4")) {
        FreshPath();
    }
    return false;
}
