// The horizontal cover carousel: an eased scroll value, the per-frame cover layout, pad, tap
// and slide input, the published selection and a delayed filter request.
#pragma once

#include "Frontend/CarouselRenderers.h"
#include "Frontend/WidgetAutoRangedValue.h"
#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"

class FrontendViewer;

class CarouselBaseGadget : public UiSystem::GadgetBase, public ICarouselTagView {
public:
    static constexpr float kIdleExpand = 0.75f;
    static constexpr int kNoElement = -2;
    static constexpr float kViewportWidth = 480.0f;
    static constexpr float kViewportHeight = 272.0f;
    // A navigation action of this value is a held button's key repeat: it pushes four times
    // harder than a first press.
    static constexpr float kRepeatPulseValue = 1.0f;

    struct Slot {
        ICarouselCover* cover = nullptr;
        UiSystem::IGadgetRenderer* renderer = nullptr;
        float width = 0.0f;
        float height = 0.0f;
    };

    ~CarouselBaseGadget() override;

    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;

    void SetViewer(FrontendViewer* viewer) { m_viewer = viewer; }
    void SetUiManager(UiSystem::UiManager* manager) { m_uiManager = manager; }
    void SetDatasource(UiData::IDataSource* source) { m_dataSource = source; }
    virtual void Reset();
    void RefreshDisplay() {
        m_idleTimer = 0.0f;
        m_targetTag = 0;
    }
    void RequestFilter(int element) {
        m_requestedElement = element;
        m_requestDelay = 1.0f;
    }
    void CancelRequestFilter() {
        m_requestedElement = kNoElement;
        m_requestDelay = -1.0f;
    }
    void UpdateRequestFilter(float seconds);
    unsigned GetTargetTag() const override { return m_targetTag; }
    virtual unsigned GetCurrTag(unsigned) const { return 0; }
    int GetRendererFromPoint(float x, float y) const;
    void OnFocusChange(int row);
    void UpdateRenderers();

    // Whether the description gave what the carousel needs: at least two slots, the focus slot
    // among them, every slot a cover, a view and the selection plug. Otherwise it stays inert.
    bool IsUsable() const;
    int GetSelection() const;
    virtual int GetRowCount() const;
    int GetDirection() const { return m_direction; }
    bool IsFastPulse() const override { return m_fastPulse; }
    bool IsFastScroll() const { return m_fastScroll; }
    bool HasFocus() const { return m_hasFocus; }
    float GetIdleTimer() const { return m_idleTimer; }
    int GetRequestedElement() const { return m_requestedElement; }
    int GetFocusSlot() const { return m_focusSlot; }
    int GetSlotCount() const { return m_slotCount; }
    float GetPitch() const { return m_pitch; }
    const Slot* GetSlot(int index) const {
        return m_slots && index >= 0 && index < m_slotCount ? &m_slots[index] : nullptr;
    }
    WidgetAutoRangedValue& GetScroll() { return m_scroll; }

protected:
    struct ActionOutcome {
        bool handled = false;
        bool consume = false;
        bool slid = false;
    };
    // One action of the frame's batch; the pointer is where taps and cancels act.
    virtual ActionOutcome HandleAction(const UiSystem::InputAction& action, int rows, float px,
                                       float py);
    // Runs just before the recently-added list filter is pushed.
    virtual void BeforeRecentlyAddedFilter() {}
    // The visible part of a frame: idle expansion, motion, focus change, layout.
    void UpdateCarousel(float seconds);
    // Glides to the cover under the pointer unless it already is the focused row.
    void GlideToCoverUnder(float px, float py);
    UiSystem::UiManager* Ui() const;
    // The end of a reset: selection and last-active plugs at `selection`, the scroll range for
    // `rows`, idle timer and target tag cleared.
    void StartAt(int selection, int rows);
    void SetPlug(UiSystem::DataPlug<int>* plug, int value);
    void GlideTo(float target) { m_scroll.GlideToRow(target); }
    void ForEachRenderer(void (*call)(UiSystem::IGadgetRenderer*));
    // Row target of a slot: its row less the focus slot, at least 0.
    float SlotTarget(int slot) const;

    FrontendViewer* m_viewer = nullptr;
    UiSystem::UiManager* m_uiManager = nullptr;
    UiData::IDataSource* m_dataSource = nullptr;
    UiSystem::DataPlug<int>* m_selectorPlug = nullptr;
    UiSystem::DataPlug<int>* m_targetSelectorPlug = nullptr;
    UiSystem::DataPlug<int>* m_lastActivePlug = nullptr;
    bool m_hasFocus = false;
    float m_idleTimer = 0.0f;
    int m_direction = 0;
    bool m_fastPulse = false;
    bool m_fastScroll = false;
    unsigned m_targetTag = 0;
    WidgetAutoRangedValue m_scroll;
    int m_lastFocusIndex = -1;
    // The selection and scroll value the last visible frame left: a selection written elsewhere
    // since, with the value where it was, moves the value to it.
    bool m_seenFrame = false;
    int m_seenSelection = -1;
    float m_seenValue = 0.0f;
    float m_viewX = 0, m_viewY = 0, m_viewW = 0, m_viewH = 0;
    float m_coverSpacing = 1.0f / 60.0f;
    float m_coverScale = 1.0f - 0.35f;
    float m_focusScaling = 0.35f;
    float m_axis = 0.5f;
    int m_axisMode = 0;
    float m_pitch = 0.0f;
    bool m_slidLastBatch = false;
    int m_focusSlot = 1;
    int m_slotCount = 6;
    ICarouselPlacement* m_view = nullptr;
    Slot* m_slots = nullptr;
    int m_filledSlots = 0;
    float m_requestDelay = -1.0f;
    int m_requestedElement = kNoElement;
};

using CarouselBaseGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<CarouselBaseGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility,
                                   UiSystem::IDataAbility>;
