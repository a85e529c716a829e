// The bookmarks screen: a sliding row of the covers of the comics that have bookmarks, beside
// the list of the chosen comic's bookmarks. View mode opens, deletes and sorts bookmarks; add
// mode stores the reading position as a new bookmark or replaces one. It runs the bookmark
// dialogs and closes the screen back to the menu it was opened from.
#pragma once

#include "App/MediaState.h"
#include "Frontend/CancelContextListener.h"
#include "Frontend/FrontendBookmarks.h"
#include "Frontend/Functor.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

class BookmarksMenuGadget;
class ScrollbarGadget;

class BookmarkSelectorGadget : public UiSystem::GadgetBase,
                               public IMediaStateAwareness,
                               public IBookmarkSelectorView {
public:
    enum DialogState {
        kNoDialog = 0,
        kFullCantAdd = 1,
        kFullCanReplace = 2,
        kArchiveMissing = 3,
        kDeleteQuestion = 4,
        kReplaceQuestion = 5,
    };
    enum SlideState {
        kIdle = 0,
        kNext = 1,
        kPrevious = 2,
        kWrapForward = 5,
        kEnterFromRight = 6,
        kWrapBackward = 7,
        kEnterFromLeft = 8,
    };
    // What the cover renderers learn of a group's entry.
    enum EntryState { kReady = 0, kArchiveAbsent = 1, kLoading = 2, kNothing = 4 };
    static constexpr float kTitleBarY = 240.0f;
    static constexpr unsigned kArchiveNameSize = FrontendBookmark::kTextSize + 1;

    BookmarkSelectorGadget();
    ~BookmarkSelectorGadget() override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool PostParse() override;
    bool Update() override;
    // A memory card change: the screen closes when the card went.
    void OnMediaStateChange(IMediaStateAwareness::State state) override;

    void SetViewer(FrontendViewer* viewer);
    void SetUiManager(UiSystem::UiManager* manager);
    // Hears the card's changes from now on (told the current state at once) until the gadget
    // ends.
    void SetMediaState(MediaState* state);
    void ResetMenuLink();
    // The gadget the screen hands the focus to when it closes, once; without one the screen
    // returns to "menu1" when it was opened from the front end, else to "vwmenu1".
    void SetReturnGadget(UiSystem::IGadget* gadget) { m_returnGadget = gadget; }
    UiSystem::IGadget* GetReturnGadget() const { return m_returnGadget; }
    void SetAddMode(bool on);
    // The missing-archive dialog opened from elsewhere, headed by the text of `headingKey`
    // (a bookmark's own dialog is headed "Bookmarks").
    void ShowBkmkArcMissingDialog(const char* headingKey) const;
    void NotifyNeedReset() { m_needsReset = true; }
    void Reset();
    bool RequestPreview();
    static void OnBkmkLoadCb(unsigned count, void* gadget);

    int GetBookmarkMediaItem(int group, TexturePtr* cover) const override;
    int GetBookmarkMediaItemSize(int group, unsigned& width, unsigned& height) const;
    int GetBookmarkMediaItemSize(int group, float& width, float& height) const override;
    const char* GetBookmarkTitle(int group) const override;
    int GetBookmarkedComicCount() const override { return GroupCount(); }
    // The previews are the cover source's.
    void SetPreviewPosition(int x, int y, int width, int height) override {
        if (m_dataSource) m_dataSource->SetPreviewPosition(x, y, width, height);
    }
    void SetScissorRegionOffset(int offset) override {
        if (m_dataSource) m_dataSource->SetScissorRegionOffset(offset);
    }
    IComicPreviewView* GetCurrentPreviewer() override {
        return m_dataSource ? m_dataSource->GetCurrentPreviewer() : nullptr;
    }
    bool IsPreviewRequestPending() const override {
        return m_dataSource && m_dataSource->IsPreviewRequestPending();
    }
    FrontendBookmark* GetMediaItemBookmark(int i) const;
    unsigned GetCurrTag() const { return 0; }
    bool IsSettled() const override { return m_settled; }

    void SendAnimToRenderers(const char* anim, const char* tag = nullptr);
    bool IsAnimActiveInRenderers(const char* anim) const;
    void CancelPulseAnim();

    void PostSlideOut() {}
    void PostSlideIn();
    void PostSlideLeftRight();
    void PostExit();

    int GetDialogState() const { return m_dialogState; }
    int GetSlideState() const { return m_slideState; }
    int GetSelectorIndex() const { return Value(m_selectorIndex); }
    int GetTargetIndex() const { return Value(m_targetIndex); }
    bool IsAddMode() const { return m_addMode; }
    int GetAddedGroup() const { return m_addedGroup; }
    bool IsFromFrontEnd() const { return m_fromFrontEnd; }
    bool IsExitPending() const { return m_exitPending; }
    UiSystem::UiContext* GetArcMissingContext() const { return m_arcMissingContext; }

private:
    struct AnimTag {
        UiSystem::HashedString tag;
        IFunctor* callback;
    };

    static int Value(const UiSystem::DataPlug<int>* plug) { return plug ? plug->GetValue() : -1; }
    static void Write(UiSystem::DataPlug<int>* plug, int value);
    // The load state of a group's entry (an EntryState), with the entry when it is ready.
    int EntryState(int group, BookmarkCoverSource::Entry** entry) const;
    UiSystem::GadgetBase* Find(const char* id) const;
    void Show(const char* id, bool show);
    int GroupCount() const;
    void ShowLegends();
    void KickAnims();
    void RefreshDisplay();
    void OpenSelectedBookmark();
    bool OnAddSlotSelection();
    bool VerifiedAddSlotSelection();
    void Choose();
    bool AnyInputBlockingAnimation() const;
    // Keeps the last press of a frame that came while the covers rose or slid.
    void HoldPress(const UiSystem::InputActions& actions);
    // The press kept, once the covers are at rest.
    void ActOnHeldPress();
    // One action in the open screen; true when it was taken off the list.
    bool HandleScreenAction(UiSystem::Action code, bool& tookScreenAction);
    void HandleDialogAction(UiSystem::InputActions& actions);
    void Cancel();
    void Navigate(bool next);

    Functor<BookmarkSelectorGadget> m_slideLeftRight;
    Functor<BookmarkSelectorGadget> m_slideOut;
    Functor<BookmarkSelectorGadget> m_slideIn;
    Functor<BookmarkSelectorGadget> m_exit;
    AnimTag m_animTags[5];

    BookmarkCoverSource* m_dataSource = BookmarkCoverSource::ms_pSingleton;
    FrontendViewer* m_viewer = nullptr;
    MediaState* m_mediaState = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    UiSystem::IGadget* m_refocusMenu = nullptr;
    UiSystem::IGadget* m_returnGadget = nullptr;
    BookmarksMenuGadget* m_menu = nullptr;
    ScrollbarGadget* m_scrollbar = nullptr;
    UiSystem::DataPlug<int>* m_selectorIndex = nullptr;
    UiSystem::DataPlug<int>* m_targetIndex = nullptr;
    UiSystem::DataPlug<int>* m_menuIndex = nullptr;
    UiSystem::DataPlug<int>* m_scrollCurrent = nullptr;
    UiSystem::DataPlug<int>* m_scrollMax = nullptr;
    UiSystem::DataPlugHelper* m_returnPlug = nullptr;
    UiSystem::DataPlugHelper* m_promptPlug = nullptr;
    int m_dialogState = kNoDialog;
    bool m_fromFrontEnd = false;
    bool m_addMode = false;
    int m_addedGroup = -1;
    int m_startGroup = -1;
    bool m_displayActive = false;
    int m_slideState = kIdle;
    bool m_exitPending = false;
    bool m_needsReset = false;
    bool m_settled = true;
    UiSystem::InputAction m_heldPress;
    UiSystem::UiContext* m_arcMissingContext = nullptr;
    CancelContextListener m_arcMissingListener;
};

using BookmarkSelectorGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<BookmarkSelectorGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
