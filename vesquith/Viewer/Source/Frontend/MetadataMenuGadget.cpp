// Chapters and extras menus: rows from the comic's list, the chosen entry handed to the launch.
#include "Frontend/MetadataMenuGadget.h"

#include <cstdio>
#include <cstring>

#include "Frontend/ComicLaunchListener.h"

using namespace UiSystem;

bool MetadataMenuGadget::PostParse() {
    BindIndexPlug();
    if (DataPlugHelper* helper = FindDataPlug(HashedString("selectorindex")))
        m_selectorPlug = helper->GetPlug<int>();
    return true;
}

int MetadataMenuGadget::GetNumItems() const {
    return m_metadata ? m_metadata->GetElementCount(m_element) : 0;
}

bool MetadataMenuGadget::Update() {
    ListMenuGadget::Update();
    if (!IsVisible()) return false;
    MediaLoadedSet* set = MediaLoadedSet::ms_pSingleton;
    if (m_selectorPlug && set && m_selectorPlug->GetValue() != m_shownItem) {
        m_metadata = nullptr;
        const FrontendMetadata* metadata = nullptr;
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
        const char* key = nullptr;
        const char* launch = nullptr;
        IGadget* row = group->GetChild(k);
        if (!m_metadata->GetElementData(m_element, GetFirstVisibleItem() + static_cast<int>(k),
                                        &key, &launch)) {
            row->HandoffEvent(this, kHide);
            continue;
        }
        char text[256], socket[32];
        std::snprintf(socket, sizeof socket, "textbkmk%u", k + 1);
        DataPlugHelper* plug =
            ui ? ui->CreateDataPlug(UiPoolFinder::GetPool(), socket, nullptr, nullptr) : nullptr;
        DataPlug<String>* title = plug ? plug->GetPlug<String>() : nullptr;
        if (title && key && manager->LookupText(key, text, sizeof text)) {
            title->SetValue(String(text, static_cast<unsigned>(std::strlen(text)) + 1));
            title->Commit();
        }
        if (plug) ReleaseDataPlugHelper(plug);
        row->HandoffEvent(this, kShow);
    }
}

bool MetadataMenuGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kShow) m_shownItem = -1;
    if (event == kActionNavigateUp || event == kActionNavigateDown)
        FrontendManager::PlaySound("UpDown_Scroll");
    if (event == kActionPrimary && m_metadata) {
        const char* key = nullptr;
        const char* launch = nullptr;
        FrontendManager* manager = FrontendManager::ms_pSingleton;
        ComicLaunchListener* launcher = manager ? manager->GetLaunchListener() : nullptr;
        if (launcher && m_metadata->GetElementData(m_element, GetIndex(), &key, &launch))
            launcher->SetLaunchOverride(launch);
    }
    if (event == kActionNavigateLeft || event == kActionNavigateRight) return false;
    return ListMenuGadget::HandoffEvent(source, event);
}
