// The module uirender runs under the engine's kernel: the UI archive registered, the
// description parsed with the reader's gadget builders and the real renderer and resource
// factories, then each frame the script's buttons and touches as UI actions, the UI updated
// and rendered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Frontend/CoverDataSources.h"
#include "Kernel/AppModule.h"
#include "Ui/FrontendServices.h"
#include "Ui/GadgetRendererFactory.h"
#include "Ui/ResourceFactory.h"
#include "UiSystem/source/UiManager.h"
#include "app_doubles.h"
#include "render_options.h"

class ComicPageJumpbarGadget;

namespace uirender {

class RenderModule : public AppModule {
public:
    RenderModule(const Options& options, int lastFrame);
    void Init() override;
    void Run() override;
    void Shutdown() override;
    // False when start-up failed or a check did not hold (the reason is printed).
    bool Succeeded() const { return m_ok; }

private:
    bool RegisterArchive();
    bool ParseDescription();
    bool CheckManifest();
    void HandleInput();
    // Right and left turn the page of the comic under the page bar (--pages).
    void TurnPage(UiSystem::InputActions const& actions);
    void Fail(const std::string& reason);

    const Options m_options;
    const int m_lastFrame;
    int m_frame = 0;
    bool m_ok = true;
    bool m_parsed = false;
    std::vector<char> m_archiveImage;
    int m_archiveId = -1;
    std::vector<char> m_description;  // the parser reads it in place, so it stays
    Memory::MemoryPoolID m_pool{0xFFFFFFFDu};
    ResourceFactory m_resources;
    GadgetRendererFactory m_renderers;
    UiSystem::UiManager m_ui;
    UiSystem::UiContext* m_context = nullptr;
    ComicPageJumpbarGadget* m_pageBar = nullptr;
    int m_page = 0;
    bool m_touching = false;
    RenderFrontend m_frontend;
    uirender::SampleLibrary m_library;
    // The carousels' cover rows, from the sample library and an empty store.
    MediaItemCoverDataSource m_covers;
    StoreItemCoverDataSource m_storeCovers;
    NetworkImageLoader m_images;
};

}  // namespace uirender
