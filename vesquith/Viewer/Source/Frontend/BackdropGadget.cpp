// Backdrop fades around a change of the settled comic.
#include "Frontend/BackdropGadget.h"

#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

// Runs each change of comic as a chain of callbacks. Update sees that the plug's value differs
// from the shown row and starts the fade down, ChangeComic follows at its end and starts the fade
// up, and FadeInComplete clears m_fading. A change during a fade waits for the first Update after
// it.
bool BackdropGadget::PostParse() {
    m_renderer = Renderers().Empty() ? nullptr : Renderers()[0];
    if (DataPlugHelper* helper = FindDataPlug(HashedString("bglastactivecomic")))
        m_lastActivePlug = helper->GetPlug<int>();
    return true;
}

void BackdropGadget::FadeDown() {
    if (m_renderer)
        m_renderer->TriggerAnimation(const_cast<char*>("fadedown"), &m_onFadedDown, nullptr);
}

void BackdropGadget::FadeUp() {
    if (m_renderer)
        m_renderer->TriggerAnimation(const_cast<char*>("fadeup"), &m_onFadedUp, nullptr);
}

void BackdropGadget::ChangeComic() {
    // Read here and not when the fade began, so a selection that moved on meanwhile is shown
    // directly.
    m_shownRow = m_lastActivePlug ? m_lastActivePlug->GetValue() : m_shownRow;
    if (auto* backdrop = dynamic_cast<IBackdropRenderer*>(m_renderer))
        backdrop->SetShownRow(m_shownRow);
    FadeUp();
}

bool BackdropGadget::Update() {
    if (m_lastActivePlug && !m_fading && m_lastActivePlug->GetValue() != m_shownRow) {
        m_fading = true;
        FadeDown();
    }
    return true;
}

bool BackdropGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kActionSecondary || event == kActionTertiary)
        if (auto* backdrop = dynamic_cast<IBackdropRenderer*>(m_renderer))
            backdrop->SetHomeScreen(event == kActionSecondary);
    return GadgetBase::HandoffEvent(source, event);
}
