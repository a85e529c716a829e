// The library browse logic behind the description's focus rules: which filters the loaded set
// carries, the carousels' resets, the home-menu counts, the reader-menu texts, the cancel walk
// back up the menus, the published breadcrumb and resuming the last comic.
#pragma once

#include "Frontend/FrontendManager.h"
#include "Frontend/SubscribedListener.h"

class MediaItemCarouselGadget;
class CarouselBaseGadget;
class FilterMenuGadget;
class BookmarkSelectorGadget;

class SearchListener : public SubscribedListener, public MediaLoadedSetObserver {
public:
    ~SearchListener() override;
    void Init(FrontendViewer* viewer, UiSystem::UiManager* manager);
    bool OnEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void OnDatabaseStatusUpdate(Event event, void* argument) override;

    void SetMenu1ValuePlugs();
    void UpdateBreadcrumbPlug();
    bool JumpToCollection(UiSystem::IGadget* source);
    void SetupCriteriaMenuFromDefaultType();
    bool HandleCancelAction(UiSystem::IGadget* source);
    void HandleReadingFromLastPosition();

private:
    void SetReaderMenuTexts(const char* returnOption, const char* leavePrompt);
    bool HandlePrimary(UiSystem::IGadget* source);
    bool HandleCancelFromCarousel();
    void JumpToTopMenu(UiSystem::IGadget* source);
    void Focus(const char* id, UiSystem::IGadget* source);
    void PopBreadcrumb();

    FrontendViewer* m_viewer = nullptr;
    MediaLoadedSet* m_loadedSet = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    MediaItemCarouselGadget* m_carousel = nullptr;
    CarouselBaseGadget* m_recentCarousel = nullptr;
    CarouselBaseGadget* m_storeCarousel = nullptr;
    UiSystem::GadgetBase* m_topMenu = nullptr;
    FilterMenuGadget* m_typeMenu = nullptr;
    FilterMenuGadget* m_tertiaryMenu = nullptr;
    BookmarkSelectorGadget* m_bookmarkSelector = nullptr;
    UiSystem::DataPlugHelper* m_countPlugs[4] = {};
    UiSystem::DataPlugHelper* m_breadcrumbPlug = nullptr;
    UiSystem::DataPlugHelper* m_returnOptionPlug = nullptr;
    UiSystem::DataPlugHelper* m_leavePromptPlug = nullptr;
};
