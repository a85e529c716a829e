// Two gadgets whose work is in their renderers: the busy icon, whose hide waits for its
// fade-out, and the animated background's gadget.
#pragma once

#include "UiSystem/source/BuiltinGadgets.h"

class BusyIconGadget : public UiSystem::GadgetBase {
public:
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
};

// What the wibbler hands its background renderer beyond animations.
class IPictureDisplay {
public:
    virtual ~IPictureDisplay() = default;
    virtual void SetPictureDisplay(bool show) = 0;
};

class WibblerGadget : public UiSystem::GadgetBase {
public:
    void FadeDown();
    void FadeUp();
    void SetPictureDisplay(bool show);
};

using BusyIconGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<BusyIconGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
using WibblerGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<WibblerGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility>;
