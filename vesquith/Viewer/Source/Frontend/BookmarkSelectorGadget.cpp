// Bookmark selector: modes, cover slides, the bookmark dialogs, opening, adding, replacing.
#include "Frontend/BookmarkSelectorGadget.h"

#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/BookmarksMenuGadget.h"
#include "Frontend/PlugText.h"
#include "Frontend/RendererAnimations.h"
#include "Frontend/ScrollbarGadgets.h"

using namespace UiSystem;

namespace {

// Runs the bookmark screen as steps spread over several frames. HandleInput turns presses into a
// slide, a dialog or an exit, the renderers play the named animations, and the Post callbacks
// complete the step. The selected group, the slide target and the menu row are kept in data plugs,
// which must be written in the right order. Add mode stores its bookmark as soon as it is switched
// on, so leaving the screen either saves it or takes it back. An exit is first noted in
// m_exitPending, started by Update and completed by PostExit.
constexpr int kRefreshAll = 2;
// The missing-archive dialog's heading, which says where the comic was asked for.
constexpr const char* kArcMissingHeading = "text_dialogBkmkArcMissing_hdg";

FrontendBookmarks* Bookmarks() {
    return FrontendBookmarks::ms_pSingleton;
}

// Archive names come from save data: only a name inside the media folder may reach the reader
// (no absolute name, no device, no step up out of the folder).
bool IsMediaRelativeName(const char* name) {
    // An empty name is refused as well, and testing it first keeps the loop below to names with at
    // least one character.
    if (!name[0] || name[0] == '/' || name[0] == '\\' || std::strchr(name, ':')) return false;
    for (const char* part = name; *part;) {
        // Whole path parts are compared, not substrings: "comics/../x" splits into lengths 6, 2
        // and 1 and is refused at the second, while "a..b" is one part of length 4 and passes.
        const size_t length = std::strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.') return false;
        part += length;
        if (*part) ++part;
    }
    return true;
}

}  // namespace

// The table maps a tag to the callback that SendAnimToRenderers passes along. Left and right share
// one callback because PostSlideLeftRight takes the new group from the target plug. A tag that is
// not listed, such as "fadeout", runs without a callback.
BookmarkSelectorGadget::BookmarkSelectorGadget()
    : m_slideLeftRight(this, &BookmarkSelectorGadget::PostSlideLeftRight),
      m_slideOut(this, &BookmarkSelectorGadget::PostSlideOut),
      m_slideIn(this, &BookmarkSelectorGadget::PostSlideIn),
      m_exit(this, &BookmarkSelectorGadget::PostExit),
      m_animTags{{HashedString("slideout"), &m_slideOut},
                 {HashedString("slidein"), &m_slideIn},
                 {HashedString("slideleft"), &m_slideLeftRight},
                 {HashedString("slideright"), &m_slideLeftRight},
                 {HashedString("exit"), &m_exit}} {}

// Unregistering keeps the media state from calling a destroyed gadget. The dialog context and the
// two plug helpers were created through this object, so they are given back here, each if it
// exists.
BookmarkSelectorGadget::~BookmarkSelectorGadget() {
    if (m_mediaState) m_mediaState->UnregisterMediaStateAwareness(this);
    if (m_arcMissingContext && m_uiManager) m_uiManager->DropContext(m_arcMissingContext);
    for (DataPlugHelper* plug : {m_returnPlug, m_promptPlug})
        if (plug) ReleaseDataPlugHelper(plug);
}

// A null plug is skipped, since PostParse leaves null for a socket it does not find. Each write
// commits at once, so two in a row, as in Reset, are two separate changes.
void BookmarkSelectorGadget::Write(DataPlug<int>* plug, int value) {
    if (!plug) return;
    plug->SetValue(value);
    plug->Commit();
}

GadgetBase* BookmarkSelectorGadget::Find(const char* id) const {
    return m_uiManager ? m_uiManager->FindGadget(id) : nullptr;
}

void BookmarkSelectorGadget::Show(const char* id, bool show) {
    if (GadgetBase* gadget = Find(id)) gadget->HandoffEvent(this, show ? kShow : kHide);
}

// Add mode's legend, or view mode's; with no bookmark at all there is nothing to open, delete or
// sort, and the legend offers only the way back. The arrows show only with another comic to
// move to.
void BookmarkSelectorGadget::ShowLegends() {
    const int groups = GroupCount();
    const bool none = !m_addMode && groups == 0;
    Show("bkmkArrows", !m_addMode && groups > 1);
    Show("bkmkLegendsAdd", m_addMode);
    Show("bkmkLegendsView", !m_addMode && !none);
    Show("bkmkLegendsNone", none);
}

// Without the bookmark store the count is 0, so callers treat that case like an empty screen.
int BookmarkSelectorGadget::GroupCount() const {
    FrontendBookmarks* bookmarks = Bookmarks();
    return bookmarks ? bookmarks->TrawlBookmarks(-1) : 0;
}

bool BookmarkSelectorGadget::PostParse() {
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    // Set before the lookups below, because Find answers null while there is no manager.
    m_uiManager = manager ? manager->GetUiManager() : nullptr;
    m_menu = dynamic_cast<BookmarksMenuGadget*>(Find("bmmenu"));
    m_scrollbar = dynamic_cast<ScrollbarGadget*>(Find("bmscrollbar"));
    auto plug = [this](const char* socket) {
        DataPlugHelper* helper = FindDataPlug(HashedString(socket));
        return helper ? helper->GetPlug<int>() : nullptr;
    };
    m_selectorIndex = plug("bmselectorindex");
    m_targetIndex = plug("targetselectorindex");
    m_menuIndex = plug("bmmenuindex");
    m_scrollCurrent = plug("bmscrollbarcurr");
    m_scrollMax = plug("bmscrollbarmax");
    if (m_uiManager) {
        m_arcMissingContext = m_uiManager->CreateContext("dialogBkmkArcMissing", nullptr);
        if (m_arcMissingContext)
            m_arcMissingListener.Init("dialogBkmkArcMissing", m_uiManager, m_arcMissingContext,
                                      kActionPrimary);
    }
    KickAnims();
    if (m_dataSource) m_dataSource->Initialise(7, 1);
    return true;
}

void BookmarkSelectorGadget::SetViewer(FrontendViewer* viewer) {
    m_viewer = viewer;
    if (FrontendBookmarks* bookmarks = Bookmarks()) bookmarks->RegisterLoadCb(&OnBkmkLoadCb, this);
    if (m_dataSource && viewer) m_dataSource->SetMediaDir(viewer->GetMediaDir());
}

// The two helpers are created once and kept on later calls. A null manager clears m_uiManager but
// leaves them in place for the destructor to release.
void BookmarkSelectorGadget::SetUiManager(UiManager* manager) {
    m_uiManager = manager;
    if (!manager) return;
    if (!m_returnPlug)
        m_returnPlug =
            manager->CreateDataPlug(UiPoolFinder::GetPool(), "vwmenu1opt1", nullptr, nullptr);
    if (!m_promptPlug)
        m_promptPlug =
            manager->CreateDataPlug(UiPoolFinder::GetPool(), "text_promptLeave", nullptr, nullptr);
}

void BookmarkSelectorGadget::ResetMenuLink() {
    // Later decides which menu gets the focus back: menu1 for the front end, vwmenu1 otherwise.
    m_fromFrontEnd = m_viewer && m_viewer->GetState() == FrontendViewer::STATE_FRONTEND_UI;
    m_refocusMenu = nullptr;
    m_returnGadget = nullptr;
}

// Just marks the reset, which Update carries out once the gadget is visible or focused. The count
// is published even when the data pointer is null.
void BookmarkSelectorGadget::OnBkmkLoadCb(unsigned count, void* gadget) {
    if (auto* selector = static_cast<BookmarkSelectorGadget*>(gadget))
        selector->m_needsReset = true;
    PlugText::WriteSocketInt("numbookmarks", static_cast<int>(count));
}

// The old state is left before the new one is joined, so the gadget is registered with one state
// at most. Passing null just detaches it.
void BookmarkSelectorGadget::SetMediaState(MediaState* state) {
    if (m_mediaState) m_mediaState->UnregisterMediaStateAwareness(this);
    m_mediaState = state;
    if (state) state->RegisterMediaStateAwareness(this);
}

void BookmarkSelectorGadget::OnMediaStateChange(IMediaStateAwareness::State state) {
    // Calls the closing step directly, without starting a slide. If a slide in is already running,
    // the call returns at once and that slide's own callback closes the screen.
    if (state == kEjected) PostSlideIn();
}

void BookmarkSelectorGadget::ShowBkmkArcMissingDialog(const char* headingKey) const {
    FrontendManager::PlaySound("Popup");
    PlugText::WriteSocket(kArcMissingHeading, headingKey);
    if (m_uiManager && m_arcMissingContext) m_uiManager->SwitchContext(m_arcMissingContext);
}

void BookmarkSelectorGadget::Reset() {
    if (m_dataSource) m_dataSource->Refresh(kRefreshAll, true);
    FrontendBookmarks* bookmarks = Bookmarks();
    int index = 0;
    // Add mode stays on the group found by SetAddMode, view mode goes to the last accessed one,
    // and without a store the group is -1, meaning none selected.
    const int group = m_addMode   ? m_startGroup
                      : bookmarks ? bookmarks->GetLastAccessed(&index)
                                  : -1;
    // The first write makes sure every subscriber hears of the group, changed or not.
    Write(m_selectorIndex, -1);
    Write(m_selectorIndex, group);
    Write(m_scrollCurrent, group);
    Write(m_scrollMax, GroupCount());
    if (m_menu) m_menu->ListMenuGadget::Reset(false);
    // The groups read afresh (the bookmarks loaded, a comic's last bookmark deleted): the last
    // one gone leaves the legend of an empty screen.
    if (m_displayActive) ShowLegends();
}

void BookmarkSelectorGadget::SetAddMode(bool on) {
    m_addMode = on;
    if (m_menu) m_menu->SetAddMode(on);
    if (!on) return;
    // The bookmark is added at once, before the user confirms. A result of 0 or more is its group,
    // to be removed again on cancel. The value -1 means nothing was added, which Update looks into
    // on a later frame.
    m_addedGroup = m_startGroup = m_viewer ? m_viewer->AddBookmark(-1, -1) : -1;
    // A failed add may still have a group to stand on, so the viewer is asked for it. m_addedGroup
    // keeps its -1, so cancelling does not remove a bookmark that was there before.
    if (m_startGroup == -1 && m_viewer) m_viewer->BookmarkExists(&m_startGroup);
    if (m_dataSource) m_dataSource->Refresh(kRefreshAll, true);
    Reset();
}

// Folds the data source's numbers into the screen's states: 1 is loading, 2 with an entry is ready
// or archive absent, and everything else, a missing data source included, is nothing. The entry
// pointer is written just for ready and absent, so callers set it to null beforehand.
int BookmarkSelectorGadget::EntryState(int group, BookmarkCoverSource::Entry** entry) const {
    BookmarkCoverSource::Entry* found = nullptr;
    const int state = m_dataSource ? m_dataSource->GetItem(group, &found) : 0;
    if (state == 1) return kLoading;
    if (state != 2 || !found) return kNothing;
    if (entry) *entry = found;
    return found->archivePresent ? kReady : kArchiveAbsent;
}

FrontendBookmark* BookmarkSelectorGadget::GetMediaItemBookmark(int i) const {
    FrontendBookmarks* bookmarks = Bookmarks();
    return bookmarks ? bookmarks->GetBookmark(Value(m_selectorIndex), i) : nullptr;
}

// With no store, no selected group or an empty group there is nothing to fetch and the answer is
// true. False comes from a missing data source or from FetchPreview itself.
bool BookmarkSelectorGadget::RequestPreview() {
    const int group = Value(m_selectorIndex);
    FrontendBookmarks* bookmarks = Bookmarks();
    if (!bookmarks || group < 0 || bookmarks->GetNumBookmarksForMediaItem(group) == 0) return true;
    // The preview shows the page the bookmark keeps.
    const int index = Value(m_menuIndex);
    const FrontendBookmark* bookmark = bookmarks->GetBookmark(group, index);
    const int page = bookmark ? int(bookmark->position.index) : 0;
    return m_dataSource && m_dataSource->FetchPreview(group, index, page);
}

// The tag chooses the callback apart from the animation's name, and without a tag the name serves
// as both. "exitleft" sent with the tag "slideleft" ends in PostSlideLeftRight, while "exit" sent
// with "NULL" matches no entry, so a wrap does not run PostExit and leave the screen.
void BookmarkSelectorGadget::SendAnimToRenderers(const char* anim, const char* tag) {
    const HashedString key(tag ? tag : anim);
    IFunctor* callback = nullptr;
    for (const AnimTag& entry : m_animTags)
        if (entry.tag == key) callback = entry.callback;
    // All renderers get the same callback, which is why the Post functions begin by testing for
    // animations that are still running.
    for (unsigned i = 0; i < Renderers().Size(); ++i)
        RendererAnim::Trigger(Renderers()[i], anim, callback);
}

bool BookmarkSelectorGadget::IsAnimActiveInRenderers(const char* anim) const {
    return RendererAnim::IsRunningOnAny(this, anim);
}

void BookmarkSelectorGadget::CancelPulseAnim() {
    RendererAnim::CancelOnAll(this, "pulse");
}

void BookmarkSelectorGadget::KickAnims() {
    const int groups = GroupCount();
    const int selected = Value(m_selectorIndex);
    // Both ends wrap: with 4 groups, selected 3 gives next 0, and selected 0 gives previous 3.
    // With fewer than two groups there is no other cover to reach, so the cases below return
    // before they write anything.
    const int next = selected + 1 >= groups ? 0 : selected + 1;
    const int previous = selected - 1 < 0 ? groups - 1 : selected - 1;
    switch (m_slideState) {
        case kNext:
        case kPrevious:
            if (groups < 2) return;
            // Just the target moves here. The selector index follows in PostSlideLeftRight, so the
            // old group stays the selected one while the covers are sliding.
            Write(m_targetIndex, m_slideState == kNext ? next : previous);
            SendAnimToRenderers(m_slideState == kNext ? "slideleft" : "slideright");
            SendAnimToRenderers("fadeout");
            // The bar slides from the selected group to the target, not from a stale item.
            if (m_scrollbar) m_scrollbar->SlideTo(m_slideState == kNext ? next : previous);
            m_settled = false;
            break;
        // A wrap plays in two stages. The covers first leave, then PostSlideLeftRight moves the
        // selection, switches to an enter state and calls KickAnims again. With 4 groups, a step
        // right from group 3 writes target 0, plays "exitleft" and then "enterright".
        case kWrapForward:
        case kWrapBackward:
            if (groups < 2) return;
            Write(m_targetIndex, m_slideState == kWrapForward ? next : previous);
            SendAnimToRenderers("exit", "NULL");
            if (m_slideState == kWrapForward)
                SendAnimToRenderers("exitleft", "slideleft");
            else
                SendAnimToRenderers("exitright", "slideright");
            SendAnimToRenderers("fadeout");
            m_settled = false;
            break;
        case kEnterFromRight:
        case kEnterFromLeft:
            if (groups < 2) return;
            SendAnimToRenderers("enter");
            SendAnimToRenderers(m_slideState == kEnterFromRight ? "enterright" : "enterleft");
            break;
        default:
            break;
    }
}

void BookmarkSelectorGadget::PostSlideLeftRight() {
    if (IsAnimActiveInRenderers("slideleft") || IsAnimActiveInRenderers("slideright")) return;
    const int target = Value(m_targetIndex);
    // The selection changes before the menu is reset, because GetMediaItemBookmark looks up rows
    // in the group this plug holds. The other way round, rows could still come from the old group.
    Write(m_selectorIndex, target);
    if (m_scrollbar) m_scrollbar->SetTargetItem(target);
    Write(m_scrollCurrent, target);
    if (m_menu) m_menu->ListMenuGadget::Reset(true);
    m_settled = true;
    // Without focus the new selection stands, but the second stage of a wrap is not started.
    if (!IsFocused()) return;
    if (m_slideState == kWrapForward || m_slideState == kWrapBackward) {
        m_slideState = m_slideState == kWrapForward ? kEnterFromRight : kEnterFromLeft;
        KickAnims();
    }
}

// Closes the screen. It is the end of the "slidein" animation and is also called directly by
// Cancel, the eject handler and the full-store notice, where no slide comes first.
void BookmarkSelectorGadget::PostSlideIn() {
    if (IsAnimActiveInRenderers("slidein")) return;
    GadgetBase* tapBack = Find("tapback_bookmarks");
    if (IsFocused() || (tapBack && tapBack->IsFocused())) {
        // Cancel has to be handled before a blur: it takes back the bookmark of add mode while
        // m_addMode is set, and kBlur clears that flag.
        HandoffEvent(this, kActionCancel);
        IGadget* menu =
            m_returnGadget ? m_returnGadget : Find(m_fromFrontEnd ? "menu1" : "vwmenu1");
        m_returnGadget = nullptr;
        if (menu) {
            // Holds the menu just while it takes the focus; it is null again before this method
            // returns.
            m_refocusMenu = menu;
            menu->HandoffEvent(this, kFocus);
        }
    }
    m_displayActive = false;
    m_refocusMenu = nullptr;
    CancelPulseAnim();
}

void BookmarkSelectorGadget::PostExit() {
    if (IsAnimActiveInRenderers("exit")) return;
    // The primary event does the actual work: it opens the bookmark in view mode and hands focus
    // to the menu in add mode. If the focus has gone elsewhere meanwhile, the screen just shuts
    // down.
    if (IsFocused()) HandoffEvent(this, kActionPrimary);
    m_displayActive = false;
    CancelPulseAnim();
}

void BookmarkSelectorGadget::RefreshDisplay() {
    if (!m_addMode && !IsAnimActiveInRenderers("slideout")) SendAnimToRenderers("slideout");
    if (m_menu) m_menu->Refresh();
}

void BookmarkSelectorGadget::OpenSelectedBookmark() {
    if (m_dataSource) m_dataSource->CancelAllRequests(true);
    FrontendBookmarks* bookmarks = Bookmarks();
    const FrontendBookmark* bookmark =
        bookmarks ? bookmarks->GetBookmark(Value(m_selectorIndex), Value(m_menuIndex)) : nullptr;
    if (!bookmark || !m_viewer) return;
    char archive[kArchiveNameSize];
    FrontendBookmark::CopyField(bookmark->archive, archive, sizeof archive);
    // Stays in place if the name is refused, so that case leaves through the same drop to the top
    // menu as a reader that fails to start.
    int result = -2;
    if (IsMediaRelativeName(archive))
        result = m_viewer->InitReader(archive, bookmark->launchDataId, &bookmark->position);
    else
        FwBasePrintf("[BookmarkSelectorGadget] archive name outside the media folder refused\n");
    if (result != 0) {
        m_viewer->RequestDropToTopMenu();
        return;
    }
    // The comic now shows (the state is the reader's): opened from the library, leaving it comes
    // back to this screen.
    if (!m_fromFrontEnd) return;
    if (FrontendManager* manager = FrontendManager::ms_pSingleton)
        manager->SetReaderReturnGadget(this);
    PlugText::Write(m_returnPlug, "reading_return_to_bkmks");
    PlugText::Write(m_promptPlug, "prompts_return_to_bookmarks");
}

// The cases below run before GadgetBase gets the event, and the base gets it whether or not a case
// matched. A null source is replaced by this gadget.
bool BookmarkSelectorGadget::HandoffEvent(IGadget* source, EventType event) {
    FrontendBookmarks* bookmarks = Bookmarks();
    switch (event) {
        case kFocus:
            m_dialogState = kNoDialog;
            m_heldPress = InputAction();
            m_fromFrontEnd = m_viewer && m_viewer->GetState() == FrontendViewer::STATE_FRONTEND_UI;
            // Paired with OpenReader in kBlur through the same flag, so m_fromFrontEnd must keep
            // its value between focus and blur.
            if (m_viewer && !m_fromFrontEnd) m_viewer->CloseReader();
            if (m_viewer) m_viewer->CancelLoadedSetTasks();
            if (Value(m_selectorIndex) == -1) Reset();
            if (m_menu) {
                m_menu->SetNoPlaceholder(true);
                m_menu->Refresh();
            }
            break;
        case kPostFocus:
            // Makes a repeated kPostFocus harmless to the running display; kBlur, PostSlideIn and
            // PostExit clear the flag so that the next visit sets everything up again.
            if (m_displayActive) break;
            Show("bmscrollbar", !m_addMode);
            HandoffEvent(this, m_addMode ? kHide : kShow);
            Show("thumbSingle", m_addMode);
            ShowLegends();
            m_displayActive = true;
            if (!IsAnimActiveInRenderers("pulse")) SendAnimToRenderers("pulse");
            RefreshDisplay();
            break;
        case kBlur:
            m_heldPress = InputAction();
            m_displayActive = false;
            // Cleared before Reset, which would otherwise select the add mode's start group
            // instead of the last accessed one.
            m_addMode = false;
            if (m_menu) m_menu->SetAddMode(false);
            Reset();
            if (m_viewer && !m_fromFrontEnd) m_viewer->OpenReader();
            break;
        case kActionPrimary:
            if (!m_addMode) {
                OpenSelectedBookmark();
            } else if (GadgetBase* menu = Find(m_fromFrontEnd ? "menu1" : "vwmenu1")) {
                menu->HandoffEvent(this, kFocus);
            }
            break;
        case kActionCancel:
            // A negative m_addedGroup means that no bookmark was stored, so there is nothing to
            // take back.
            if (m_addMode && m_addedGroup >= 0 && bookmarks) {
                bookmarks->RemoveBookmark(m_addedGroup, 0);
                if (m_dataSource) m_dataSource->Refresh(kRefreshAll, true);
            }
            break;
        default:
            break;
    }
    return GadgetBase::HandoffEvent(source ? source : this, event);
}

bool BookmarkSelectorGadget::Update() {
    // In add mode the selector is hidden but focused: the full-store question must still come.
    if (IsVisible() || IsFocused()) {
        // Returning here leaves a pending exit and a held press to the next frame, after the
        // selection has been rebuilt.
        if (m_needsReset) {
            Reset();
            m_needsReset = false;
            return true;
        }
        if (m_addMode && m_addedGroup == -1 && m_dialogState == kNoDialog) {
            if (m_menu) {
                m_menu->SetNoPlaceholder(false);
                m_menu->Refresh();
            }
            // Nothing was added. If no bookmark exists either, the store counts as full and the
            // notice opens. Otherwise -2 records that no notice is needed, which also stops this
            // test from running again on the next frame.
            if (m_viewer && !m_viewer->BookmarkExists(nullptr)) {
                Show("dialogBkmkFullCantAdd", true);
                m_dialogState = kFullCantAdd;
            } else {
                m_addedGroup = -2;
            }
        }
    }
    FrontendBookmarks* bookmarks = Bookmarks();
    // View mode leaves at once, while add mode checks on each frame whether the save is complete,
    // so the screen does not leave with a save under way.
    if (m_exitPending && (!m_addMode || (bookmarks && bookmarks->IsSaveComplete()))) {
        SendAnimToRenderers("exit");
        SendAnimToRenderers("fadeout");
        m_exitPending = false;
    }
    ActOnHeldPress();
    return true;
}

bool BookmarkSelectorGadget::AnyInputBlockingAnimation() const {
    // The pulse, the enter animations and the fades are not listed, so input is accepted while
    // they play. The first stage of a wrap is covered because it also triggers "exit".
    for (const char* anim : {"slideleft", "slideright", "slidein", "slideout", "exit"})
        if (IsAnimActiveInRenderers(anim)) return true;
    return false;
}

// The covers rise for a tenth of a second as the screen opens and slide for a fifth to the next
// comic; a quick press meanwhile acts once they stop, as it would on the other screens, instead
// of being lost. Once the screen is leaving (closing or opening a bookmark) nothing is kept.
void BookmarkSelectorGadget::HoldPress(const InputActions& actions) {
    if (IsAnimActiveInRenderers("slidein") || IsAnimActiveInRenderers("exit")) return;
    // Axis input is not kept. Of several presses the last one wins, and it is copied because the
    // list belongs to the caller.
    for (const InputAction* press : actions)
        if (press->action != kActionCodeAxisX && press->action != kActionCodeAxisY)
            m_heldPress = *press;
}

void BookmarkSelectorGadget::ActOnHeldPress() {
    if (m_heldPress.action == kActionCodeNone || AnyInputBlockingAnimation()) return;
    InputAction press = m_heldPress;
    // Emptied before HandleInput runs, so the press acts once and one held during that call is not
    // wiped. Without focus it is dropped.
    m_heldPress = InputAction();
    if (!IsFocused()) return;
    InputActions actions;
    actions.PushBack(&press);
    HandleInput(actions);
    actions.Free();
}

void BookmarkSelectorGadget::Choose() {
    FrontendManager::PlaySound("Accept");
    m_exitPending = true;
}

void BookmarkSelectorGadget::Cancel() {
    FrontendManager::PlaySound("Back");
    // The slide plays in view mode with at least two groups and its callback closes the screen. In
    // the other cases the screen closes right here and the slide target is set back to none.
    if (!m_addMode && GroupCount() >= 2) {
        SendAnimToRenderers("slidein");
        return;
    }
    PostSlideIn();
    Write(m_targetIndex, -1);
}

void BookmarkSelectorGadget::Navigate(bool next) {
    if (m_addMode) {
        FrontendManager::PlaySound("Error");
        return;
    }
    const int groups = GroupCount();
    const int selected = Value(m_selectorIndex);
    // With 4 groups, right from 3 and left from 0 wrap. With a single group both directions count
    // as a wrap, but KickAnims then returns without moving anything and just the sound plays.
    const bool wraps = next ? selected == groups - 1 : selected == 0;
    m_slideState = wraps ? (next ? kWrapForward : kWrapBackward) : (next ? kNext : kPrevious);
    if (groups > 1) {
        if (wraps && m_dataSource) m_dataSource->Refresh(kRefreshAll, true);
        if (m_dataSource) m_dataSource->InvalidatePreview();
    }
    KickAnims();
    FrontendManager::PlaySound("CarouselScroll");
}

// The two results differ. The return value says that the action is used up and can be erased,
// while tookScreenAction keeps the menu from getting input in this call. A press that opens the
// missing-archive dialog is used up without setting the flag.
bool BookmarkSelectorGadget::HandleScreenAction(Action code, bool& tookScreenAction) {
    const int groups = GroupCount();
    if (code == 0 && m_uiManager) {
        float x = 0, y = 0, z = 0;
        m_uiManager->GetPointer().GetPosition(x, y, z);
        if (y > kTitleBarY) code = 7;  // a tap on the title bar strip closes the screen
    }
    switch (code) {
        case 7:
            Cancel();
            tookScreenAction = true;
            return true;
        case kActionCodeNavigateLeft:
        case kActionCodeNavigateRight:
            Navigate(code == kActionCodeNavigateRight);
            tookScreenAction = true;
            return true;
        case 0:
            if (groups < 1) {
                FrontendManager::PlaySound("Error");
            } else if (m_addMode) {
                // False means that a question has been opened first, so the exit waits for its
                // answer in HandleDialogAction.
                if (OnAddSlotSelection()) {
                    Choose();
                    tookScreenAction = true;
                }
            } else {
                // A cover that is still loading, or has no entry, uses up the press without a
                // sound or a dialog.
                const int state = EntryState(Value(m_selectorIndex), nullptr);
                if (state == kReady) {
                    Choose();
                    tookScreenAction = true;
                } else if (state == kArchiveAbsent) {
                    FrontendManager::PlaySound("Popup");
                    PlugText::WriteSocket(kArcMissingHeading, "bookmark_title_view");
                    Show("dialogBkmkArcMissing", true);
                    m_dialogState = kArchiveMissing;
                }
            }
            return true;
        case 1:
            if (m_addMode) return false;
            if (groups < 1) {
                FrontendManager::PlaySound("Error");
            } else {
                FrontendManager::PlaySound("Popup");
                Show("dialogBkmkDelete", true);
                m_dialogState = kDeleteQuestion;
            }
            tookScreenAction = true;
            return true;
        default:
            return false;
    }
}

void BookmarkSelectorGadget::HandleDialogAction(InputActions& actions) {
    // Indexed by m_dialogState, so the rows must keep the order of its values. The cancel test
    // below also relies on that order, with the delete and replace questions coming last.
    static const char* const kDialogs[] = {
        nullptr,        nullptr, "dialogBkmkFullCanOvr", "dialogBkmkArcMissing", "dialogBkmkDelete",
        "dialogBkmkOvr"};
    for (unsigned i = 0; i < actions.Size(); ++i) {
        const Action code = actions[i]->action;
        const bool primary = code == 0;
        // Only the delete and replace questions answer cancel.
        if (!primary && !(code == 7 && m_dialogState >= kDeleteQuestion)) continue;
        // Accepting the full-store notice closes the whole screen, since there is no new bookmark
        // to place. The other dialogs are merely hidden.
        if (primary && m_dialogState == kFullCantAdd) {
            PostSlideIn();
        } else {
            if (primary && m_dialogState == kDeleteQuestion && m_menu) m_menu->DoRemoveBookmark();
            if (primary && m_dialogState == kReplaceQuestion && VerifiedAddSlotSelection())
                m_exitPending = true;
            Show(kDialogs[m_dialogState], false);
        }
        m_dialogState = kNoDialog;
        FrontendManager::PlaySound("PopupCancel");
        // One action answers the dialog per call. Returning straight after the erase also avoids
        // going on with an index that has shifted.
        actions.Erase(i);
        return;
    }
}

void BookmarkSelectorGadget::HandleInput(InputActions& actions) {
    if (AnyInputBlockingAnimation()) {
        HoldPress(actions);
        return;
    }
    if (m_dialogState != kNoDialog) {
        HandleDialogAction(actions);
        return;
    }
    // The menu is run even without any action, but the base class is not.
    if (actions.Empty()) {
        if (m_menu) m_menu->HandleInput(actions);
        return;
    }
    bool took = false;
    // After an erase the index stays, because the next action has moved into that slot. The loop
    // stops as soon as an action opens a dialog, so later ones do not act behind it.
    for (unsigned i = 0; i < actions.Size() && m_dialogState == kNoDialog;) {
        if (HandleScreenAction(actions[i]->action, took))
            actions.Erase(i);
        else
            ++i;
    }
    if (!took && m_menu) m_menu->HandleInput(actions);
    GadgetBase::HandleInput(actions);
}

// True means that no question is left to ask. With m_addedGroup 3, row 0 is the bookmark just
// added and is saved; with -2, row 0 opens the full-store question. Row 2 asks about replacing in
// both cases.
bool BookmarkSelectorGadget::OnAddSlotSelection() {
    const int row = Value(m_menuIndex);
    if (row == 0 && m_addedGroup >= 0) {
        if (FrontendBookmarks* bookmarks = Bookmarks()) bookmarks->Save(false);
        if (m_menu) m_menu->HandoffEvent(this, kActionPrimary);
        return true;
    }
    if (row == 0) {
        Show("dialogBkmkFullCanOvr", true);
        m_dialogState = kFullCanReplace;
        return false;
    }
    FrontendManager::PlaySound("Popup");
    Show("dialogBkmkOvr", true);
    m_dialogState = kReplaceQuestion;
    return false;
}

bool BookmarkSelectorGadget::VerifiedAddSlotSelection() {
    // Row 2 therefore means bookmark 2 after a successful add, but bookmark 1 when the placeholder
    // takes up row 0.
    const int row = Value(m_menuIndex);
    // After a successful add the rows are the group's bookmarks; else row 0 is the placeholder.
    const int target = m_addedGroup >= 0 ? row : row - 1;
    if (m_viewer) m_viewer->AddBookmark(Value(m_selectorIndex), target);
    FrontendBookmarks* bookmarks = Bookmarks();
    // The bookmark added on entry goes after the replacement is stored, because the chosen row was
    // counted with it still at index 0. Removing it first could make the target point at a
    // different bookmark.
    if (m_addedGroup >= 0 && bookmarks) bookmarks->RemoveBookmark(m_addedGroup, 0);
    if (m_menu) m_menu->ListMenuGadget::Reset(true);
    // Saves after both changes, so the store is written in its final form; Update then holds the
    // exit until the save is complete.
    if (bookmarks) bookmarks->Save(false);
    if (m_menu) m_menu->HandoffEvent(this, kActionPrimary);
    return true;
}
