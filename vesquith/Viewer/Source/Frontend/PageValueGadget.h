// The go-to-page chooser: steps the open comic through its positions, shows the page text and
// returns the comic to where it was on cancel.
#pragma once

#include "Frontend/FrontendManager.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/DataPlug.h"

// Keeps a position value within a range and mirrors it to the open comic and to a text plug. The
// reader moves with every step, so the position saved on focus is what makes going back possible.
// Handling focus therefore has to come before input.
class PageValueGadget : public UiSystem::MultistateValueGadget {
public:
    static constexpr unsigned kTextSize = 30;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    void SetBounds(int minimum, int maximum);
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;
    void UpdatePlug() const;

    int GetValue() const { return m_value; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool HasSavedPosition() const { return m_hasSavedPosition; }

private:
    static FrontendReader* OpenReader();

    UiSystem::DataPlug<String>* m_valuePlug = nullptr;
    // Meaningful for restoring only while m_hasSavedPosition is true; focus resets both before
    // asking the reader.
    FrontendReader::Position m_savedPosition;
    bool m_hasSavedPosition = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
};

using PageValueGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<PageValueGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
