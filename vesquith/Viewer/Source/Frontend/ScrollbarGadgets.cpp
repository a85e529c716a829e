// Scroll bar stepping and slides, jump bar binding, the comic page bar's page sequence and the
// scrolling-text monitor.
#include "Frontend/ScrollbarGadgets.h"

#include "Fonts/FontManager.h"
#include "UiSystem/source/Renderer.h"

using namespace UiSystem;

namespace {

// Keeps the numbers behind the scroll, jump, page and text bars in int plugs that PostParse binds
// by position. Navigation input becomes a step; where a renderer can slide, the current item is
// written when the slide ends, otherwise at once. The page bar reuses the slide but writes the new
// page first, then waits. PostParse has to run before the other calls have any effect on the
// plugs, and null plugs are skipped.
void* Name(const char* text) {
    return const_cast<char*>(text);
}

// The last wrapped print's statistics into a visible-count and a total-count plug.
void FollowLastPrint(DataPlug<int>* visible, DataPlug<int>* total) {
    // An unchanged count is neither set nor committed again.
    if (visible && visible->GetValue() != FontManager::ms_numWrappedLinesLastPrinted)
        WriteIntPlug(visible, FontManager::ms_numWrappedLinesLastPrinted);
    if (total && total->GetValue() != FontManager::ms_numTotalWrappedLinesInLastPrint)
        WriteIntPlug(total, FontManager::ms_numTotalWrappedLinesInLastPrint);
}

}  // namespace

void WriteIntPlug(DataPlug<int>* plug, int value) {
    if (!plug) return;
    plug->SetValue(value);
    plug->Commit();
}

DataPlug<int>* IntPlugAt(const GadgetBase& gadget, unsigned position) {
    const auto& plugs = gadget.DataPlugs();
    return position < plugs.Size() ? plugs[position]->GetPlug<int>() : nullptr;
}

bool ScrollbarGadget::PostParse() {
    m_itemCountPlug = IntPlugAt(*this, 0);
    m_visibleCountPlug = IntPlugAt(*this, 1);
    m_currentItemPlug = IntPlugAt(*this, 2);
    // IsBound tests this pointer. Here it repeats the current item, since that sits in the last
    // position; the jump bar points it at its selector instead.
    m_thirdPlug = m_currentItemPlug;
    return true;
}

void ScrollbarGadget::HandleInput(InputActions& actions) {
    // The index stays put after an erase because the next action has moved into its place. Erased
    // actions do not reach the base class below.
    for (unsigned i = 0; i < actions.Size();) {
        const Action code = actions[i]->action;
        bool handled = false;
        if (code == kActionCodeNavigateUp) handled = HandoffEvent(this, kActionNavigateUp);
        if (code == kActionCodeNavigateDown) handled = HandoffEvent(this, kActionNavigateDown);
        if (handled)
            actions.Erase(i);
        else
            ++i;
    }
    GadgetBase::HandleInput(actions);
}

bool ScrollbarGadget::IsSliding() const {
    for (unsigned i = 0; i < Renderers().Size(); ++i)
        if (Renderers()[i]->IsAnimating(Name("advance")) ||
            Renderers()[i]->IsAnimating(Name("retreat")))
            return true;
    return false;
}

int ScrollbarGadget::GetCurrentItem() const {
    // SlideTo stores the item being left in m_shownItem, so the bar does not jump ahead of its
    // slide.
    return IsSliding() ? m_shownItem : Current();
}

bool ScrollbarGadget::HandoffEvent(IGadget* source, EventType event) {
    const bool up = event == kActionNavigateUp, down = event == kActionNavigateDown;
    if (!IsBound()) return GadgetBase::HandoffEvent(source, event);
    // Each focus starts at the first item; the event then still goes on to the base class.
    if (event == kFocus) SetCurrent(0);
    if (!up && !down) return GadgetBase::HandoffEvent(source, event);
    // A step during a slide is refused as not handled, so HandleInput leaves the action in the
    // list.
    if (IsSliding()) return false;
    const int current = Current();
    // The last step down is the one that brings the final item into view. With 10 items and 4
    // visible, item 5 may step (5 + 4 < 10) but item 6 may not (6 + 4 = 10).
    if (up && current > 0)
        SlideTo(current - 1);
    else if (down && current + GetVisibleItems() < GetMaxItems())
        SlideTo(current + 1);
    // Also true at either end, where nothing moved, so the action is still used up.
    return true;
}

bool ScrollbarGadget::SlideTo(int target) {
    const int current = Current();
    m_shownItem = current;
    m_targetItem = target;
    // From item 5, target 6 plays "advance" and target 4 plays "retreat".
    return TriggerSlideAnim(target > current);
}

bool ScrollbarGadget::TriggerSlideAnim(bool forward) {
    const char* name = forward ? "advance" : "retreat";
    bool started = false;
    // The renderer interface does not report a trigger's result: a renderer that now plays the
    // slide has it.
    for (unsigned i = 0; i < Renderers().Size(); ++i) {
        IGadgetRenderer* renderer = Renderers()[i];
        renderer->TriggerAnimation(Name(name), &m_slideDone, Name("AnimSlide"));
        started = renderer->IsAnimating(Name(name)) || started;
    }
    // With no renderer sliding, no callback will come to write the target, so it is written here.
    if (!started) SetCurrent(m_targetItem);
    return started;
}

void ScrollbarGadget::PostSlideForwardBack() {
    // The renderers share one callback. While another of them is still sliding the step waits, and
    // a later call writes it.
    if (IsSliding()) return;
    SetCurrent(m_targetItem);
    m_shownItem = m_targetItem;
}

void ScrollbarGadget::Refresh() const {
    FollowLastPrint(m_visibleCountPlug, m_itemCountPlug);
}

bool JumpbarGadget::PostParse() {
    // The order differs from the scroll bar: the current item is second and the selector third.
    // There is no visible count, so GetVisibleItems gives 0.
    m_itemCountPlug = IntPlugAt(*this, 0);
    m_currentItemPlug = IntPlugAt(*this, 1);
    m_selectorPlug = IntPlugAt(*this, 2);
    m_thirdPlug = m_selectorPlug;
    return true;
}

bool JumpbarGadget::HandoffEvent(IGadget* source, EventType event) {
    // Leaving the bar without a choice puts the current item back on the selector, before the base
    // class sees the blur.
    if (event == kBlur && IsBound()) SetCurrent(GetSelectorIdx());
    return GadgetBase::HandoffEvent(source, event);
}

void ComicPageJumpbarGadget::Initialize(unsigned pageCount, bool reversed) {
    WriteIntPlug(m_itemCountPlug, static_cast<int>(pageCount));
    SetCurrent(0);
    WriteIntPlug(m_selectorPlug, 0);
    m_reversed = reversed;
}

void ComicPageJumpbarGadget::Wait() {
    // The selector catches up with the current page even when the bar is hidden and no wait is
    // triggered.
    UpdateCurrPage();
    if (IsVisible() && !Renderers().Empty())
        Renderers()[0]->TriggerAnimation(Name("wait"), nullptr, Name("AnimWait"));
}

void ComicPageJumpbarGadget::CancelAnimations() {
    if (!Renderers().Empty())
        for (const char* name : {"retreat", "advance", "wait", "fadeout"})
            Renderers()[0]->CancelAnimation(Name(name));
}

void ComicPageJumpbarGadget::Dismiss() {
    // Running slides, waits and fades are cancelled before the hide, so none of them plays on
    // under it.
    CancelAnimations();
    HandoffEvent(this, kHide);
}

void ComicPageJumpbarGadget::SetNextPage(unsigned newPage, unsigned oldPage, bool animate) {
    if (newPage == oldPage || !IsBound()) return;
    CancelAnimations();
    // The page is written before the slide, unlike in SlideTo. Going from 3 to 4, the current item
    // is 4 at once and "advance" plays, while the selector keeps its value until UpdateCurrPage
    // runs. The target is set to the same page, so the write at the slide's end changes nothing.
    SetPage(newPage);
    m_targetItem = static_cast<int>(newPage);
    if (!animate) {
        Wait();
        return;
    }
    HandoffEvent(this, kShow);
    // Without a slide the bar goes straight to its wait.
    if (!TriggerSlideAnim(oldPage < newPage)) Wait();
}

bool ScrollTextMonitorGadget::PostParse() {
    m_lineCountPlug = IntPlugAt(*this, 0);
    m_visibleLinesPlug = IntPlugAt(*this, 1);
    m_currentLinePlug = IntPlugAt(*this, 2);
    return true;
}

bool ScrollTextMonitorGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kFocus) WriteIntPlug(m_currentLinePlug, 0);
    return GadgetBase::HandoffEvent(source, event);
}

void ScrollTextMonitorGadget::HandleInput(InputActions& actions) {
    // With a plug missing, navigation is left to the base class.
    if (m_lineCountPlug && m_visibleLinesPlug && m_currentLinePlug) {
        for (unsigned i = 0; i < actions.Size();) {
            const Action code = actions[i]->action;
            const int current = m_currentLinePlug->GetValue();
            if (code == kActionCodeNavigateUp) {
                if (current > 0) WriteIntPlug(m_currentLinePlug, current - 1);
            } else if (code == kActionCodeNavigateDown) {
                if (current + m_visibleLinesPlug->GetValue() < m_lineCountPlug->GetValue())
                    WriteIntPlug(m_currentLinePlug, current + 1);
            } else {
                ++i;
                continue;
            }
            actions.Erase(i);
        }
    }
    GadgetBase::HandleInput(actions);
}

void ScrollTextMonitorGadget::Refresh() const {
    // The statistics are static and belong to whichever wrapped print ran last, so this has to
    // follow the print of the monitored text.
    FollowLastPrint(m_visibleLinesPlug, m_lineCountPlug);
}
