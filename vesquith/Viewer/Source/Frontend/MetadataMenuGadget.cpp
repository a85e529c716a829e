// Chapters and extras menus: rows from the comic's list, the chosen entry handed to the launch.
#include "Frontend/MetadataMenuGadget.h"

#include <cstdio>
#include <cstring>

#include "Frontend/ComicLaunchListener.h"

using namespace UiSystem;

// Keeps the rows in step with the selected comic: the selector plug found here tells Update which
// item to look up, and Refresh writes that comic's entries into the row texts. On primary,
// HandoffEvent hands the chosen entry's data to the launch listener. m_metadata links these steps
// and stays null until a lookup succeeds.
bool MetadataMenuGadget::PostParse() {
    BindIndexPlug();
    if (DataPlugHelper* helper = FindDataPlug(HashedString("selectorindex")))
        m_selectorPlug = helper->GetPlug<int>();
    return true;
}

// Needs a non-null m_metadata, which the callers test first.
const MetadataInfo::IterableElement* MetadataMenuGadget::Entry(int row) const {
    return static_cast<const MetadataInfo::IterableElement*>(
        m_metadata->GetElementData(m_element, row));
}

int MetadataMenuGadget::GetNumItems() const {
    return m_metadata ? m_metadata->GetElementCount(m_element) : 0;
}

bool MetadataMenuGadget::Update() {
    ListMenuGadget::Update();
    if (!IsVisible()) return false;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    if (m_selectorPlug && set && m_selectorPlug->GetValue() != m_shownItem) {
        // Cleared before the lookup, so a failed one leaves no entries of the previous comic to
        // choose. m_shownItem follows on success alone, so the lookup is repeated at the next
        // visible Update until GetItem returns 2.
        m_metadata = nullptr;
        const MetadataInfo* metadata = nullptr;
        if (set->GetItem(m_selectorPlug->GetValue(), &metadata) == 2) {
            m_metadata = metadata;
            m_shownItem = m_selectorPlug->GetValue();
            Refresh();
        }
    }
    return true;
}

void MetadataMenuGadget::Refresh() {
    IGroupAbility* group = Group();
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    UiManager* ui = manager ? manager->GetUiManager() : nullptr;
    if (!m_metadata || !group) return;
    for (unsigned k = 0; k < group->GetChildCount(); ++k) {
        IGadget* row = group->GetChild(k);
        const MetadataInfo::IterableElement* entry =
            Entry(GetFirstVisibleItem() + static_cast<int>(k));
        if (!entry) {
            row->HandoffEvent(this, kHide);
            continue;
        }
        const char* key = entry->tag;
        char text[256], socket[32];
        // Socket names count from 1 while rows count from 0: with first visible item 3, k = 2
        // shows entry 5 in "textbkmk3".
        std::snprintf(socket, sizeof socket, "textbkmk%u", k + 1);
        DataPlugHelper* plug =
            ui ? ui->CreateDataPlug(UiPoolFinder::GetPool(), socket, nullptr, nullptr) : nullptr;
        DataPlug<String>* title = plug ? plug->GetPlug<String>() : nullptr;
        // A title exists only if ui does, and ui comes from manager, so manager is not null here.
        if (title && key && manager->LookupText(key, text, sizeof text)) {
            title->SetValue(String(text, static_cast<unsigned>(std::strlen(text)) + 1));
            title->Commit();
        }
        if (plug) ReleaseDataPlugHelper(plug);
        row->HandoffEvent(this, kShow);
    }
}

bool MetadataMenuGadget::HandoffEvent(IGadget* source, EventType event) {
    // Makes the next visible Update look the comic up again even when the selection has not moved.
    if (event == kShow) m_shownItem = -1;
    if (event == kActionNavigateUp || event == kActionNavigateDown)
        FrontendManager::PlaySound("UpDown_Scroll");
    if (event == kActionPrimary && m_metadata) {
        FrontendManager* manager = FrontendManager::ms_pSingleton;
        ComicLaunchListener* launcher = manager ? manager->GetLaunchListener() : nullptr;
        const MetadataInfo::IterableElement* entry = Entry(GetIndex());
        if (launcher && entry) launcher->SetLaunchOverride(entry->data);
    }
    if (event == kActionNavigateLeft || event == kActionNavigateRight) return false;
    return ListMenuGadget::HandoffEvent(source, event);
}
