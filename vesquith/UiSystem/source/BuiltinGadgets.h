// The six built-in gadget classes and their builders.
#pragma once

#include "UiSystem/source/GadgetAbilities.h"
#include "UiSystem/source/UiFactory.h"

namespace UiSystem {

// Declares the gadget classes and pairs each with the list of abilities its builder is given.
// Those abilities decide which events have an effect, since GadgetBase changes a state only when
// it finds the matching ability: a DecorativeGadget can be shown and hidden but not focused.
// ViewGadget has a group ability yet none of GroupGadget's navigation, so it passes actions to its
// focused child without moving the focus itself.
class ViewGadget : public GadgetBase {};
class ButtonGadget : public GadgetBase {};
class DecorativeGadget : public GadgetBase {};

class GroupGadget : public GadgetBase {
public:
    bool HandoffEvent(IGadget* source, EventType event) override;
    void HandleInput(InputActions& actions) override;
    void Initialise(const char* id, const char* type) override;
    bool Parse(UiAttributeParser* parser) override;
    virtual void SetFocusedItemIdx(unsigned index);
    virtual unsigned GetFocusedItemIdx() const;

protected:
    // Falls back to a lookup while the cached pointer is null, so the group also works before
    // Initialise or when the ability was attached after it.
    IGroupAbility* Group() const { return m_group ? m_group : Find<IGroupAbility>(); }

private:
    IGroupAbility* m_group = nullptr;
};

class MultistateValueGadget : public GadgetBase {
public:
    bool Parse(UiAttributeParser* parser) override;
    void HandleInput(InputActions& actions) override;
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetStep() const { return m_step; }

private:
    // Both limits are inclusive, and Parse keeps a field's current value as the default it passes
    // to the parser.
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_step = 0;
};

class DataboundGadget : public GadgetBase {
public:
    void Initialise(const char* id, const char* type) override;
    bool Parse(UiAttributeParser*) override { return true; }
    IDataAbility* GetDataAbility() const { return m_data; }

private:
    // Set by Initialise with no later lookup, so it stays null if the ability was not attached by
    // then.
    IDataAbility* m_data = nullptr;
};

using GroupGadgetBuilder =
    AbilityGadgetBuilder<GroupGadget, IShowableAbility, IActivatableAbility, IFocusableAbility,
                         ISelectableAbility, IGroupAbility>;
using ViewGadgetBuilder =
    AbilityGadgetBuilder<ViewGadget, IShowableAbility, IActivatableAbility, IFocusableAbility,
                         ISelectableAbility, IGroupAbility, IResourceAbility>;
using MultistateValueGadgetBuilder = AbilityGadgetBuilder<MultistateValueGadget, IShowableAbility,
                                                          IActivatableAbility, IFocusableAbility>;
using ButtonGadgetBuilder =
    AbilityGadgetBuilder<ButtonGadget, IShowableAbility, IActivatableAbility, IFocusableAbility,
                         ISelectableAbility>;
using DataboundGadgetBuilder =
    AbilityGadgetBuilder<DataboundGadget, IShowableAbility, IActivatableAbility, IFocusableAbility,
                         ISelectableAbility, IDataAbility>;
using DecorativeGadgetBuilder = AbilityGadgetBuilder<DecorativeGadget, IShowableAbility>;

}  // namespace UiSystem
