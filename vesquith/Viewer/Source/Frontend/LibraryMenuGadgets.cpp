// Filter and criteria menus: rows from the loaded set's filter level, counts that survive window
// moves, choices that push filters and publish the breadcrumb.
#include "Frontend/LibraryMenuGadgets.h"

#include <cstdio>
#include <cstring>

#include "Fp/FwMem.h"
#include "Frontend/LocaleFormat.h"
#include "Frontend/PlugText.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

namespace {

// Both menus show a window of rows over a longer list and keep one count per row, so that moving
// the window by one row needs one new count instead of a full set. HandleInput shifts the counts
// first and then lets GroupGadget act on the input. Refresh fills the rows from the loaded set,
// which the two menus reach through the same filter calls: choosing a row in the filter menu
// pushes a filter, and action 7 pops one in either menu.
constexpr unsigned kCritLabelSize = 96;  // "classify_all" with the type's name
constexpr unsigned kShownTextSize = 81;  // a row's shown text, at most 80 bytes
constexpr MetadataInfo::Element kPublisherElement = MetadataInfo::kElementPublisher;

// The all-items media type; every other type tag has a position of its own.
bool IsAllItemsType(const char* tag) {
    return std::strcmp(tag, "metadata_doctype_All") == 0;
}

}  // namespace

// The old array is freed first, so this may be called again. With n at 0 or below, or a failed
// allocation, the count stays 0 and the loops over the values do nothing.
void MenuOptionValueSet::Make(int n) {
    Delete();
    if (n <= 0) return;
    m_values = static_cast<int*>(
        FwMem::CallAllocCallback(static_cast<unsigned>(n) * sizeof(int), 16, __FILE__, __LINE__));
    if (!m_values) return;
    m_count = n;
    Clear();
}

void MenuOptionValueSet::Clear() {
    for (int k = 0; k < m_count; ++k) m_values[k] = kEmpty;
}

// Follows the window one row down the list: {5, 8, 3} becomes {8, 3, kEmpty}, and the last row is
// counted anew.
void MenuOptionValueSet::ShiftFrontwards() {
    if (!m_count) return;
    for (int k = 0; k + 1 < m_count; ++k) m_values[k] = m_values[k + 1];
    m_values[m_count - 1] = kEmpty;
}

void MenuOptionValueSet::ShiftBackwards() {
    if (!m_count) return;
    // Runs from the end so that no value is overwritten before it is copied: {5, 8, 3} becomes
    // {kEmpty, 5, 8}.
    for (int k = m_count - 1; k > 0; --k) m_values[k] = m_values[k - 1];
    m_values[0] = kEmpty;
}

void MenuOptionValueSet::Delete() {
    FwMem::CallFreeCallback(m_values);
    m_values = nullptr;
    m_count = 0;
}

LibraryMenuGadget::~LibraryMenuGadget() {
    for (int k = 0; k < m_rowPlugCount; ++k)
        if (m_rowPlugs[k]) ReleaseDataPlugHelper(m_rowPlugs[k]);
    FwMem::CallFreeCallback(m_rowPlugs);
}

// Sockets are numbered from 1, so row 0 with "textfilteropt%d" gets "textfilteropt1". The plug
// count is set last, once every entry has been assigned, because the destructor walks that many
// entries.
void LibraryMenuGadget::MakeRowPlugs(const char* format) {
    const int rows = GetRowCount();
    m_rowCounts.Make(rows);
    if (rows <= 0) return;
    m_rowPlugs = static_cast<DataPlugHelper**>(FwMem::CallAllocCallback(
        static_cast<unsigned>(rows) * sizeof(DataPlugHelper*), 16, __FILE__, __LINE__));
    if (!m_rowPlugs) return;
    for (int k = 0; k < rows; ++k) {
        char socket[32];
        std::snprintf(socket, sizeof socket, format, k + 1);
        m_rowPlugs[k] = PlugText::Create(socket);
    }
    m_rowPlugCount = rows;
}

IGadget* LibraryMenuGadget::Row(int k) const {
    IGroupAbility* group = Group();
    return group && k >= 0 && k < static_cast<int>(group->GetChildCount())
               ? group->GetChild(static_cast<unsigned>(k))
               : nullptr;
}

// The first renderer of the first row stands for the whole menu. Both HandleInput methods ignore
// input while it slides.
bool LibraryMenuGadget::IsSliding() const {
    auto* first = dynamic_cast<GadgetBase*>(Row(0));
    if (!first || first->Renderers().Empty()) return false;
    IGadgetRenderer* r = first->Renderers()[0];
    return r->IsAnimating(const_cast<char*>("SlideAnimLeft")) ||
           r->IsAnimating(const_cast<char*>("SlideAnimRight"));
}

// Index and focus are still those before the move. With 5 rows and 12 items, going down from index
// 6 on row 4 shifts the counts, while from row 2 the window stays and they are kept. At index 11,
// the last item, they are all dropped, as they are when going up from index 0.
void LibraryMenuGadget::ShiftForNavigation(Action code) {
    const int index = GetIndex();
    const int focused = static_cast<int>(GetFocusedItemIdx());
    if (code == kActionCodeNavigateUp || code == kActionCodeNavigateLeft) {
        if (index == 0)
            m_rowCounts.Clear();
        else if (focused == 0 && CanScrollUp())
            m_rowCounts.ShiftBackwards();
    } else if (code == kActionCodeNavigateDown || code == kActionCodeNavigateRight) {
        if (index + 1 < GetNumItems()) {
            if (focused == GetRowCount() - 1) m_rowCounts.ShiftFrontwards();
        } else {
            m_rowCounts.Clear();
        }
    }
}

// Through the row's own first plug, the one its renderer shows: every menu's rows have count
// sockets of their own, so that a screen sliding out keeps its counts.
void LibraryMenuGadget::WriteRowCount(int k) {
    auto* row = dynamic_cast<GadgetBase*>(Row(k));
    if (row && !row->DataPlugs().Empty())
        PlugText::WriteInt(row->DataPlugs()[0], m_rowCounts.Get(k));
}

bool FilterMenuGadget::PostParse() {
    ListMenuGadget::PostParse();
    MakeRowPlugs("textfilteropt%d");
    return true;
}

void FilterMenuGadget::Reset() {
    m_rowCounts.Clear();
    ListMenuGadget::Reset(true);
}

bool FilterMenuGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kFocus) {
        if (HasId("menu2") && m_viewer && m_viewer->GetNumMediaTypes() < 3) return false;
        // A count of -1, not yet known, refuses the focus just as an empty list does.
        if (HasId("tertiarygroup") && (!m_loadedSet || m_loadedSet->GetNumFilteredItems() < 1))
            return false;
        m_active = true;
        m_dirty = true;
        // Coming back from the carousel keeps the counts already read.
        if (!source || !source->HasId("browserCarousel")) m_rowCounts.Clear();
    }
    return ListMenuGadget::HandoffEvent(source, event);
}

bool FilterMenuGadget::Update() {
    if (!IsFocused()) return true;
    // While the set can't tell its item count, the menu refreshes on every update until a real
    // number arrives.
    if (m_countPending) {
        m_rowCounts.Clear();
        m_dirty = true;
    }
    if (m_active && m_dirty) Refresh();
    return true;
}

void FilterMenuGadget::Refresh() {
    m_dirty = false;
    if (!m_loadedSet) return;
    const int n = m_loadedSet->GetNumFilteredItems();
    m_itemCount = n;
    m_countPending = n == -1;
    // The list may have shrunk: with 4 items left and an index of 6, the index moves to 3, the
    // last item.
    if (GetIndexPlug() && n <= GetIndex()) {
        SetPlugs(n - 1);
        if (n - 1 >= 0) SetFocusedItemIdx(static_cast<unsigned>(n - 1));
    }
    // Publisher tags are shown as they are; other tags are looked up as locale keys.
    const bool publishers = m_loadedSet->GetFilterKeyElement() == kPublisherElement;
    for (int k = 0; k < GetRowCount(); ++k) {
        IGadget* row = Row(k);
        const int i = GetFirstVisibleItem() + k;
        char text[kShownTextSize] = " ";
        if (n < 1 || i < 0 || i >= n) {
            row->HandoffEvent(this, kHide);
        } else {
            const char* tag =
                m_loadedSet->GetFilterItem(static_cast<unsigned>(i), m_rowCounts.At(k));
            if (!tag) {
                // The listing and the database disagree: the application rebuilds.
                if (m_viewer) m_viewer->RequestRebuildDb();
            } else if (publishers) {
                std::snprintf(text, sizeof text, "%s", tag);
            } else if (!PlugText::Lookup(tag, text, sizeof text)) {
                std::strcpy(text, " ");
            }
            // Must follow GetFilterItem, which was handed this row's count slot.
            WriteRowCount(k);
            row->HandoffEvent(this, kShow);
        }
        // Hidden rows are written too, with a blank, so no old text remains in their sockets.
        PlugText::Write(RowPlug(k), text);
    }
}

void FilterMenuGadget::HandleInput(InputActions& actions) {
    if (IsSliding()) return;
    // The index advances only when nothing was erased, since erasing moves the next action into
    // place i.
    for (unsigned i = 0; i < actions.Size();) {
        const Action code = actions[i]->action;
        bool remove = false;
        if (code == 0) {
            if (!m_loadedSet || m_loadedSet->GetNumFilteredItems() < 1) {
                remove = true;
            } else {
                // Pushing a filter changes the level that Refresh reads, so the menu is made
                // inactive first, or Update could fill its rows from the next level. A failed
                // choice makes it active again and removes the action, so the group never sees it.
                m_active = false;
                if (!Select()) {
                    m_active = true;
                    remove = true;
                }
            }
        } else if (code == 7) {
            m_active = false;
            m_rowCounts.Clear();
            if (m_loadedSet) m_loadedSet->PopFilter(false);
        } else {
            ShiftForNavigation(code);
        }
        if (remove)
            actions.Erase(i);
        else
            ++i;
    }
    GroupGadget::HandleInput(actions);
}

bool FilterMenuGadget::Select() {
    if (!m_loadedSet) return false;
    const int row = static_cast<int>(GetFocusedItemIdx());
    // With item 5 at the top of the window and the focus on row 2, item 7 is chosen.
    const int i = GetFirstVisibleItem() + row;
    if (i < 0) return false;
    const MetadataInfo::Element key = m_loadedSet->GetFilterKeyElement();
    const char* tag = m_loadedSet->GetFilterItem(static_cast<unsigned>(i), nullptr);
    if (!tag) return false;
    // The tag may live in the set's own storage: keep a copy across the push.
    char chosen[kShownTextSize];
    std::snprintf(chosen, sizeof chosen, "%s", tag);
    m_loadedSet->PushFilter(key, chosen, HasId("tertiarygroup"));

    char shown[kShownTextSize];
    // The breadcrumb takes the text the row displays, not the tag, so it reads as the user saw it.
    std::snprintf(shown, sizeof shown, "%s", PlugText::Read(RowPlug(row)));
    if (auto* rowGadget = dynamic_cast<GadgetBase*>(Row(row)))
        PlugText::Write(rowGadget->FindDataPlug(HashedString("breadcrumb")), shown);

    if (HasId("menu2")) {
        char label[kCritLabelSize];
        if (IsAllItemsType(chosen)) {
            // The all-items type passes its own tag on; another type's shown name is put into the
            // "classify_all" format.
            std::snprintf(label, sizeof label, "%s", chosen);
        } else {
            char format[kCritLabelSize];
            PlugText::Lookup("classify_all", format, sizeof format);
            FormatLocaleText(label, sizeof label, format, "%s", shown);
        }
        PlugText::WriteSocket("crit1", label);
    }
    return true;
}

bool CriteriaMenuGadget::PostParse() {
    ListMenuGadget::PostParse();
    // Only counts are made here: this menu writes no row texts, so it needs no row plugs.
    m_rowCounts.Make(GetRowCount());
    return true;
}

bool CriteriaMenuGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kPostFocus && source == this) {
        m_rowCounts.Clear();
        Refresh();
    }
    return ListMenuGadget::HandoffEvent(source, event);
}

void CriteriaMenuGadget::HandleInput(InputActions& actions) {
    if (IsSliding()) return;
    for (unsigned i = 0; i < actions.Size();) {
        const Action code = actions[i]->action;
        // Choosing from an empty list is removed before the group can act on it.
        if (code == 0 && GetNumItems() == 0) {
            actions.Erase(i);
            continue;
        }
        if (code == 7) {
            if (m_loadedSet) m_loadedSet->PopFilter(false);
        } else {
            ShiftForNavigation(code);
        }
        ++i;
    }
    GroupGadget::HandleInput(actions);
}

void CriteriaMenuGadget::Refresh() {
    for (int k = 0; k < GetRowCount(); ++k) {
        IGadget* row = Row(k);
        const int i = GetFirstVisibleItem() + k;
        if (i >= kCriteria) {
            row->HandoffEvent(this, kHide);
            continue;
        }
        if (m_rowCounts.Get(k) == MenuOptionValueSet::kEmpty) {
            // Marks the count as asked for; a slot that no longer holds kEmpty is not requested
            // again by the next Refresh.
            if (int* count = m_rowCounts.At(k)) *count = -1;
            GetFilteredItemCount(i, k);
        }
        WriteRowCount(k);
        row->HandoffEvent(this, kShow);
    }
}

void CriteriaMenuGadget::GetFilteredItemCount(int item, int row) {
    int* count = m_rowCounts.At(row);
    if (!count || !m_loadedSet) return;
    static const MetadataInfo::Element kVirtualElements[kCriteria] = {
        MetadataInfo::Element(0), MetadataInfo::kElementSeries, MetadataInfo::kElementGenre,
        MetadataInfo::kElementPublisher};
    if (item == 0) {
        // Item 0 is the unfiltered total and is read directly. If it is still negative, the slot
        // returns to kEmpty so that the next Refresh tries again.
        if (*count < 0) {
            *count = m_loadedSet->GetNumFilteredItems();
            if (*count < 0) *count = MenuOptionValueSet::kEmpty;  // counted again next time
        }
    } else if (item > 0 && item < kCriteria) {
        // The item number picks the element: item 2, for instance, counts by genre. Entry 0 of the
        // table is never used, as item 0 took the branch above.
        m_loadedSet->GetNumItemsFromVirtualFilter(count, kVirtualElements[item], "");
    }
}
