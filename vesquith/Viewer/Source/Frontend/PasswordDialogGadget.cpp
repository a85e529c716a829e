// Code entry: digits kept as they are written, masking, completion and the invalid state.
#include "Frontend/PasswordDialogGadget.h"

#include <cstdio>

#include "Fp/FwBaseAssert.h"
#include "Frontend/FrontendManager.h"
#include "Frontend/PlugText.h"

using namespace UiSystem;

// Collects a four-digit entry and shows it through one plug per position, masked except at the
// cursor. Input actions change m_digits first and the plugs after, so the entry never depends on
// the masked text. Once each position holds a digit the entry is complete, and confirming hands
// the dialog kActionCancel. Reset starts a fresh entry, and focus triggers it.
PasswordDialogGadget::~PasswordDialogGadget() {
    for (DataPlugHelper* plug : m_digitPlugs)
        if (plug) ReleaseDataPlugHelper(plug);
}

bool PasswordDialogGadget::Parse(UiAttributeParser* parser) {
    DialogGadget::Parse(parser);
    for (unsigned i = 0; i < kDigits; ++i) {
        char attribute[16];
        // Attribute names run from "digit0plug" to "digit3plug", which fit the 16 bytes with their
        // terminator. A missing attribute leaves that plug null, and the digit still works without
        // being shown.
        std::snprintf(attribute, sizeof attribute, "digit%uplug", i);
        if (!parser->FindAttribute(attribute)) continue;
        m_digitPlugs[i] = PlugText::Create(parser->GetAttributeValue(), this);
        if (m_digitPlugs[i])
            m_digitPlugs[i]->Subscribe();
        else
            FwBasePrintf("[PasswordDialogGadget] no socket for %s\n", attribute);
    }
    return true;
}

const char* PasswordDialogGadget::ReadDigitPlug(unsigned i) const {
    return i < kDigits ? PlugText::Read(m_digitPlugs[i]) : "";
}

void PasswordDialogGadget::WriteDigitPlug(unsigned i, char c) {
    if (i >= kDigits) return;
    char text[2];
    std::snprintf(text, sizeof text, "%c", c);
    PlugText::Write(m_digitPlugs[i], text);
}

void PasswordDialogGadget::WriteTextPlug(DataPlugHelper* plug, const char* text) {
    if (text) PlugText::Write(plug, text);
}

void PasswordDialogGadget::SetInputState() {
    m_invalid = 0;
    WriteTextPlug(GetBodyPlug(), "parental_control_enter_password");
    // The legend offers confirming only for a complete entry, so m_complete must be up to date
    // before this call.
    WriteTextPlug(GetLegendPlug(), m_complete ? "instr_confirm_cancel" : "instr_cancel");
    NotifyRenderers();
}

void PasswordDialogGadget::SetInvalidState() {
    // Stays set until SetInputState runs. Meanwhile digits can still be changed, but confirming is
    // refused and completion is not tested.
    m_invalid = 1;
    WriteTextPlug(GetBodyPlug(), "parental_control_invalid_password");
    WriteTextPlug(GetLegendPlug(), "instr_cancel");
    NotifyRenderers();
}

void PasswordDialogGadget::Reset() {
    // Cleared before SetInputState, which would otherwise choose the legend that offers
    // confirming.
    m_complete = false;
    SetInputState();
    m_cursor = 0;
    for (unsigned i = 0; i < kDigits; ++i) m_digits[i] = '-';
    // All positions are masked first, then position 0 is shown again because the cursor stands
    // there.
    for (unsigned i = 0; i < kDigits; ++i) WriteDigitPlug(i, '*');
    WriteDigitPlug(0, m_digits[0]);
}

bool PasswordDialogGadget::ConfirmPassword() {
    if (m_invalid || !m_complete) return false;
    HandoffEvent(this, kActionCancel);
    return true;
}

// The digit is kept the moment it is written: several moves in one frame each see the entry
// as it stands, not the masked socket texts.
void PasswordDialogGadget::IncreaseDigit() {
    char& digit = m_digits[m_cursor];
    // An unset position starts at '0' going up and at '9' going down; from there the digits wrap,
    // so '9' goes up to '0'.
    digit = digit == '-' || digit == '9' ? '0' : static_cast<char>(digit + 1);
    WriteDigitPlug(m_cursor, digit);
    FrontendManager::PlaySound("UpDown_Scroll");
}

void PasswordDialogGadget::DecreaseDigit() {
    char& digit = m_digits[m_cursor];
    digit = digit == '-' || digit == '0' ? '9' : static_cast<char>(digit - 1);
    WriteDigitPlug(m_cursor, digit);
    FrontendManager::PlaySound("UpDown_Scroll");
}

void PasswordDialogGadget::MoveCursor(int step) {
    // Masks the old position before the cursor leaves it, then shows the digit at the new one.
    // There is no range check here: NavigateLeft and NavigateRight keep the cursor within 0 to 3.
    WriteDigitPlug(m_cursor, '*');
    m_cursor = static_cast<unsigned>(static_cast<int>(m_cursor) + step);
    WriteDigitPlug(m_cursor, m_digits[m_cursor]);
    FrontendManager::PlaySound("UpDown_Scroll");
}

void PasswordDialogGadget::NavigateLeft() {
    if (m_cursor > 0) MoveCursor(-1);
}

void PasswordDialogGadget::NavigateRight() {
    if (m_cursor + 1 < kDigits) MoveCursor(1);
}

void PasswordDialogGadget::CheckPasswordInputed() {
    // One '-' is enough to leave the entry incomplete. Stepping never brings '-' back, so a
    // complete entry stays complete until Reset.
    for (unsigned i = 0; i < kDigits; ++i)
        if (m_digits[i] < '0' || m_digits[i] > '9') return;
    m_complete = true;
    WriteTextPlug(GetLegendPlug(), "instr_confirm_cancel");
    NotifyRenderers();
}

bool PasswordDialogGadget::HandoffEvent(IGadget* source, EventType event) {
    if (event == kFocus) Reset();
    return DialogGadget::HandoffEvent(source ? source : this, event);
}

void PasswordDialogGadget::HandleInput(InputActions& actions) {
    for (unsigned i = 0; i < actions.Size();) {
        switch (actions[i]->action) {
            case 0:
                ConfirmPassword();
                break;
            case 7:
                HandoffEvent(this, kActionCancel);
                break;
            case kActionCodeNavigateUp:
                IncreaseDigit();
                break;
            case kActionCodeNavigateDown:
                DecreaseDigit();
                break;
            case kActionCodeNavigateLeft:
                NavigateLeft();
                break;
            case kActionCodeNavigateRight:
                NavigateRight();
                break;
            default:
                ++i;
                continue;
        }
        // Handled actions are removed so that the base class does not see them. The index stays
        // put because the next action moves into this slot.
        actions.Erase(i);
    }
    // Tested after the loop, so a confirm in the same frame as the step that sets the last digit
    // is still refused.
    if (!m_invalid) CheckPasswordInputed();
    GadgetBase::HandleInput(actions);
}
