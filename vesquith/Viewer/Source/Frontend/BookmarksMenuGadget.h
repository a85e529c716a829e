// The bookmarks of the comic chosen in the bookmark selector, one row each (page or cover, date
// and time), sorted by date or page, with the position counter, the preview and removal.
#pragma once

#include <cstdint>

#include "Frontend/FrontendBookmarks.h"
#include "Frontend/ListMenuGadget.h"

// Declares the row menu and the interface through which it recolours its labels. The chosen group
// is not stored in the menu: it is read from a shared plug whenever the menu counts or draws, and
// Refresh is the step that brings rows and counter into line with it.
class BookmarkSelectorGadget;

// Label renderers whose text colour the screens set.
class ILabelColour {
public:
    virtual ~ILabelColour() = default;
    virtual void SetColour(uint32_t colour) = 0;
};

class BookmarksMenuGadget : public ListMenuGadget {
public:
    static constexpr uint32_t kBright = 0xFFFFFFFFu;
    static constexpr uint32_t kDim = 0xFFAAAAAAu;
    // Bytes with the terminator; longer page or date texts are cut.
    static constexpr unsigned kTextSize = 80;

    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool PostParse() override;
    bool Update() override;
    void Refresh() override;
    int GetNumItems() const override;

    void SetAddMode(bool on);
    void DoRemoveBookmark();
    void UpdateBookmarkSortModeDisplay(bool showNotice);
    void SetLabelColours();
    void ToggleBookmarkSortMode();
    void RequestPreview();
    // False shifts items against bookmarks by one, so a Refresh has to follow before the rows
    // agree with it.
    void SetNoPlaceholder(bool none) { m_noPlaceholder = none; }
    bool HasNoPlaceholder() const { return m_noPlaceholder; }
    bool IsCreateChosen() const { return m_createChosen; }
    bool IsPreviewPending() const { return m_previewPending; }

private:
    // Gives -1 until PostParse finds the plug, which CountInGroup turns into zero bookmarks.
    int SelectedGroup() const { return m_selectorIndex ? m_selectorIndex->GetValue() : -1; }
    int CountInGroup(int group) const;
    UiSystem::GadgetBase* Find(const char* id) const;
    void WriteOwn(const char* format, int row, const char* text);
    void PageText(const FrontendBookmark& bookmark, char* out, unsigned size) const;
    void DateText(const FrontendBookmark& bookmark, char* out, unsigned size) const;
    void ColourPageLabel(uint32_t page, uint32_t date);
    void ShowOnlyTheFirstRow();

    BookmarkSelectorGadget* m_selector = nullptr;
    UiSystem::DataPlug<int>* m_selectorIndex = nullptr;
    UiSystem::DataPlug<int>* m_maxIndex = nullptr;
    bool m_addMode = false;
    bool m_noPlaceholder = true;
    // Raised by the primary action at index 0 in add mode, cleared by SetAddMode and on gaining
    // focus.
    bool m_createChosen = false;
    // Raised by Refresh when there are bookmarks to show, lowered when the selector takes the
    // request.
    bool m_previewPending = false;
};

using BookmarksMenuGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<BookmarksMenuGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IGroupAbility>;
