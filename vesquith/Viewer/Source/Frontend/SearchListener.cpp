// Library search listener: filters, resets, counts, reader-menu texts, the cancel walk and
// resuming the last comic.
#include "Frontend/SearchListener.h"

#include <cstdio>

#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/FrontendBookmarks.h"
#include "Frontend/LibraryMenuGadgets.h"
#include "Frontend/LocaleFormat.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/PlugText.h"

using namespace UiSystem;

namespace {

// Turns menu choices in the library into filters on the loaded set and takes them off again on
// cancel, keeping the breadcrumb heading and the reader menu's texts in step. Init finds the
// gadgets and creates the plugs, then attaches to the loaded set, whose updates refresh the counts
// on the top menu. OnEvent sends primary actions to HandlePrimary, cancels to HandleCancelAction
// and tertiary ones to resuming the last comic. Filters and breadcrumbs are two separate stacks,
// so a change to how one is pushed or popped has to be matched in the other.
constexpr MetadataInfo::Element kWholeLibrary = MetadataInfo::kElementAll;
constexpr MetadataInfo::Element kRecentlyAdded = MetadataInfo::kElementRecentlyAdded;
constexpr MetadataInfo::Element kPublisher = MetadataInfo::kElementPublisher,
                                kMediaType = MetadataInfo::kElementType,
                                kGenre = MetadataInfo::kElementGenre,
                                kSeries = MetadataInfo::kElementSeries;
// Compared with GetFilterType in the cancel walk, where 0 stands for no filter left.
constexpr int kVirtualFilter = 1, kEmptyValueFilter = 2;
// Filter levels the cancel walk unwinds at most; the loaded set holds far fewer.
constexpr int kMaxFilterLevels = 64;
constexpr unsigned kCritLabelSize = 96;

bool IsAny(IGadget* gadget, std::initializer_list<const char*> ids) {
    for (const char* id : ids)
        if (gadget->HasId(id)) return true;
    return false;
}

// The stack belongs to the manager; without one this is null, and callers test for that.
BreadcrumbStack* Breadcrumbs() {
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    return manager ? &manager->GetBreadcrumbStack() : nullptr;
}

}  // namespace

SearchListener::~SearchListener() {
    // Gives back the helpers Init created; those that could not be created are null and skipped.
    for (DataPlugHelper*& plug : m_countPlugs)
        if (plug) ReleaseDataPlugHelper(plug);
    for (DataPlugHelper* plug : {m_breadcrumbPlug, m_returnOptionPlug, m_leavePromptPlug})
        if (plug) ReleaseDataPlugHelper(plug);
}

void SearchListener::Init(FrontendViewer* viewer, UiManager* manager) {
    m_viewer = viewer;
    m_uiManager = manager;
    if (!manager) return;
    m_topMenu = Subscribe(*manager, "menu1");
    // The casts give null for a missing gadget or one of another type, so the members are tested
    // before use.
    m_typeMenu = dynamic_cast<FilterMenuGadget*>(Subscribe(*manager, "menu2"));
    Subscribe(*manager, "criteriagroup");
    m_tertiaryMenu = dynamic_cast<FilterMenuGadget*>(Subscribe(*manager, "tertiarygroup"));
    m_carousel = dynamic_cast<MediaItemCarouselGadget*>(Subscribe(*manager, "browserCarousel"));
    m_recentCarousel =
        dynamic_cast<CarouselBaseGadget*>(Subscribe(*manager, "recentlyAddedCarousel"));
    m_storeCarousel =
        dynamic_cast<CarouselBaseGadget*>(Subscribe(*manager, "browserStoreCarousel"));
    // Looked up but not subscribed to: it is needed here for its missing-comic dialog.
    m_bookmarkSelector = dynamic_cast<BookmarkSelectorGadget*>(manager->FindGadget("bmselector"));
    m_loadedSet = MediaLoadedSet::ms_pSingleton;
    // SetMenu1ValuePlugs fills these by index, so the order must match its values: repository,
    // recent, unread, bookmarks.
    const char* counts[] = {"m1opt1numItems", "m1opt2numItems", "m1opt3numItems", "numbookmarks"};
    for (int i = 0; i < 4; ++i) {
        m_countPlugs[i] =
            manager->CreateDataPlug(UiPoolFinder::GetPool(), counts[i], nullptr, nullptr);
        if (m_countPlugs[i]) m_countPlugs[i]->Subscribe();
    }
    m_breadcrumbPlug =
        manager->CreateDataPlug(UiPoolFinder::GetPool(), "breadcrumb", nullptr, nullptr);
    m_returnOptionPlug =
        manager->CreateDataPlug(UiPoolFinder::GetPool(), "vwmenu1opt1", nullptr, nullptr);
    m_leavePromptPlug =
        manager->CreateDataPlug(UiPoolFinder::GetPool(), "text_promptLeave", nullptr, nullptr);
    // Comes last, because an update writes to the count plugs created above.
    if (m_loadedSet) m_loadedSet->AttachObserver(this);
}

void SearchListener::OnDatabaseStatusUpdate(Event event, void*) {
    // These events leave the counts as they are; any other rewrites all four.
    if (event == kEventCardEjected || event == 2 || event == kEventOtherDatabase) return;
    SetMenu1ValuePlugs();
}

void SearchListener::SetMenu1ValuePlugs() {
    FrontendBookmarks* bookmarks = FrontendBookmarks::ms_pSingleton;
    const int values[4] = {m_loadedSet ? m_loadedSet->GetNumRepositoryItems() : 0,
                           m_loadedSet ? m_loadedSet->GetNumRecentItems() : 0,
                           m_loadedSet ? m_loadedSet->GetNumUnreadItems() : 0,
                           bookmarks ? bookmarks->GetCount() : 0};
    for (int i = 0; i < 4; ++i) PlugText::WriteInt(m_countPlugs[i], values[i]);
}

void SearchListener::UpdateBreadcrumbPlug() {
    BreadcrumbStack* stack = Breadcrumbs();
    // With nothing on the stack the previous heading stays.
    if (const char* top = stack ? stack->GetTop() : nullptr) PlugText::Write(m_breadcrumbPlug, top);
}

void SearchListener::PopBreadcrumb() {
    if (BreadcrumbStack* stack = Breadcrumbs()) stack->Pop();
}

// The two texts belong together: the menu row and the prompt should name the same destination.
void SearchListener::SetReaderMenuTexts(const char* returnOption, const char* leavePrompt) {
    PlugText::Write(m_returnOptionPlug, returnOption);
    PlugText::Write(m_leavePromptPlug, leavePrompt);
}

void SearchListener::Focus(const char* id, IGadget* source) {
    if (GadgetBase* gadget = m_uiManager ? m_uiManager->FindGadget(id) : nullptr)
        gadget->HandoffEvent(source, kFocus);
}

bool SearchListener::OnEvent(IGadget* source, EventType event) {
    if (!source || !m_uiManager) return false;
    switch (event) {
        case kPostFocus:
            if (!source->HasId("menu1")) return false;
            // The top menu raises this itself however it was focused (a cancel hands it the
            // focus from the menu it leaves), so the recently added strip is filled each time.
            if (m_recentCarousel) m_recentCarousel->RequestFilter(kRecentlyAdded);
            SetMenu1ValuePlugs();
            return false;
        case kActionTertiary:
            if (!IsAny(source, {"menu1opt1", "menu1opt2", "menu1opt3", "menu1opt4", "menu1opt5",
                                "tap_resume"}))
                return false;
            // Counts as handled even when there turns out to be nothing to resume.
            HandleReadingFromLastPosition();
            return true;
        case kActionCancel:
            return HandleCancelAction(source);
        case kActionPrimary:
            return HandlePrimary(source);
        default:
            return false;
    }
}

bool SearchListener::HandlePrimary(IGadget* source) {
    if (!m_loadedSet) return false;
    // The library counts answer -2 while a database task runs.
    if (m_loadedSet->GetNumRepositoryItems() == -2 &&
        IsAny(source, {"menu1opt1", "menu1opt2", "menu1opt3", "crit_label1", "crit_label2",
                       "tertiarygroup"}))
        return true;
    // A cover of the home screen's strip opens its details, whose way back is the library
    // carousel showing the strip's list: that carousel is headed by the strip's name, not by
    // whatever screen was named last.
    if (source->HasId("recentlyAddedCarousel")) {
        if (BreadcrumbStack* stack = Breadcrumbs()) {
            stack->Clear();
            stack->Push("recently_added");
        }
        UpdateBreadcrumbPlug();
        return false;
    }
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    if (manager && IsAny(source, {"menu2", "crit_label3"})) manager->UpdateLastMenuItem(source);
    const bool collection = source->HasId("menu1opt1");
    const bool store = IsAny(source, {"menu1opt2", "menu1opt3"});
    // Comics opened from these lists return to the collection. Resuming from the top menu sets
    // other texts, so they have to be set again here.
    if (collection || store) SetReaderMenuTexts("reading_return", "prompts_return_to_collection");
    // True means the focus has already been moved. With three or more media types it is false, and
    // since none of the branches below match this row, the event ends as not handled.
    if (collection && JumpToCollection(source)) return true;
    if (store && m_storeCarousel) m_storeCarousel->Reset();
    // "Best sellers" shows the top sellers' feed, "Featured" what is new.
    if (store && m_viewer) m_viewer->ShowStoreFeed(source->HasId("menu1opt2") ? 1 : 0);
    // The Store screen is headed by the list it shows.
    if (store)
        PlugText::WriteSocket("txtStoreTitle",
                              source->HasId("menu1opt2") ? "menu_bestsellers" : "menu_featured");

    // Switches the carousel to series mode and pushes the grouping element. Series mode is left
    // first, so a grouping still open from an earlier choice is closed before the new one starts.
    auto groupBy = [&](MetadataInfo::Element element) {
        if (m_carousel) {
            m_carousel->LeaveSeriesMode();
            m_carousel->SetSeriesMode(true);
        }
        m_loadedSet->PushFilter(element, "", false);
    };
    if (source->HasId("crit_label1")) {
        if (m_carousel) {
            m_carousel->LeaveSeriesMode();
            m_carousel->Reset();
        }
        // The first criteria row wants single comics, so series mode is left and no grouping
        // filter is pushed.
        m_loadedSet->Refresh(MediaLoadedSet::kUnchanged, true, true);
    } else if (source->HasId("crit_label2") || source->HasId("tertiarygroup")) {
        groupBy(kSeries);
    } else if (source->HasId("crit_label3") || source->HasId("crit_label4")) {
        // These rows lead to the tertiary menu, which is reset for the new element. Choosing an
        // entry there comes back through "tertiarygroup" and groups by series on top.
        groupBy(source->HasId("crit_label3") ? kGenre : kPublisher);
        if (m_tertiaryMenu) m_tertiaryMenu->Reset();
    }
    // Genre and publisher do not refresh the media yet; that happens once a tertiary entry is
    // chosen.
    if (store || IsAny(source, {"crit_label1", "crit_label2", "tertiarygroup"}))
        m_loadedSet->RefreshMedia();
    return false;
}

// Starts the collection from a cleared filter and picks the first screen by the number of media
// types: none goes straight to the carousel, one or two to the criteria menu, three or more to the
// type menu. The caller must have checked m_loadedSet.
bool SearchListener::JumpToCollection(IGadget* source) {
    // Focusing the top menu requested the recently added list; that request is dropped before the
    // collection's filters go on.
    if (m_recentCarousel) m_recentCarousel->CancelRequestFilter();
    m_loadedSet->ClearFilter(false);
    const int types = m_viewer ? m_viewer->GetNumMediaTypes() : 0;
    if (types < 1) {
        m_loadedSet->PushFilter(kWholeLibrary, "", false);
        if (m_carousel) {
            m_carousel->LeaveSeriesMode();
            m_carousel->HandoffEvent(source, kFocus);
        }
        return true;
    }
    m_loadedSet->PushFilter(kMediaType, "", types < 3);
    if (m_typeMenu) m_typeMenu->Reset();
    if (types >= 3) return false;
    // With one or two types the type menu is skipped.
    SetupCriteriaMenuFromDefaultType();
    // The type menu is hidden without having been shown as a step, then the criteria menu takes
    // the focus.
    if (m_typeMenu) m_typeMenu->HandoffEvent(source, kInternalHide);
    Focus("criteriagroup", source);
    return true;
}

void SearchListener::SetupCriteriaMenuFromDefaultType() {
    // Without a tag the filter and the label stay as they are.
    const char* tag = m_viewer ? m_viewer->GetSingleMediaTypeTag() : nullptr;
    if (!tag || !m_loadedSet) return;
    m_loadedSet->PushFilter(kMediaType, tag, true);
    char format[kCritLabelSize], name[kCritLabelSize], label[kCritLabelSize];
    // A missed look-up leaves its buffer empty, so the label is still built from valid strings.
    // The type's localised name fills the format's %s.
    PlugText::Lookup("classify_all", format, sizeof format);
    PlugText::Lookup(tag, name, sizeof name);
    FormatLocaleText(label, sizeof label, format, "%s", name);
    PlugText::WriteSocket("crit1", label);
}

void SearchListener::JumpToTopMenu(IGadget* source) {
    // Filters and breadcrumbs are cleared before the focus moves, because focusing menu1 makes
    // OnEvent request the recently added list.
    m_loadedSet->ClearFilter(true);
    if (BreadcrumbStack* stack = Breadcrumbs()) stack->Clear();
    Focus("menu1", source);
}

bool SearchListener::HandleCancelAction(IGadget* source) {
    if (!m_loadedSet) return false;
    // The carousel pops its own breadcrumbs, as many as the filters require, so it must not reach
    // the single pop below.
    if (source->HasId("browserCarousel")) return HandleCancelFromCarousel();
    if (IsSubject(source)) {
        PopBreadcrumb();
        UpdateBreadcrumbPlug();
    }
    // With fewer than three types the type menu was skipped on the way in, so it is skipped on the
    // way back too.
    if (source->HasId("criteriagroup") && m_viewer && m_viewer->GetNumMediaTypes() < 3) {
        JumpToTopMenu(source);
        return true;
    }
    return false;
}

bool SearchListener::HandleCancelFromCarousel() {
    IGadget* source = m_carousel;
    // Series mode has its own filter on top of the stack, which comes off before the levels below
    // are judged.
    if (m_carousel && m_carousel->IsSeriesMode()) m_loadedSet->PopFilter(true);
    // Skips levels that would show an empty list, dropping one breadcrumb with each filter. If the
    // top two filters have no items and the third has some, two of each are popped and the walk
    // stops at the third.
    for (int level = 0; level < kMaxFilterLevels && m_loadedSet->GetFilterType() != 0 &&
                        m_loadedSet->GetNumFilteredItems() == 0;
         ++level) {
        PopBreadcrumb();
        m_loadedSet->PopFilter(true);
    }
    // There is no menu to go back to after a virtual filter, with an empty library or with no
    // filter left, so these cases end at the top menu.
    if (m_loadedSet->GetFilterType() == kVirtualFilter ||
        m_loadedSet->GetNumRepositoryItems() == 0 || m_loadedSet->GetFilterType() == 0) {
        if (m_loadedSet->GetFilterType() != 0) m_loadedSet->PopFilter(true);
        JumpToTopMenu(source);
        return true;
    }
    // Read before the switch, since popping a filter there changes the type.
    const bool emptyValue = m_loadedSet->GetFilterType() == kEmptyValueFilter;
    BreadcrumbStack* stack = Breadcrumbs();
    switch (m_loadedSet->GetFilterKeyElement()) {
        case kPublisher:
        case kGenre:
            // A filter with a value came from an entry of the tertiary menu: the value is popped
            // and its breadcrumb goes too. With an empty value the menu's own level is already on
            // top, so both stacks stay as they are.
            if (!emptyValue) m_loadedSet->PopFilter(true);
            Focus("tertiarygroup", source);
            if (!emptyValue) PopBreadcrumb();
            break;
        case kMediaType:
            if (emptyValue) {
                // The type menu was skipped on the way in, so the default type's filter is pushed
                // again and the criteria menu shown in its place.
                if (m_viewer && m_viewer->GetNumMediaTypes() < 3) {
                    SetupCriteriaMenuFromDefaultType();
                    Focus("criteriagroup", source);
                } else if (m_typeMenu) {
                    m_typeMenu->Reset();
                    m_typeMenu->HandoffEvent(source, kFocus);
                }
                // Keeps the last breadcrumb as the heading: two become one, and one stays.
                if (stack && stack->GetNumItems() > 1) PopBreadcrumb();
            } else {
                // The type's filter is kept, because the criteria menu works within that type.
                Focus("criteriagroup", source);
                PopBreadcrumb();
            }
            break;
        default:
            // Other elements lose their breadcrumb; the focus is not moved here.
            PopBreadcrumb();
            break;
    }
    UpdateBreadcrumbPlug();
    return false;
}

void SearchListener::HandleReadingFromLastPosition() {
    // Nothing is resumed while a media insertion is pending or when no comic has been read, and
    // the texts below stay unchanged.
    if (!m_viewer || m_viewer->HasPendingMediaInsertion() || !m_viewer->HasLastReadMedia()) return;
    SetReaderMenuTexts("reading_return_to_top", "prompts_return_to_top");
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    const MediaItem* item = nullptr;
    const char* launchText = nullptr;
    FrontendReader::Position position;
    // The order matters: the item is filled by the second test, and the position and launch text
    // by the last. If any step fails, they are not used.
    const bool read = manager && m_viewer->GetLastReadMedia(&item) && item &&
                      manager->GetLastPositionInfo(*item, launchText, position);
    // Starts at the value that leads to the missing-comic dialog. InitReader may return it too; 0
    // means the reader opened, and other results show no dialog here.
    int result = -2;
    if (read) {
        result = m_viewer->InitReader(item->GetArchiveName(),
                                      item->GetMetadata().GetLaunchDataId(launchText), &position);
        // Set once the reader has opened, so that leaving the comic puts the focus on the top
        // menu, as the texts above announce.
        if (result == 0) manager->SetReaderReturnGadget(m_topMenu);
    }
    if ((!read || result == -2) && m_bookmarkSelector)
        m_bookmarkSelector->ShowBkmkArcMissingDialog("home_continue");
}
