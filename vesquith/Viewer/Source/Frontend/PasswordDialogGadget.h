// The parental-control code entry: four decimal digits entered one position at a time, only the
// digit under the cursor shown. It holds no code and compares nothing: its owner reads the entry
// once the dialog has handed itself kActionCancel, compares it and resets the dialog.
#pragma once

#include "Frontend/DialogGadget.h"

class PasswordDialogGadget : public DialogGadget, public IPasswordDialogView {
public:
    static constexpr unsigned kDigits = 4;

    ~PasswordDialogGadget() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool HandoffEvent(UiSystem::IGadget* source, UiSystem::EventType event) override;
    void HandleInput(UiSystem::InputActions& actions) override;

    void Reset();
    void SetInputState();
    void SetInvalidState();
    bool ConfirmPassword();
    const char* ReadDigitPlug(unsigned i) const;
    void WriteDigitPlug(unsigned i, char c);
    void WriteTextPlug(UiSystem::DataPlugHelper* plug, const char* text);
    void IncreaseDigit();
    void DecreaseDigit();
    void NavigateLeft();
    void NavigateRight();
    void CheckPasswordInputed();

    unsigned GetCursor() const override { return m_cursor; }
    int GetInvalid() const override { return m_invalid; }
    bool IsInvalid() const { return m_invalid != 0; }
    bool IsComplete() const { return m_complete; }
    // The entry: '-' for a position not yet set, else '0' to '9'.
    const char* GetDigits() const { return m_digits; }

private:
    void MoveCursor(int step);

    UiSystem::DataPlugHelper* m_digitPlugs[kDigits] = {};
    char m_digits[kDigits + 1] = "----";
    unsigned m_cursor = 0;
    int m_invalid = 0;
    bool m_complete = false;
};

using PasswordDialogGadgetBuilder =
    UiSystem::AbilityGadgetBuilder<PasswordDialogGadget, UiSystem::IShowableAbility,
                                   UiSystem::IActivatableAbility, UiSystem::IFocusableAbility>;
