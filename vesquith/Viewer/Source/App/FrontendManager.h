// The one object through which the reader reaches its user interface: locales, UI manager,
// options, interface sounds, breadcrumbs, the menu chain, the activity icon and the rebuild
// popup; it also formats dates and links the effects volume to its option. What the screens
// call is virtual: the module that owns the manager (or a test) answers the calls that depend
// on its state.
#pragma once

#include <cstdint>

#include "App/LocaleManager.h"
#include "App/OptionsManager.h"
#include "Fp/FwSingleton.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/FrontendReader.h"
#include "Os/DateTime.h"
#include "UiSystem/source/UiManager.h"

class Bank;
class ComicController;
class ComicLaunchListener;
class MediaItem;
class ViewerLibrary;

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
    virtual ~FrontendManager();
    FrontendManager(const FrontendManager&) = delete;
    FrontendManager& operator=(const FrontendManager&) = delete;

    // Links the effects volume; a missing option is ignored.
    void LinkOptions();
    // "menu1" → "menu2" → "criteriagroup" → "tertiarygroup", and the rebuild popup's context.
    void LinkMenuHelpers(MenuReset reset);
    // True when the menu's chosen row changed and the next menu of the chain was reset.
    virtual bool UpdateLastMenuItem(UiSystem::IGadget* menu);
    int GetFormattedDate(const DateTime* date, char* buffer, unsigned size) const;
    virtual void ShowActivityIcon();
    virtual void HideActivityIcon();
    void ShowDbRebuildPopup();
    void HideDbRebuildPopup();
    void ShowStartMenu();

    // What the renderers and screens reach through the manager.
    LocaleManager* GetLocaleManager() { return &m_localeManager; }
    virtual UiSystem::UiManager* GetUiManager() { return &m_uiManager; }
    OptionsManager* GetOptions() { return &m_optionsManager; }
    // The option sets as the options screens read them.
    virtual OptionsSource* GetOptionsSource() { return &m_optionsManager; }
    BreadcrumbStack& GetBreadcrumbStack(int index = 0) { return m_breadcrumbs[index & 1]; }
    int GetUiArchiveId() const { return m_uiArchiveId; }
    void SetUiArchiveId(int id) { m_uiArchiveId = id; }
    void SetUiBank(Bank* bank) { m_uiBank = bank; }
    // Requests a named sound of the interface sound bank.
    virtual void PlayUiSound(const char* name);
    void SetComicController(ComicController* controller) { m_comicController = controller; }
    ComicController* GetComicController() const { return m_comicController; }
    // The reader of the open comic; null while none is open.
    void SetReader(FrontendReader* reader) { m_reader = reader; }
    virtual FrontendReader* GetReader() { return m_reader; }
    // The registered comic launch listener; null before it is initialised.
    void SetLaunchListener(ComicLaunchListener* listener) { m_launchListener = listener; }
    virtual ComicLaunchListener* GetLaunchListener() { return m_launchListener; }
    // The gadget refocused when the reader closes.
    virtual void SetReaderReturnGadget(UiSystem::IGadget* gadget) { m_readerReturnGadget = gadget; }
    virtual UiSystem::IGadget* GetReaderReturnGadget() const { return m_readerReturnGadget; }
    // The engine's measured duration of the last frame, in milliseconds, handed in once a frame.
    void SetFrameTimeMs(float ms) { m_frameTimeMs = ms; }
    virtual float GetFrameTimeMs() const { return m_frameTimeMs; }
    // The comic's stored last position, when it belongs to the launch data of `launchText`;
    // with a null `launchText` the stored launch text is taken and handed back there. The
    // library that keeps the last positions answers (the Viewer gives it); without it there is
    // none.
    void SetLibrary(ViewerLibrary* library) { m_library = library; }
    virtual bool GetLastPositionInfo(const MediaItem& item, const char*& launchText,
                                     FrontendReader::Position& position) const;
    // Suspends the calling (main) thread so that the library's loading tasks can go on.
    virtual void Delay(unsigned microseconds);
    // The text of a locale key in the current language; false when there is none.
    virtual bool LookupText(const char* key, char* out, unsigned size) const;
    int GetActivityCount() const { return m_activityCount; }
    const SfxVolOptionAwareness& GetSfxVolume() const { return m_sfxVolume; }

    static void PlaySound(const char* name) {
        if (FrontendManager* manager = ms_pSingleton) manager->PlayUiSound(name);
    }
    // Frame time in seconds, 0 while no manager exists.
    static float FrameSeconds() {
        FrontendManager* manager = ms_pSingleton;
        return manager ? manager->GetFrameTimeMs() * 0.001f : 0.0f;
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
    FrontendReader* m_reader = nullptr;
    ComicLaunchListener* m_launchListener = nullptr;
    ViewerLibrary* m_library = nullptr;  // the Viewer's, not owned
    UiSystem::IGadget* m_readerReturnGadget = nullptr;
    float m_frameTimeMs = 1000.0f / 60.0f;
    BreadcrumbStack m_breadcrumbs[2];
    MenuLink* m_menuLinks = nullptr;
    MenuReset m_menuReset = nullptr;
    SfxVolOptionAwareness m_sfxVolume;
    int32_t m_activityCount = 0;
    UiSystem::UiContext* m_rebuildPopup = nullptr;
    int32_t m_rebuildPopupCount = 0;
    int32_t m_uiArchiveId = -1;
};
