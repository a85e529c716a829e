// Gadgets that live for a while: the timed gadget counts down while active and then raises
// kActionTimeout every frame; its hide waits for its renderer's fade-out. The track notice
// derived from it stays up at least as long as its label needs to scroll its text once.
#pragma once

#include "Ui/GadgetViews.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

class TimedLifeGadget : public UiSystem::GadgetBase {
public:
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override { return true; }
    bool Update() override;

    float GetRemaining() const { return m_remaining; }
    float GetLifeTime() const { return m_lifeTime; }

protected:
    float m_remaining = 0.0f;
    float m_lifeTime = 0.0f;  // a description without `time` counts from 0
};

// Not registered under a type name: made only by code that builds it directly.
class TrackNotifyGadget : public TimedLifeGadget, public ITrackNotifyView {
public:
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    bool PostParse() override;

    void UpdateForNewPlaylistItem(const char* major, const char* minor);
    void RendererLabelAnimScrollTime(float seconds) override;

private:
    UiSystem::DataPlugHelper* m_majorData = nullptr;
    UiSystem::DataPlugHelper* m_minorData = nullptr;
    unsigned m_baseLifeTime = 0;
};

using TimedLifeGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<TimedLifeGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
using TrackNotifyGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<TrackNotifyGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility>;
