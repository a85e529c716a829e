// Tab set: which tabs the comic has, wrapping changes, touch tabs and the strip's labels.
#include "Frontend/TabSetGadget.h"

#include <cstdio>
#include <cstring>

using namespace UiSystem;

TabSetGadget::~TabSetGadget() {
    PoolFree(UiPoolFinder::GetPool(), m_tabKeys);
}

bool TabSetGadget::Parse(UiAttributeParser* parser) {
    GroupGadget::Parse(parser);
    if (parser->FindAttribute("tabs")) m_tabCount = parser->GetAttributeValueS32(0);
    if (m_tabCount < 0 || m_tabCount > kMaxTabs) m_tabCount = 0;
    if (parser->FindAttribute("active")) m_activeTab = parser->GetAttributeValueS32(0);
    if (m_tabCount > 0)
        m_tabKeys = static_cast<char(*)[kKeySize]>(
            PoolAllocate(UiPoolFinder::GetPool(), kKeySize * static_cast<unsigned>(m_tabCount)));
    if (!m_tabKeys) m_tabCount = 0;
    for (int k = 0; k < m_tabCount; ++k) {
        m_tabKeys[k][0] = '\0';
        char name[16];
        std::snprintf(name, sizeof name, "key%d", k + 1);
        if (parser->FindAttribute(name))
            std::snprintf(m_tabKeys[k], kKeySize, "%s", parser->GetAttributeValue());
    }
    return true;
}

bool TabSetGadget::PostParse() {
    if (DataPlugHelper* helper = FindDataPlug(HashedString("selectorindex")))
        m_selectorPlug = helper->GetPlug<int>();
    SetFocusedItemIdx(static_cast<unsigned>(m_activeTab));
    return true;
}

const MetadataInfo* TabSetGadget::Ready() const {
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    if (!set || !m_selectorPlug) return nullptr;
    const MetadataInfo* metadata = nullptr;
    return set->GetItem(m_selectorPlug->GetValue(), &metadata) == 2 ? metadata : nullptr;
}

bool TabSetGadget::CanShowTab(int tab, const MetadataInfo* metadata) {
    switch (tab) {
        case 0:
            return true;
        case 1:
            return metadata && metadata->HasExtras();
        case 2:
            return metadata && metadata->HasChapters();
        case 3:
            return metadata && metadata->HasCredits();
        default:
            return false;
    }
}

void TabSetGadget::Refresh() {
    IGroupAbility* group = Group();
    if (!group) return;
    for (unsigned i = 0; i < group->GetChildCount(); ++i)
        group->GetChild(i)->HandoffEvent(this, i == GetFocusedItemIdx() ? kShow : kHide);
}

void TabSetGadget::ShowTab(int tab) {
    FrontendManager::PlaySound("SummaryCredits");
    SetFocusedItemIdx(static_cast<unsigned>(tab));
    Refresh();
}

void TabSetGadget::ChangeTab(int wrapTo, int wrapAt, int step) {
    const MetadataInfo* metadata = Ready();
    if (!metadata || m_tabCount <= 0) return;
    const int shown = GetShownTab();
    int t = shown;
    // Tab 0 can always be shown, so one round ends the walk.
    for (int i = 0; i <= m_tabCount; ++i) {
        t += step;
        if (t == wrapAt) t = wrapTo;
        if (CanShowTab(t, metadata)) break;
    }
    if (t != shown && CanShowTab(t, metadata)) ShowTab(t);
}

bool TabSetGadget::SetTab(int visualNumber) {
    const MetadataInfo* metadata = Ready();
    if (!metadata) return false;
    int chosen = -1;
    if (visualNumber == 1) {
        chosen = 0;
    } else {
        for (int t = 0, count = 0; t < m_tabCount && chosen < 0; ++t)
            if (CanShowTab(t, metadata) && ++count == visualNumber) chosen = t;
    }
    if (chosen < 0) return false;
    ShowTab(chosen);
    return true;
}

int TabSetGadget::GetNumVisualTabs() const {
    const MetadataInfo* metadata = Ready();
    int count = 0;
    for (int t = 0; metadata && t < m_tabCount; ++t) count += CanShowTab(t, metadata) ? 1 : 0;
    return count;
}

int TabSetGadget::GetCurrentVisualTab() const {
    const MetadataInfo* metadata = Ready();
    int visual = 0;
    for (int t = 0; metadata && t < GetShownTab() && t < m_tabCount; ++t)
        visual += CanShowTab(t, metadata) ? 1 : 0;
    return visual;
}

bool TabSetGadget::GetVisualTabLabel(int visualIndex, String& label) const {
    const MetadataInfo* metadata = Ready();
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    if (!metadata || !manager) return false;
    for (int t = 0, visual = 0; t < m_tabCount; ++t) {
        if (!CanShowTab(t, metadata)) continue;
        if (visual++ != visualIndex) continue;
        char text[128];
        if (!m_tabKeys[t][0] || !manager->LookupText(m_tabKeys[t], text, sizeof text)) return false;
        label.SetTo(text);
        return true;
    }
    return false;
}

bool TabSetGadget::GetVisualTabLabel(int visualIndex, char* label, size_t size) const {
    if (!label || size == 0) return false;
    String text(label, static_cast<unsigned>(size));
    text.SetTo("");
    return GetVisualTabLabel(visualIndex, text);
}

bool TabSetGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kPostFocus) {
        SetFocusedItemIdx(static_cast<unsigned>(m_activeTab));
        Refresh();
    }
    if (event == kActionNavigateUp || event == kActionNavigateDown) return true;
    return GroupGadget::HandoffEvent(source, event);
}

void TabSetGadget::HandleInput(InputActions& actions) {
    IGroupAbility* group = Group();
    if (GadgetBase* page = group && group->GetChildCount()
                               ? static_cast<GadgetBase*>(group->GetChild(GetFocusedItemIdx()))
                               : nullptr)
        page->HandleInput(actions);
    for (unsigned i = 0; i < actions.Size();) {
        const Action code = actions[i]->action;
        if (code == kActionCodeNavigateLeft || code == kActionCodeNavigateRight) {
            code == kActionCodeNavigateLeft ? PreviousTab() : NextTab();
            actions.Erase(i);
            continue;
        }
        if (code == 7) FrontendManager::PlaySound("Back");
        if (code == 1) {
            FrontendManager::PlaySound("Back");
            FrontendManager* manager = FrontendManager::ms_pSingleton;
            UiManager* ui = manager ? manager->GetUiManager() : nullptr;
            if (GadgetBase* carousel = ui ? ui->FindGadget("browserCarousel") : nullptr) {
                carousel->HandoffEvent(this, kFocus);
                carousel->HandoffEvent(this, kActionSecondary);
            }
            return;
        }
        ++i;
    }
    if (!actions.Empty()) GadgetBase::HandleInput(actions);
}
