// Built-in gadgets: group navigation and child focus, the stepped multistate value, data binding.
#include "UiSystem/source/BuiltinGadgets.h"

#include "Fp/FwBaseAssert.h"
#include "UiSystem/source/DataPlug.h"

namespace UiSystem {

// Moves focus among a group's children, steps a bound integer and fetches the abilities these
// gadgets work through. Input reaches the focused child first; what that child leaves in the
// shared action list goes through the group's HandoffEvent, where navigation becomes a change of
// the focused index. Handled actions are erased from the list, so a child that consumes left and
// right keeps its group from moving on. The data ability must be attached before Initialise, which
// looks it up just once.
void GroupGadget::Initialise(const char* id, const char* type) {
    GadgetBase::Initialise(id, type);
    m_group = Find<IGroupAbility>();
}

bool GroupGadget::Parse(UiAttributeParser* parser) {
    if (parser->FindAttribute("default")) SetFocusedItemIdx(parser->GetAttributeValueS32(0));
    return true;
}

void GroupGadget::SetFocusedItemIdx(unsigned index) {
    if (IGroupAbility* group = Group()) group->SetFocusedItemIdx(index);
}

unsigned GroupGadget::GetFocusedItemIdx() const {
    IGroupAbility* group = Group();
    return group ? group->GetFocusedItemIdx() : 0;
}

bool GroupGadget::HandoffEvent(IGadget* source, EventType event) {
    IGroupAbility* group = Group();
    const unsigned count = group ? group->GetChildCount() : 0;
    if (event == kFocus && source && group) {
        const int index = group->IsChild(source);
        if (index >= 0) {
            // The null source skips this branch on re-entry, so the group takes the focus event
            // itself before the index moves to the child.
            HandoffEvent(nullptr, kFocus);
            SetFocusedItemIdx(static_cast<unsigned>(index));
            return true;
        }
    }
    if (event == kActionNavigateLeft || event == kActionNavigateUp) {
        // Wraps at both ends: with three children, left from 0 gives 2 and right from 2 gives 0.
        // An empty group still reports the event as handled.
        if (count)
            SetFocusedItemIdx(GetFocusedItemIdx() == 0 ? count - 1 : GetFocusedItemIdx() - 1);
        return true;
    }
    if (event == kActionNavigateRight || event == kActionNavigateDown) {
        if (count)
            SetFocusedItemIdx(GetFocusedItemIdx() + 1 >= count ? 0 : GetFocusedItemIdx() + 1);
        return true;
    }
    return GadgetBase::HandoffEvent(source ? source : this, event);
}

void GroupGadget::HandleInput(InputActions& actions) {
    IGroupAbility* group = Group();
    GadgetBase* focused = nullptr;
    if (group && group->GetChildCount())
        focused = static_cast<GadgetBase*>(group->GetChild(GetFocusedItemIdx()));
    if (focused) focused->HandleInput(actions);
    for (unsigned i = 0; i < actions.Size();) {
        const Action code = actions[i]->action;
        const bool navigation = code >= kActionCodeNavigateUp && code <= kActionCodeNavigateRight;
        // Navigation names the group as its source; other actions name the focused child that left
        // them unhandled.
        IGadget* source = navigation || !focused ? static_cast<IGadget*>(this) : focused;
        if (HandoffEvent(source, actions[i]->GetEvent()))
            actions.Erase(i);
        else
            ++i;
    }
    GadgetBase::HandleInput(actions);
}

bool MultistateValueGadget::Parse(UiAttributeParser* parser) {
    int32_t* fields[] = {&m_min, &m_max, &m_step};
    const char* names[] = {"min", "max", "step"};
    for (int i = 0; i < 3; ++i) {
        // A missing attribute fails the parse, with the fields before it already overwritten.
        if (!parser->FindAttribute(names[i])) return false;
        *fields[i] = parser->GetAttributeValueS32(*fields[i]);
    }
    return true;
}

void MultistateValueGadget::HandleInput(InputActions& actions) {
    // Only the first plug is driven, and GetPlug gives null when its type is not int.
    DataPlug<int>* plug = DataPlugs().Empty() ? nullptr : DataPlugs()[0]->GetPlug<int>();
    for (unsigned i = 0; i < actions.Size();) {
        const Action code = actions[i]->action;
        if (code != kActionCodeNavigateLeft && code != kActionCodeNavigateRight) {
            ++i;
            continue;
        }
        if (plug) {
            const bool left = code == kActionCodeNavigateLeft;
            const int value = plug->GetValue() + (left ? -m_step : m_step);
            // A step past the limit is dropped, not clamped: with max 10 and step 3, right from 9
            // gives 12, so the value stays 9.
            if (left ? value >= m_min : value <= m_max) {
                plug->SetValue(value);
                FwBasePrintf(left ? "MultistateValueGadget::HandleInput: value reduced to %d\n"
                                  : "MultistateValueGadget::HandleInput: value increased to %d\n",
                             value);
            }
        }
        // Erased even at a limit or without a plug, so left and right do not reach the enclosing
        // group as navigation.
        actions.Erase(i);
    }
    GadgetBase::HandleInput(actions);
}

void DataboundGadget::Initialise(const char* id, const char* type) {
    GadgetBase::Initialise(id, type);
    m_data = Find<IDataAbility>();
}

}  // namespace UiSystem
