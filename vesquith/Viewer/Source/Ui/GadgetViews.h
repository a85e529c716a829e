// What the renderers read and write of the front-end gadgets beyond the toolkit's gadget
// interface. The gadgets implement these views; a renderer whose gadget lacks the view it
// needs draws nothing (and says so once).
#pragma once

#include <cstddef>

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

// A scroll bar and the jump bars built on it.
class IScrollbarView {
public:
    virtual ~IScrollbarView() = default;
    virtual int GetMaxItems() const = 0;
    virtual int GetVisibleItems() const = 0;
    // The item a running slide started from, else the current item.
    virtual int GetCurrentItem() const = 0;
    virtual int GetSelectorIdx() const = 0;
};

// The reader's page bar.
class IPageJumpbarView : public IScrollbarView {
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

// The bookmark selector as its highlight and previews read it.
class IBookmarkSelectorView {
public:
    virtual ~IBookmarkSelectorView() = default;
    // No slide in progress.
    virtual bool IsSettled() const = 0;
    // 0 with the cover size of the bookmark at the index when its cover is ready.
    virtual int GetBookmarkMediaItemSize(int index, float& width, float& height) const = 0;
};
