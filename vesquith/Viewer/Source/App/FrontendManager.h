// The one object through which the reader reaches its user interface: locales, UI manager,
// options, interface sounds, breadcrumbs, the menu chain, the activity icon and the rebuild
// popup; it also formats dates and links the effects volume to its option.
#pragma once

#include <cstdint>

#include "App/LocaleManager.h"
#include "App/OptionsManager.h"
#include "Fp/FwSingleton.h"
#include "Frontend/BreadcrumbStack.h"
#include "Os/DateTime.h"
#include "UiSystem/source/UiManager.h"

class Bank;
class ComicController;
class Reader;

// Sets the master volume from the option "options_sfx": index / 10.
class SfxVolOptionAwareness : public IOptionsAwareness {
public:
    void SetVolume(float volume);
    void LinkOption(Option* option);
    void OnOptionIndexChange(int index, void* user) override;
    // What the master volume was last set to (the sound manager keeps no volume of its own).
    float GetVolume() const { return m_volume; }

private:
    float m_volume = 0.0f;
};

class FrontendManager : public FwSingleton<FrontendManager> {
public:
    static constexpr const char* kActivityIndicator = "kxActivityIndicator";
    static constexpr const char* kRebuildPopup = "dialogDbRebuild";
    static constexpr const char* kStartMenu = "vwmenu1";
    // Resets a menu of the chain (the list menus' own reset, handed in by the program).
    using MenuReset = void (*)(UiSystem::IGadget* menu, bool refresh);

    FrontendManager();
    ~FrontendManager();
    FrontendManager(const FrontendManager&) = delete;
    FrontendManager& operator=(const FrontendManager&) = delete;

    // Links the effects volume; a missing option is ignored.
    void LinkOptions();
    // "menu1" → "menu2" → "criteriagroup" → "tertiarygroup", and the rebuild popup's context.
    void LinkMenuHelpers(MenuReset reset);
    bool UpdateLastMenuItem(UiSystem::IGadget* menu);
    int GetFormattedDate(const DateTime* date, char* buffer, unsigned size) const;
    void ShowActivityIcon();
    void HideActivityIcon();
    void ShowDbRebuildPopup();
    void HideDbRebuildPopup();
    void ShowStartMenu();

    // What the renderers and screens reach through the manager.
    LocaleManager* GetLocaleManager() { return &m_localeManager; }
    UiSystem::UiManager* GetUiManager() { return &m_uiManager; }
    OptionsManager* GetOptions() { return &m_optionsManager; }
    BreadcrumbStack& GetBreadcrumbStack(int index = 0) { return m_breadcrumbs[index & 1]; }
    int GetUiArchiveId() const { return m_uiArchiveId; }
    void SetUiArchiveId(int id) { m_uiArchiveId = id; }
    void SetUiBank(Bank* bank) { m_uiBank = bank; }
    void PlayUiSound(const char* name);
    void SetComicController(ComicController* controller) { m_comicController = controller; }
    ComicController* GetComicController() const { return m_comicController; }
    void SetReader(Reader* reader) { m_reader = reader; }
    Reader* GetReader() const { return m_reader; }
    // The text of a locale key in the current language; false when there is none.
    bool LookupText(const char* key, char* out, unsigned size) const;
    int GetActivityCount() const { return m_activityCount; }
    const SfxVolOptionAwareness& GetSfxVolume() const { return m_sfxVolume; }

    static void PlaySound(const char* name) {
        if (FrontendManager* manager = ms_pSingleton) manager->PlayUiSound(name);
    }

private:
    struct MenuLink {
        MenuLink* previous;
        MenuLink* next;
        UiSystem::IGadget* menu;
        int32_t lastFocus;
    };
    void FreeMenuLinks();

    mutable LocaleManager m_localeManager;
    UiSystem::UiManager m_uiManager;
    OptionsManager m_optionsManager;
    Bank* m_uiBank = nullptr;  // the program's interface bank, not owned
    ComicController* m_comicController = nullptr;
    Reader* m_reader = nullptr;
    BreadcrumbStack m_breadcrumbs[2];
    MenuLink* m_menuLinks = nullptr;
    MenuReset m_menuReset = nullptr;
    SfxVolOptionAwareness m_sfxVolume;
    int32_t m_activityCount = 0;
    UiSystem::UiContext* m_rebuildPopup = nullptr;
    int32_t m_rebuildPopupCount = 0;
    int32_t m_uiArchiveId = -1;
};
