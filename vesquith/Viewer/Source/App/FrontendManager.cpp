// Front-end manager: counted activity icon, rebuild popup, menu chain, dates and volume.
#include "App/FrontendManager.h"

#include <cstdio>
#include <cstring>

#include "App/FrontendPositions.h"
#include "App/ViewerLibrary.h"
#include "Audio/SoundManager.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "UiSystem/source/GadgetAbilities.h"

using namespace UiSystem;

// Ties the interface's shared services together: counted showing of the activity icon and rebuild
// popup, a chain of dependent menus, date text and the effects volume. LinkOptions connects the
// volume to its option, and LinkMenuHelpers has to run before menu changes or the rebuild popup
// have any effect. The icon and the start menu are looked up by name on each call, while the menu
// chain keeps the gadgets found when it was linked.
void SfxVolOptionAwareness::SetVolume(float volume) {
    m_volume = volume;
    if (SoundManager* sound = SoundManager::ms_pSingleton) sound->SetMasterVolume(volume);
}

void SfxVolOptionAwareness::LinkOption(Option* option) {
    if (!option) return;
    int value = 0;
    // Option values are tenths, so 7 gives a volume of 0.7. A value that cannot be read leaves the
    // volume as it was, but the link is still made.
    if (option->GetValue(value)) SetVolume(float(value) / 10.0f);
    ClearLinks();
    option->RegisterAwareness(this);
}

void SfxVolOptionAwareness::OnOptionIndexChange(int index, void*) {
    SetVolume(float(index) / 10.0f);
}

FrontendManager::FrontendManager() = default;

FrontendManager::~FrontendManager() {
    FreeMenuLinks();
    if (m_rebuildPopup) m_uiManager.DropContext(m_rebuildPopup);
    // The option outlives this call while m_sfxVolume is about to be destroyed with the manager,
    // so the option has to forget it here.
    if (Option* sfx = m_optionsManager.GetOption(6, "options_sfx"))
        sfx->UnregisterAwareness(&m_sfxVolume);
}

void FrontendManager::LinkOptions() {
    m_sfxVolume.LinkOption(m_optionsManager.GetOption(6, "options_sfx"));
}

void FrontendManager::FreeMenuLinks() {
    while (MenuLink* link = m_menuLinks) {
        m_menuLinks = link->next;
        FwMem::CallFreeCallback(link);
    }
}

void FrontendManager::LinkMenuHelpers(MenuReset reset) {
    FreeMenuLinks();
    m_menuReset = reset;
    MenuLink* last = nullptr;
    for (const char* id : {"menu1", "menu2", "criteriagroup", "tertiarygroup"}) {
        auto* link = static_cast<MenuLink*>(
            FwMem::CallAllocCallback(sizeof(MenuLink), 16, __FILE__, __LINE__));
        // When memory runs out the chain ends early, and the links made so far stay usable.
        if (!link) break;
        *link = {last, nullptr, m_uiManager.FindGadget(id), 0};
        (last ? last->next : m_menuLinks) = link;
        last = link;
    }
    if (!m_rebuildPopup) m_rebuildPopup = m_uiManager.CreateContext(kRebuildPopup, nullptr);
}

bool FrontendManager::UpdateLastMenuItem(IGadget* menu) {
    for (MenuLink* link = m_menuLinks; link; link = link->next) {
        if (!menu || link->menu != menu) continue;
        auto* group = static_cast<GadgetBase*>(menu)->Find<IGroupAbility>();
        if (!group) return false;
        const int32_t focus = int32_t(group->GetFocusedItemIdx());
        // A link starts with a last focus of 0, so row 0 counts as unchanged until another row has
        // been focused.
        if (focus == link->lastFocus) return false;
        link->lastFocus = focus;
        if (!link->next) return false;
        if (m_menuReset && link->next->menu) m_menuReset(link->next->menu, true);
        return true;
    }
    return false;
}

// Format 0, also used when the option is missing, puts the day first: 5 March 2024 becomes
// 5/03/2024, and with another format 03/5/2024. The result is snprintf's, the full length without
// the terminator, so it reaches or exceeds the buffer size when the text was cut.
int FrontendManager::GetFormattedDate(const DateTime* date, char* buffer, unsigned size) const {
    if (!date || !buffer || size == 0) return 0;
    int format = 0;
    if (Option* option =
            const_cast<OptionsManager&>(m_optionsManager).GetOption(3, "options_format"))
        option->GetValue(format);
    const int written =
        format == 0
            ? std::snprintf(buffer, size, "%d/%02d/%02d", date->m_day, date->m_month, date->m_year)
            : std::snprintf(buffer, size, "%02d/%d/%02d", date->m_month, date->m_day, date->m_year);
    return written;
}

void FrontendManager::ShowActivityIcon() {
    if (m_activityCount++ == 0)
        if (GadgetBase* icon = m_uiManager.FindGadget(kActivityIndicator))
            icon->HandoffEvent(nullptr, kShow);
}

void FrontendManager::HideActivityIcon() {
    // With two shows pending, the first hide only lowers the count to 1 and the second sends
    // kHide. A hide without a show sends kHide again, and the reset to 0 keeps the count from
    // going negative.
    if (m_activityCount-- <= 1) {
        if (GadgetBase* icon = m_uiManager.FindGadget(kActivityIndicator))
            icon->HandoffEvent(nullptr, kHide);
        m_activityCount = 0;
    }
}

void FrontendManager::ShowDbRebuildPopup() {
    if (m_rebuildPopupCount++ == 0 && m_rebuildPopup) m_uiManager.SwitchContext(m_rebuildPopup);
}

void FrontendManager::HideDbRebuildPopup() {
    if (m_rebuildPopupCount > 0 && m_rebuildPopup) m_uiManager.CancelContext(m_rebuildPopup);
    // Unlike the activity icon, a single hide ends however many shows came before it.
    m_rebuildPopupCount = 0;
}

void FrontendManager::ShowStartMenu() {
    PlayUiSound("Start");
    if (GadgetBase* menu = m_uiManager.FindGadget(kStartMenu)) menu->HandoffEvent(nullptr, kFocus);
}

void FrontendManager::PlayUiSound(const char* name) {
    if (m_uiBank) m_uiBank->PlaySound(name);
}

bool FrontendManager::LookupText(const char* key, char* out, unsigned size) const {
    if (!key || !out || size == 0) return false;
    String text(out, size);
    return m_localeManager.Lookup(FwHashedString(key), text, nullptr, kLanguageNone);
}

bool FrontendManager::GetLastPositionInfo(const MediaItem& item, const char*& launchText,
                                          FrontendReader::Position& position) const {
    MediaPosition stored;
    // The caller's position is written only when the library has an answer.
    if (!m_library || !m_library->GetLastPositionInfo(item, launchText, stored)) return false;
    position = ToFrontendPosition(stored);
    return true;
}

void FrontendManager::Delay(unsigned microseconds) {
    Thread::Delay(microseconds);
}
