// The numbers behind the reader's bars: the scroll bar with its slides, the jump bars, the page
// bar over the comic and the scrolling-text monitor, each over plugs taken by position.
#pragma once

#include "Frontend/Functor.h"
#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

// Writes and commits an int plug; nothing for a missing one.
void WriteIntPlug(UiSystem::DataPlug<int>* plug, int value);
// The int plug of the gadget's plug child at `position`; null when there is none.
UiSystem::DataPlug<int>* IntPlugAt(const UiSystem::GadgetBase& gadget, unsigned position);

class ScrollbarGadget : public UiSystem::GadgetBase, public virtual IScrollbarView {
public:
    ScrollbarGadget() : m_slideDone(this, &ScrollbarGadget::PostSlideForwardBack) {}
    bool PostParse() override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;

    int GetMaxItems() const override { return m_itemCountPlug ? m_itemCountPlug->GetValue() : 0; }
    int GetVisibleItems() const override {
        return m_visibleCountPlug ? m_visibleCountPlug->GetValue() : 0;
    }
    int GetCurrentItem() const override;
    // Follows the last wrapped print: its shown lines and its total lines.
    void Refresh() const override;
    bool TriggerSlideAnim(bool forward);
    // Slides from the current item to `target` (forward when it lies after it): the bar shows
    // the current item until the slide ends. False when no renderer slides (it steps at once).
    bool SlideTo(int target);
    void PostSlideForwardBack();
    bool IsSliding() const;
    // Three plugs bound; a bar with fewer stays inert.
    bool IsBound() const { return m_itemCountPlug && m_currentItemPlug && m_thirdPlug; }
    int GetTargetItem() const { return m_targetItem; }
    void SetTargetItem(int item) { m_targetItem = item; }

protected:
    void SetCurrent(int value) { WriteIntPlug(m_currentItemPlug, value); }
    int Current() const { return m_currentItemPlug ? m_currentItemPlug->GetValue() : 0; }

    UiSystem::DataPlug<int>* m_itemCountPlug = nullptr;
    UiSystem::DataPlug<int>* m_visibleCountPlug = nullptr;
    UiSystem::DataPlug<int>* m_currentItemPlug = nullptr;
    UiSystem::DataPlug<int>* m_thirdPlug = nullptr;
    Functor<ScrollbarGadget> m_slideDone;
    int m_targetItem = -1;
    int m_shownItem = -1;
};

class JumpbarGadget : public ScrollbarGadget, public virtual IJumpbarView {
public:
    bool PostParse() override;
    void HandleInput(UiSystem::InputActions& actions) override { GadgetBase::HandleInput(actions); }
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    int GetSelectorIdx() const override { return m_selectorPlug ? m_selectorPlug->GetValue() : 0; }

protected:
    UiSystem::DataPlug<int>* m_selectorPlug = nullptr;
};

class ComicPageJumpbarGadget : public JumpbarGadget, public IPageJumpbarView {
public:
    void Initialize(unsigned pageCount, bool reversed);
    void SetNextPage(unsigned newPage, unsigned oldPage, bool animate);
    // Takes the bar away at once, wherever it was in its slide, wait and fade.
    void Dismiss();
    void SetPage(unsigned page) { SetCurrent(static_cast<int>(page)); }
    void UpdateCurrPage() override { WriteIntPlug(m_selectorPlug, Current()); }
    bool IsReversed() const override { return m_reversed; }

private:
    void Wait();
    void CancelAnimations();
    bool m_reversed = false;
};

class ScrollTextMonitorGadget : public UiSystem::GadgetBase, public ITextScrollView {
public:
    bool PostParse() override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void Refresh() const override;
    int GetCurrentLine() const { return m_currentLinePlug ? m_currentLinePlug->GetValue() : 0; }

private:
    UiSystem::DataPlug<int>* m_lineCountPlug = nullptr;
    UiSystem::DataPlug<int>* m_visibleLinesPlug = nullptr;
    UiSystem::DataPlug<int>* m_currentLinePlug = nullptr;
};

using ScrollbarGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ScrollbarGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
using JumpbarGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<JumpbarGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
using ComicPageJumpbarGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ComicPageJumpbarGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
using ScrollTextMonitorGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<ScrollTextMonitorGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::ISelectableAbility>;
