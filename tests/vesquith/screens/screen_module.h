// The module a screen run puts under the engine's kernel: the program's UI archive registered,
// its locale and option files read, the UI set up as the program sets it up (every front-end
// gadget builder, the renderer and resource factories, the data sources, contexts, listeners
// and bindings) over the application's test doubles; then each frame the program's input
// routing, the UI updated and rendered, and the script's set-up and check lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "App/BannersDataSource.h"
#include "Frontend/ComicLaunchListener.h"
#include "Frontend/CoverDataSources.h"
#include "Frontend/MenuAnimationListener.h"
#include "Frontend/ReaderMenuListener.h"
#include "Frontend/TapRedirectionListener.h"
#include "Kernel/AppModule.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/ResourceFactory.h"
#include "run_script.h"
#include "screen_application.h"
#include "screen_input.h"

class EntryHelpListener;
class SearchListener;
class ShortcutsListener;

namespace screens {

class ScreenModule : public AppModule {
public:
    // `lines`: the script's set-up and check lines; the run ends after `lastFrame`.
    ScreenModule(const std::string& archivePath, std::vector<uirender::RunLine> lines,
                 int lastFrame);
    ~ScreenModule() override;
    void Init() override;
    void Run() override;
    void Shutdown() override;
    // False when start-up, a set-up or a check failed (the reason is printed).
    bool Succeeded() const { return m_ok; }

private:
    bool RegisterArchive();
    bool ReadAppFiles();
    void LoadCovers();
    bool SetupUi();
    void BindGadgets();
    void ShowResume();
    // The run lines of `frame` (set-up lines of frame 0 before or after the UI, as `beforeUi`).
    bool RunSetups(int frame, bool beforeUi);
    void RunChecks(int frame);
    void Fail(const std::string& reason);

    const std::string m_archivePath;
    const std::vector<uirender::RunLine> m_lines;
    const int m_lastFrame;
    bool m_ok = true;
    std::vector<char> m_archiveImage;
    int m_archiveId = -1;
    char* m_description = nullptr;  // the parser reads it in place, so it stays
    Locale* m_locale = nullptr;
    Memory::MemoryPoolID m_pool{0xFFFFFFFDu};
    std::unique_ptr<ScreenApplication> m_app;
    ResourceFactory m_resources;
    GadgetRendererFactory m_renderers;
    MediaItemCoverDataSource m_mediaItemCovers;
    StoreItemCoverDataSource m_storeItemCovers;
    BannersDataSource m_banners;
    TapRedirectionListener m_tapRedirection;
    ComicLaunchListener m_launcher;
    ReaderMenuListener m_readerMenu;
    ShortcutsListener* m_shortcuts = nullptr;
    EntryHelpListener* m_entryHelp = nullptr;
    SearchListener* m_search = nullptr;
    MenuAnimationListener* m_menuAnimation = nullptr;
    UiSystem::UiContext* m_mainContext = nullptr;
    UiSystem::UiContext* m_shortcutContext = nullptr;
    UiSystem::UiContext* m_entryHelpContext = nullptr;
    InputRouter m_input;
    bool m_uiUp = false;
};

}  // namespace screens
