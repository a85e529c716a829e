// The "passworddialog" renderer: a dialog with a row of four digit positions under the body
// and arrows at the position under the cursor. It shows only what the gadget writes into its
// digit sockets.
#pragma once

#include "Ui/DialogRenderer.h"

class IPasswordDialogView;

class PasswordDialogRenderer : public DialogRenderer {
public:
    static constexpr int kDigits = 4;

    ~PasswordDialogRenderer() override;
    void OnAlert(UiSystem::DataHeader const* socket, bool force) override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void Notify() override { m_relayout = true; }
    void DrawArrows(unsigned position) const;

    LabelGadgetRenderer const& Digit(int i) const { return m_digitLabels[i]; }

private:
    IPasswordDialogView* Password() const;

    LabelGadgetRenderer m_digitLabels[kDigits];
    UiSystem::DataPlugHelper* m_digitPlugs[kDigits] = {};
    bool m_digitsAdopted = false;
    mutable bool m_notPasswordLogged = false;
};
