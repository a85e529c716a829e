// The comic carousel's rows, input, events, delete dialog and database updates.
#include "Frontend/MediaItemCarouselGadget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "Frontend/BreadcrumbStack.h"
#include "Frontend/LocaleFormat.h"
#include "Frontend/PlugText.h"

using namespace UiSystem;

namespace {

// Drives a carousel over the filtered items of a loaded set. The selector plug holds the chosen
// row and the scroll value is that row minus m_focusSlot, so code that jumps to a row writes both.
// HandleAction sends input to Primary, TagJump or the base carousel; opening a series pushes a
// filter and going back pops it, with m_inSeries and m_seriesRow remembering the place. Database
// events reset the carousel or restore its row. Parse reads the gadget ids that ShowWhetherEmpty
// looks up later, and PostParse makes the context the delete dialog needs.
constexpr MetadataInfo::Element kSeriesElement = MetadataInfo::kElementSeries;
constexpr unsigned kHeadingSize = 256;
// Longest "delete_num_items" text taken: a comic's own locale may supply it.
constexpr size_t kMaxCountFormat = 25;

}  // namespace

// Packs the bytes of the first UTF-8 character into an integer, first byte lowest: "A" gives 0x41
// and the bytes C3 A9 give 0xA9C3. Null or empty text gives 0, which GetTargetTag takes as no tag.
unsigned MediaItemCarouselGadget::ExtractTag(const char* text) {
    if (!text || !text[0]) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    unsigned tag = 0;
    // The test of text[i] stops a character cut short at the terminator, so nothing past the end
    // is read.
    for (int i = 0; i < length && text[i]; ++i)
        tag |= static_cast<unsigned>(static_cast<unsigned char>(text[i])) << (8 * i);
    return tag;
}

MediaItemCarouselGadget::~MediaItemCarouselGadget() {
    if (m_deleteContext)
        if (UiManager* ui = Ui()) ui->DropContext(m_deleteContext);
}

void MediaItemCarouselGadget::SetDatasource(MediaLoadedSet* set) {
    m_loadedSet = set;
    if (set) set->AttachObserver(this);
}

// Negative counts, such as the -2 of a running database task, read as 0 rows here;
// ShowWhetherEmpty asks the set itself to tell that state from an empty list.
int MediaItemCarouselGadget::GetRowCount() const {
    return m_loadedSet ? std::max(m_loadedSet->GetNumFilteredItems(), 0) : 0;
}

bool MediaItemCarouselGadget::Parse(UiAttributeParser* parser) {
    auto readId = [parser](const char* name, char* out, size_t size) {
        // A missing attribute leaves the id as it was, and the lookup by that id is skipped while
        // it is empty.
        if (!parser->FindAttribute(name) || !parser->GetAttributeValue()) return;
        std::snprintf(out, size, "%s", parser->GetAttributeValue());
    };
    readId("whenempty", m_whenEmptyId, sizeof m_whenEmptyId);
    readId("whenfilled", m_whenFilledId, sizeof m_whenFilledId);
    return CarouselBaseGadget::Parse(parser);
}

void MediaItemCarouselGadget::ShowWhetherEmpty() {
    UiManager* ui = Ui();
    if (!ui) return;
    // The gadgets are looked up on use and kept; one that is not found yet is tried again at the
    // next call.
    if (!m_whenEmpty && m_whenEmptyId[0]) m_whenEmpty = ui->FindGadget(m_whenEmptyId);
    if (!m_whenFilled && m_whenFilledId[0]) m_whenFilled = ui->FindGadget(m_whenFilledId);
    // While a database task runs the count is not known: what is shown stays.
    if (m_loadedSet && m_loadedSet->GetNumFilteredItems() == -2) return;
    const int empty = GetRowCount() == 0 ? 1 : 0;
    // The note says why the list is empty: no comics yet, or a comics folder not to be read.
    const bool unreadable = empty && m_loadedSet && m_loadedSet->IsMediaFolderUnreadable();
    if (unreadable != m_shownUnreadable) {
        m_shownUnreadable = unreadable;
        PlugText::WriteSocket("txtEmptyLibrary",
                              unreadable ? "library_unreadable" : "library_empty");
    }
    // The show and hide events go out only when the state changes, as Update calls this on each
    // pass while focused.
    if (empty == m_shownEmpty) return;
    m_shownEmpty = empty;
    if (m_whenEmpty) m_whenEmpty->HandoffEvent(this, empty ? kShow : kHide);
    if (m_whenFilled) m_whenFilled->HandoffEvent(this, empty ? kHide : kShow);
}

bool MediaItemCarouselGadget::PostParse() {
    DataPlugHelper* heading = FindDataPlug(HashedString("text_dialogArchiveDelete_hdg"));
    DataPlugHelper* body = FindDataPlug(HashedString("text_dialogArchiveDelete_body"));
    m_deleteHeadingPlug = heading ? heading->GetPlug<String>() : nullptr;
    m_deleteBodyPlug = body ? body->GetPlug<String>() : nullptr;
    UiManager* ui = Ui();
    // The context is made only when both text plugs and the UI manager are there; HandoffEvent
    // opens no dialog without it.
    if (m_deleteHeadingPlug && m_deleteBodyPlug && ui) {
        m_uiManager = ui;
        m_deleteContext = ui->CreateContext("dialogArchiveDelete", nullptr);
        if (m_deleteContext) {
            m_deleteListener.Init(ui, m_deleteContext);
            m_deleteListener.SetOwner(this);
        }
    }
    return CarouselBaseGadget::PostParse();
}

void MediaItemCarouselGadget::SetAndCommit(DataPlug<int>* plug, int value) {
    if (!plug) return;
    plug->SetValue(value);
    plug->Commit();
}

void MediaItemCarouselGadget::Reset() {
    CancelRequestFilter();
    const int rows = GetRowCount();
    // On the top level of series mode the carousel returns to the row whose series was opened; in
    // every other case it starts at row 0.
    int start = m_seriesMode && !m_inSeries ? m_seriesRow : 0;
    if (start == 0) {
        SetPlug(m_selectorPlug, -1);
        SetPlug(m_lastActivePlug, -1);
    }
    // A saved row past the end moves to the last one: row 7 of a list now 5 long becomes 4. An
    // empty list passes -1 on.
    if (start >= rows) start = rows - 1;
    StartAt(start, rows);
}

// Forgets the series state, so the next Reset starts at row 0 and not at a saved series row.
void MediaItemCarouselGadget::BeforeRecentlyAddedFilter() {
    m_seriesMode = false;
    m_inSeries = false;
    m_seriesRow = 0;
}

unsigned MediaItemCarouselGadget::GetCurrTag(unsigned row) const {
    const MetadataInfo* metadata = nullptr;
    if (!m_loadedSet || m_loadedSet->GetItem(static_cast<int>(row), &metadata) != 2 || !metadata)
        return 0;
    // Jumps go by the element the set is grouped on when the filter type is 2, otherwise by
    // series.
    const MetadataInfo::Element element =
        m_loadedSet->GetFilterType() == 2 ? m_loadedSet->GetFilterKeyElement() : kSeriesElement;
    char text[128];
    String localised(text, sizeof text);
    // An item without a text for the element gets the tag of a space, 0x20, which stays distinct
    // from the 0 of a row that cannot be read.
    if (!metadata->GetElementLocalised(element, localised, 0, nullptr)) std::strcpy(text, " ");
    return ExtractTag(text);
}

// A tag left by an earlier jump takes precedence; only when it is 0 does the selected row supply
// one.
unsigned MediaItemCarouselGadget::GetTargetTag() const {
    if (m_targetTag) return m_targetTag;
    const int selection = GetSelection();
    return selection >= 0 ? GetCurrTag(static_cast<unsigned>(selection)) : 0;
}

void MediaItemCarouselGadget::HandleMediaDeletion() {
    int selection = GetSelection();
    if (GetRowCount() >= 1 && m_loadedSet && selection >= 0)
        m_loadedSet->DeleteMedia(static_cast<unsigned>(selection));
    // The count is read again after the delete: selection 4 becomes 3 when 4 rows are left, and
    // with no rows the plug and scroll stay untouched.
    selection = std::min(selection, GetRowCount() - 1);
    if (selection < 0) return;
    SetAndCommit(m_selectorPlug, selection);
    // Puts the selected row into the focus slot: selection 3 with focus slot 2 needs scroll value
    // 1.
    m_scroll.ForceCurrentFocusValue(static_cast<float>(selection - m_focusSlot));
}

void MediaItemCarouselGadget::OnDatabaseStatusUpdate(Event event, void* argument) {
    if (event == kEventRefreshed && argument) {
        Reset();
    } else if (event == kEventCardEjected) {
        // The row is kept over the card's absence and written back at kEventChangeDone; -1 means
        // that nothing waits to be restored.
        m_restoreRow = m_selectorPlug ? GetSelection() : 0;
    } else if (event == kEventChangeDone && m_restoreRow >= 0) {
        SetAndCommit(m_selectorPlug, m_restoreRow);
        m_scroll.ForceCurrentFocusValue(static_cast<float>(m_restoreRow - m_focusSlot));
        m_restoreRow = -1;
    }
}

bool MediaItemCarouselGadget::Update() {
    if (IsFocused()) ShowWhetherEmpty();
    const float dt = FrontendManager::FrameSeconds();
    UpdateRequestFilter(dt);
    if (m_lastActivePlug && m_scroll.GetVelocity() <= 1.0f / 60.0f) {
        // The fraction is dropped, not rounded: scroll 3.9 with focus slot 2 gives row 5.
        const int settled = m_focusSlot + static_cast<int>(std::trunc(m_scroll.GetValue()));
        if (m_lastActivePlug->GetValue() != settled) SetAndCommit(m_lastActivePlug, settled);
    }
    UpdateCarousel(dt);
    return true;
}

CarouselBaseGadget::ActionOutcome MediaItemCarouselGadget::Primary(int, float px, float py) {
    ActionOutcome out;
    out.consume = true;
    const int slot = GetRendererFromPoint(px, py);
    // A point on no cover is consumed but not reported as handled.
    if (slot < 0) return out;
    const float target = SlotTarget(slot);
    // A cover more than half a row away is only brought into place: from scroll 3.0, target 5.0
    // glides, while target 3.4 goes on to the opening code below.
    if (std::fabs(target - m_scroll.GetValue()) > 0.5f) {
        GlideTo(target);
        SetAndCommit(m_lastActivePlug, GetSelection() + slot - m_focusSlot);
        return out;
    }
    // The selection moves on before the item is read below, so that GetItem is asked for the row
    // being scrolled to.
    if (target > m_scroll.GetValue()) {
        const int selection = GetSelection() + 1;
        SetPlug(m_selectorPlug, selection);
        m_scroll.ForceCurrentFocusValue(static_cast<float>(selection - m_focusSlot));
    }
    const MetadataInfo* metadata = nullptr;
    if (!m_loadedSet || m_loadedSet->GetItem(GetSelection(), &metadata) != 2) return out;
    out.handled = true;
    if (!metadata || !metadata->HasFormatVersion()) {
        if (m_viewer) m_viewer->ShowDialog(0, nullptr, nullptr);
    } else if (!m_seriesMode || m_inSeries) {
        // Clearing m_hasFocus makes the next kPostFocus run the full entry branch of HandoffEvent
        // again.
        if (IsFocused()) HandoffEvent(this, kActionPrimary);
        m_hasFocus = false;
        FrontendManager::PlaySound("Accept");
    } else if (IsFocused()) {
        // The flag and row are stored before the filter changes, so a Reset from here on starts
        // the series at row 0 and the way back still knows the row.
        m_inSeries = true;
        m_seriesRow = GetSelection();
        char row[16];
        std::snprintf(row, sizeof row, "%d", m_seriesRow);
        m_loadedSet->PushFilter(kSeriesElement, row, false);
        RefreshDisplay();
        FrontendManager::PlaySound("Accept");
    }
    return out;
}

CarouselBaseGadget::ActionOutcome MediaItemCarouselGadget::TagJump(bool next, int rows) {
    ActionOutcome out;
    out.handled = true;
    m_fastPulse = true;
    const int selection = GetSelection();
    // At either end the selection stays where it is; only the direction and the target tag change.
    if (!next && selection == 0) {
        m_direction = 7;
        m_targetTag = GetCurrTag(static_cast<unsigned>(rows - 1));
    } else if (next && selection == rows - 1) {
        m_direction = 5;
        m_targetTag = 0;
    } else if (m_loadedSet && selection >= 0) {
        // The first jump starts from the selected row's tag, later ones from the tag the previous
        // jump returned.
        if (m_targetTag == 0) m_targetTag = GetCurrTag(static_cast<unsigned>(selection));
        // The set moves this variable to the row it found and returns that row's tag; both plugs
        // and the scroll then follow it.
        unsigned row = static_cast<unsigned>(selection);
        m_targetTag = next ? m_loadedSet->JumpToNextTag(row, m_targetTag)
                           : m_loadedSet->JumpToPrevTag(row, m_targetTag);
        SetAndCommit(m_selectorPlug, static_cast<int>(row));
        SetAndCommit(m_lastActivePlug, static_cast<int>(row));
        m_scroll.ForceCurrentFocusValue(static_cast<float>(static_cast<int>(row) - m_focusSlot));
        m_direction = next ? 3 : 4;
    }
    return out;
}

CarouselBaseGadget::ActionOutcome MediaItemCarouselGadget::HandleAction(const InputAction& action,
                                                                        int rows, float px,
                                                                        float py) {
    ActionOutcome out;
    // These cases need at least two rows; with one row, action 0 falls through to the base
    // carousel.
    if (rows > 1) {
        switch (action.action) {
            case 0:
                return Primary(rows, px, py);
            case 18:
                return TagJump(false, rows);
            case 19:
                return TagJump(true, rows);
            case 20:
                FwBasePrintf("[MediaItemCarouselGadget] Slide Horz %f\n", action.value);
                // A positive value moves the scroll back: when m_viewW equals kViewportWidth, a
                // value of 0.1 takes off 1.05 rows.
                m_scroll.ForceCurrentFocusValue(m_scroll.GetValue() -
                                                10.5f * m_viewW * action.value / kViewportWidth);
                m_fastScroll = false;
                out.slid = out.handled = out.consume = true;
                return out;
            case 21:
                // Velocity is kept only when m_slidLastBatch is set, which lets a slide run on.
                if (!m_slidLastBatch) m_scroll.SetVelocity(0.0f);
                return out;
            default:
                break;
        }
    }
    // With no comic there are no details to open and nothing to delete.
    if (rows == 0 && (action.action == 0 || action.action == 1)) {
        FrontendManager::PlaySound("Error");
        out.consume = true;
        return out;
    }
    if (action.action != 7) return CarouselBaseGadget::HandleAction(action, rows, px, py);
    FrontendManager::PlaySound("Back");
    GlideToCoverUnder(px, py);
    UiManager* ui = Ui();
    GadgetBase* tapBack = ui ? ui->FindGadget("tapback_carousel") : nullptr;
    // The focus may sit on the tap-back gadget instead of the carousel, and going back works from
    // both.
    const bool focused = IsFocused() || (tapBack && tapBack->IsFocused());
    if (!m_inSeries) {
        if (focused) HandoffEvent(this, kActionCancel);
        m_hasFocus = false;
    } else {
        // Cleared before the filter is popped, so a Reset that follows finds series mode on its
        // top level and returns to m_seriesRow.
        m_inSeries = false;
        if (FrontendManager* manager = FrontendManager::ms_pSingleton)
            manager->GetBreadcrumbStack().Pop();
        RefreshDisplay();
        if (focused && m_loadedSet) m_loadedSet->PopFilter(false);
    }
    out.handled = out.consume = true;
    return out;
}

// Uses m_loadedSet and m_deleteContext without testing them; HandoffEvent checks both before
// calling.
void MediaItemCarouselGadget::ShowDeleteDialog() {
    const MetadataInfo* metadata = nullptr;
    if (m_loadedSet->GetItem(GetSelection(), &metadata) != 2 || !metadata) return;
    char heading[kHeadingSize], body[kBodySize] = " ";
    String text(body, sizeof body);
    // With filter type 2 a row stands for a group, so the body names the key element and may add
    // an item count; otherwise it names the single item.
    if (m_loadedSet->GetFilterType() == 2) {
        PlugText::Lookup("delete_series", heading, sizeof heading);
        if (!metadata->GetElementLocalised(m_loadedSet->GetFilterKeyElement(), text, 0, nullptr))
            std::strcpy(body, " ");
        const int count = m_loadedSet->GetFilterItemCount(static_cast<unsigned>(GetSelection()));
        char format[128], number[16], line[128];
        // Only a group of two or more gets the count line: "%d items" with count 3 adds "3 items"
        // below the name. The length limit keeps the filled text well inside line.
        if (count > 1 && PlugText::Lookup("delete_num_items", format, sizeof format) &&
            std::strlen(format) < kMaxCountFormat) {
            std::snprintf(number, sizeof number, "%d", count);
            FormatLocaleText(line, sizeof line, format, "%d", number);
            const size_t used = std::strlen(body);
            std::snprintf(body + used, sizeof body - used, "\n%s", line);
        }
    } else {
        PlugText::Lookup("delete_item", heading, sizeof heading);
        metadata->MakeDisplayName(text);
    }
    PlugText::Write(m_deleteHeadingPlug, heading);
    PlugText::Write(m_deleteBodyPlug, body);
    FrontendManager::PlaySound("Popup");
    // Both texts are written before the switch, so the dialog opens with the names of the current
    // selection.
    if (UiManager* ui = Ui()) ui->SwitchContext(m_deleteContext);
}

bool MediaItemCarouselGadget::HandoffEvent(IGadget* source, EventType event) {
    // A repeated kPostFocus without a kBlur between skips this work and goes straight to the base
    // class.
    if (event == kPostFocus && !m_hasFocus) {
        m_hasFocus = true;
        m_fastPulse = m_fastScroll = false;
        if (m_loadedSet) m_loadedSet->RefreshIfWasCancelled();
        RefreshDisplay();
        // -1 equals neither 0 nor 1, so ShowWhetherEmpty sends its show and hide events again once
        // the count is known.
        m_shownEmpty = -1;
        ShowWhetherEmpty();
    } else if (event == kBlur) {
        m_hasFocus = false;
    } else if (event == kActionSecondary && m_deleteContext && m_loadedSet &&
               m_loadedSet->GetNumFilteredItems() >= 1) {
        ShowDeleteDialog();
    }
    return GadgetBase::HandoffEvent(source, event);
}
