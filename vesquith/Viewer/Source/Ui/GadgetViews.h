// What the renderers read and write of the front-end gadgets beyond the toolkit's gadget
// interface. The gadgets implement these views; a renderer whose gadget lacks the view it
// needs draws nothing (and says so once).
#pragma once

#include <cstddef>

#include "Textures/Texture.h"

// A modal dialog.
class IDialogView {
public:
    virtual ~IDialogView() = default;
    // The id of the confirm button; empty when the dialog has none.
    virtual char const* GetConfirmId() const = 0;
    // Where a progress bar inside the dialog sits, written at every layout.
    virtual void SetProgressBarY(float y) = 0;
    virtual float GetProgressBarY() const = 0;
};

// One row of an options group as its slider and combo renderers show it.
struct OptionRowView {
    static constexpr int kSlider = 1;
    static constexpr int kCombo = 2;
    static constexpr size_t kTextSize = 128;

    int kind = 0;  // 0: the option has no value object
    bool canDecrement = false, canIncrement = false;
    int current = 0, minimum = 0, maximum = 0;  // sliders
    char text[kTextSize] = {};                  // combos: the current choice, localised
};

// An options group: the option shown in a row of its window.
class IOptionsGroupView {
public:
    virtual ~IOptionsGroupView() = default;
    // False when the row shows no option; `selected` tells whether it is the focused row.
    virtual bool GetOptionRow(int slot, OptionRowView& row, bool& selected) const = 0;
};

// A windowed list menu.
class IListMenuView {
public:
    virtual ~IListMenuView() = default;
    virtual bool CanScrollUp() const = 0;
    virtual bool CanScrollDown() const = 0;
};

// A gadget that follows the text a label printed last: its shown and total wrapped lines.
class ITextScrollView {
public:
    virtual ~ITextScrollView() = default;
    // Publishes the printed and total line counts of the last wrapped print to its plugs.
    virtual void Refresh() const = 0;
};

// A scroll bar and the jump bars built on it. The views a gadget class extends are shared
// (virtual) bases, so that a derived gadget offers each view once.
class IScrollbarView : public virtual ITextScrollView {
public:
    virtual int GetMaxItems() const = 0;
    virtual int GetVisibleItems() const = 0;
    // The item a running slide started from, else the current item.
    virtual int GetCurrentItem() const = 0;
};

// A jump bar: a scroll bar with a selected item.
class IJumpbarView : public virtual IScrollbarView {
public:
    virtual int GetSelectorIdx() const = 0;
};

// The reader's page bar.
class IPageJumpbarView : public virtual IJumpbarView {
public:
    virtual bool IsReversed() const = 0;
    // Shows the page reached on the bar's plugs.
    virtual void UpdateCurrPage() = 0;
};

// The comic carousel as a jump bar follows it.
class ICarouselTagView {
public:
    virtual ~ICarouselTagView() = default;
    virtual unsigned GetTargetTag() const = 0;
    // Set in the frames of a fast move.
    virtual bool IsFastPulse() const = 0;
};

void LogMissingView(char const* owner);

namespace UiSystem {
class GadgetBase;
}
class IBookmarkSelectorView;

// The front end's gadget of that id; null without one.
UiSystem::GadgetBase* FindFrontendGadget(char const* id);
// The bookmark screen's selector "bmselector"; null, logged once per `logged` flag, without it.
IBookmarkSelectorView* FindBookmarkSelector(char const* owner, bool& logged);

// The gadget as the view a renderer needs; null, logged once per `logged` flag, when the gadget
// does not offer it.
template <class View, class Gadget>
View* FindView(Gadget* gadget, char const* owner, bool& logged) {
    auto* view = dynamic_cast<View*>(gadget);
    if (!view && !logged) {
        LogMissingView(owner);
        logged = true;
    }
    return view;
}

// The previewer that draws a bookmarked page.
class IComicPreviewView {
public:
    virtual ~IComicPreviewView() = default;
    virtual bool IsReady() const = 0;
    virtual bool IsLoading() const = 0;
    virtual void Render() = 0;
};

// The bookmark selector as its highlight, thumbnails and preview read it.
class IBookmarkSelectorView {
public:
    enum ItemState { kItemReady = 0, kItemNoArchive = 1, kItemLoading = 2, kItemNone = 4 };
    virtual ~IBookmarkSelectorView() = default;
    // The number of comics that have bookmarks.
    virtual int GetBookmarkedComicCount() const = 0;
    // The state of the bookmarked comic at the index, its cover stored when it is ready.
    virtual int GetBookmarkMediaItem(int index, FwStd::IntrusivePtr<Texture>* cover) const = 0;
    // Where the previewers draw, and their scissor offset.
    virtual void SetPreviewPosition(int x, int y, int width, int height) = 0;
    virtual void SetScissorRegionOffset(int offset) = 0;
    // The current previewer; null until a preview was requested.
    virtual IComicPreviewView* GetCurrentPreviewer() = 0;
    // A preview request waits for the worker.
    virtual bool IsPreviewRequestPending() const = 0;
    // No slide in progress.
    virtual bool IsSettled() const = 0;
    // 0 with the cover size of the bookmark at the index when its cover is ready.
    virtual int GetBookmarkMediaItemSize(int index, float& width, float& height) const = 0;
    // The display title of the bookmarked comic at the index once its item is loaded; null
    // until then and when its archive is not on the card.
    virtual const char* GetBookmarkTitle(int index) const = 0;
};

// The parental-control code entry. Only the digits its sockets show reach the renderer, never
// the code they are compared with.
class IPasswordDialogView : public virtual IDialogView {
public:
    // The wrong-code state (0 while the code is entered).
    virtual int GetInvalid() const = 0;
    // The digit position under the cursor, 0..3.
    virtual unsigned GetCursor() const = 0;
};

// A set of up to four tabs.
class ITabSetView {
public:
    virtual ~ITabSetView() = default;
    virtual int GetCurrentVisualTab() const = 0;
    virtual int GetNumVisualTabs() const = 0;
    // The label of a shown tab into a buffer of `size` bytes; false for none.
    virtual bool GetVisualTabLabel(int index, char* label, size_t size) const = 0;
};

// The music-track notice: its life is stretched to the time its label needs to scroll.
class ITrackNotifyView {
public:
    virtual ~ITrackNotifyView() = default;
    // The label's scroll time in seconds (0 when the text fits).
    virtual void RendererLabelAnimScrollTime(float seconds) = 0;
};

// A media item gadget: the comic it holds, its cover and its texts.
class IMediaItemView {
public:
    virtual ~IMediaItemView() = default;
    // 0 while it holds no media item.
    virtual int GetMediaState() const = 0;
    // The cover of the media item; empty when it has none.
    virtual FwStd::IntrusivePtr<Texture> GetCover() const = 0;
    // The texts into a buffer of `size` bytes; false (and an empty text) when there is none.
    virtual bool GetDisplayName(char* out, unsigned size) const = 0;
    virtual bool GetPublisherName(char* out, unsigned size) const = 0;
    virtual bool GetSummary(char* out, unsigned size) const = 0;
};
