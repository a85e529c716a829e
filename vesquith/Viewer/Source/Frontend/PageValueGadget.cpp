// The page chooser's stepping, saved position and page text.
#include "Frontend/PageValueGadget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace UiSystem;

// Steps the open comic through its positions and shows the resulting page text in a data plug.
// Taking focus records where the reader stands; up and down then move the reader at once, and
// action 7 puts it back at the recorded place. The reader is fetched through the manager by each
// operation that needs it and can be null, so its uses are guarded. Stepping wraps within the
// bounds from Parse or SetBounds, and no text appears until PostParse has found the plug.
FrontendReader* PageValueGadget::OpenReader() {
    FrontendManager* manager = FrontendManager::ms_pSingleton;
    return manager ? manager->GetReader() : nullptr;
}

bool PageValueGadget::Parse(UiAttributeParser* parser) {
    const bool parsed = MultistateValueGadget::Parse(parser);
    m_minimum = GetMin();
    m_maximum = GetMax();
    m_value = m_minimum;
    return parsed;
}

bool PageValueGadget::PostParse() {
    if (DataPlugHelper* helper = FindDataPlug(HashedString("gotoPageValue")))
        m_valuePlug = helper->GetPlug<String>();
    return true;
}

void PageValueGadget::SetBounds(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    // The maximum is applied last, so it wins when the range is empty: bounds 0 and -1 leave the
    // value at -1.
    m_value = std::min(std::max(minimum, m_value), maximum);
    UpdatePlug();
}

bool PageValueGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kFocus) {
        m_hasSavedPosition = false;
        m_savedPosition = FrontendReader::Position();
        if (FrontendReader* reader = OpenReader()) {
            m_hasSavedPosition = reader->GetCurrentPosition(m_savedPosition);
            m_value = static_cast<int>(m_savedPosition.index);
        }
        UpdatePlug();
    }
    return GadgetBase::HandoffEvent(source, event);
}

void PageValueGadget::HandleInput(InputActions& actions) {
    FrontendReader* reader = OpenReader();
    for (unsigned i = 0; i < actions.Size(); ++i) {
        const Action code = actions[i]->action;
        // A comic without positions gives an empty range: nothing to step through.
        const bool stepping = m_maximum >= m_minimum;
        if (code == kActionCodeNavigateUp && stepping) {
            // Wraps at the end: with bounds 0 to 4, up from 4 gives 0, and down from 0 gives 4.
            m_value = m_value >= m_maximum ? m_minimum : m_value + 1;
            if (reader) reader->GotoPositionIndex(static_cast<unsigned>(m_value));
            UpdatePlug();
        } else if (code == kActionCodeNavigateDown && stepping) {
            m_value = m_value <= m_minimum ? m_maximum : m_value - 1;
            if (reader) reader->GotoPositionIndex(static_cast<unsigned>(m_value));
            UpdatePlug();
        } else if (code == 0) {
            // Moves the saved position to the current one, so a later action 7 no longer undoes
            // the steps made before this.
            if (reader) reader->GetCurrentPosition(m_savedPosition);
        } else if (code == 7) {
            if (reader && m_hasSavedPosition) reader->SetCurrentPosition(m_savedPosition);
        }
    }
    GadgetBase::HandleInput(actions);
}

void PageValueGadget::UpdatePlug() const {
    FrontendReader* reader = OpenReader();
    if (!m_valuePlug || !reader) return;
    char text[kTextSize] = {};
    bool isCover = false;
    unsigned first = 0, count = 0;
    reader->GetCurrentPositionPageInfo(isCover, first, count);
    if (isCover) {
        FrontendManager::ms_pSingleton->LookupText("goto_page_cover", text, sizeof text);
        const int cover = reader->CountCurrentCoverIndex();
        // The cover index counts from 0, so index 1 shows as 2. The number is left out when there
        // is a single cover, and the limit keeps it to five digits.
        if (reader->GetNumCovers() > 1 && cover >= 0 && cover <= 99998) {
            const size_t used = std::strlen(text);
            std::snprintf(text + used, sizeof text - used, " %d", cover + 1);
        }
    } else if (count < 2) {
        std::snprintf(text, sizeof text, "%u", first);
    } else {
        // With first 4 and count 2, last is 5: navigation mode 0 shows "4 - 5", other modes "5 -
        // 4".
        const unsigned last = first + count - 1;
        const bool forward = reader->GetNavigationMode() == 0;
        std::snprintf(text, sizeof text, "%u - %u", forward ? first : last, forward ? last : first);
    }
    m_valuePlug->SetValue(String(text, sizeof text));
    m_valuePlug->Commit();
}
