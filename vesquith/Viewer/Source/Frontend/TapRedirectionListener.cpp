// The tap redirection table and its injection.
#include "Frontend/TapRedirectionListener.h"

#include "Frontend/TabSetGadget.h"

using namespace UiSystem;

const TapRedirectionListener::Redirection TapRedirectionListener::kTable[11] = {
    {false, "tapback_mediaType", "menu2", 7},
    {false, "tapback_criteria", "criteriagroup", 7},
    {false, "tapback_tertiary", "tertiarygroup", 7},
    {false, "tapback_carousel", "browserCarousel", 7},
    {false, "tapback_storecarousel", "browserStoreCarousel", 7},
    {false, "tapback_options", "menuOptions", 7},
    {false, "tapback_optionsB", "menuOptionsB", 7},
    {true, "tap_tab1", "tabs", -1},
    {true, "tap_tab2", "tabs", -1},
    {true, "tap_tab3", "tabs", -1},
    {true, "tap_tab4", "tabs", -1},
};

void TapRedirectionListener::Init(UiManager& manager) {
    m_uiManager = &manager;
    for (const Redirection& row : kTable)
        if (GadgetBase* gadget = manager.FindGadget(row.source)) {
            AddSubject(gadget);
            gadget->AddListener(this);
        }
    if (auto* rule = PoolNew<EventListenerRule>(UiPoolFinder::GetPool())) {
        rule->eventType = kActionPrimary;
        AddRule(rule);
    }
}

bool TapRedirectionListener::OnEvent(IGadget* source, EventType event) {
    if (event != kActionPrimary || !source || !m_uiManager) return false;
    int tab = 0;
    for (const Redirection& row : kTable) {
        if (row.tab) ++tab;
        if (!source->HasId(row.source)) continue;
        GadgetBase* target = m_uiManager->FindGadget(row.target);
        if (!target) continue;
        if (row.tab) {
            if (auto* tabs = dynamic_cast<TabSetGadget*>(target)) tabs->SetTab(tab);
            continue;
        }
        InputAction action(row.action, 1.0f);
        InputActions actions;
        actions.PushBack(&action);
        target->HandleInput(actions);
        actions.Free();
        return true;
    }
    return false;
}
