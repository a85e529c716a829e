// The "passworddialog" renderer. Digit texts are never logged.
#include "Ui/PasswordDialogRenderer.h"

#include "Fp/FwBaseAssert.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/GadgetViews.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"

// This body runs before the label members are destroyed, so their own destructors no longer see
// the plugs.
PasswordDialogRenderer::~PasswordDialogRenderer() {
    // The digit plugs are the gadget's.
    if (m_digitsAdopted)
        for (LabelGadgetRenderer& label : m_digitLabels) label.ForgetDataPlug();
}

IPasswordDialogView* PasswordDialogRenderer::Password() const {
    return FindView<IPasswordDialogView>(GetGadget(), GetId(), m_notPasswordLogged);
}

bool PasswordDialogRenderer::Parse(UiSystem::UiAttributeParser* p) {
    // The digit labels read the dialog's own attributes; their places are set later, in Update.
    for (LabelGadgetRenderer& label : m_digitLabels) label.Parse(p);
    return DialogRenderer::Parse(p);
}

bool PasswordDialogRenderer::PostParse() {
    DialogRenderer::PostParse();
    UiSystem::GadgetBase* gadget = GetGadget();
    // Without all seven plugs (heading, body, legend, four digits) no digit is bound.
    const bool complete = gadget && gadget->DataPlugs().Size() >= 3 + kDigits;
    if (gadget && !complete)
        FwBasePrintf("%s: the gadget has no four digit plugs; no digits are drawn\n", GetId());
    for (int i = 0; i < kDigits; ++i) {
        m_digitLabels[i].SetGadget(gadget);
        // Digit i takes plug 3 + i, so the last one takes plug 6. The digits are bound all
        // together or not at all, and Render relies on this.
        m_digitPlugs[i] = complete ? gadget->DataPlugs()[3 + unsigned(i)] : nullptr;
        m_digitLabels[i].AdoptDataPlug(m_digitPlugs[i]);
        m_digitLabels[i].PostParse();
    }
    m_digitsAdopted = true;
    return true;
}

void PasswordDialogRenderer::OnAlert(UiSystem::DataHeader const* socket, bool force) {
    DialogRenderer::OnAlert(socket, force);
    if (!socket) return;
    // Alerts are matched to plugs by key. One that fits neither the body nor a digit has no
    // further effect here.
    if (m_plugs[kBody] && m_plugs[kBody]->GetKey() == socket->key) {
        IPasswordDialogView* password = Password();
        // The input state always lays out five lines, the wrong-code text one.
        m_bodyLines = password && password->GetInvalid() == 0 ? 5 : 1;
        return;
    }
    for (int i = 0; i < kDigits; ++i)
        if (m_digitPlugs[i] && m_digitPlugs[i]->GetKey() == socket->key) {
            m_digitLabels[i].OnAlert(socket, force);
            return;
        }
}

bool PasswordDialogRenderer::Update() {
    // m_bodyLines above zero means that a body text has arrived; until then the digits are not
    // placed.
    if (m_relayout && m_bodyLines > 0) {
        // The digits stand 36 apart and centred on m_cx, at -54, -18, +18 and +54. With m_cy 240
        // and a line step of 20 the row is at 240 - 18 - 20 = 202.
        const float rowY = m_cy - 18 - float(LineStep());
        for (int i = 0; i < kDigits; ++i)
            m_digitLabels[i].SetPosition(FwVector4(m_cx - 54 + 36 * float(i), rowY, 0, 0));
    }
    DialogRenderer::Update();
    if (!IsGadgetVisible()) return false;
    for (LabelGadgetRenderer& label : m_digitLabels) label.Update();
    return true;
}

bool PasswordDialogRenderer::Render() const {
    if (!DialogRenderer::Render()) return false;
    IPasswordDialogView* password = Password();
    // The digits and arrows are hidden while the wrong-code text is shown. Testing the first plug
    // is enough, because PostParse binds all four or none.
    if (password && password->GetInvalid() == 0 && m_digitPlugs[0]) {
        for (LabelGadgetRenderer const& label : m_digitLabels) label.Render();
        DrawArrows(password->GetCursor());
    }
    return true;
}

void PasswordDialogRenderer::DrawArrows(unsigned position) const {
    // A cursor past the last digit draws no arrows.
    if (position >= unsigned(kDigits)) return;
    UiSystem::GadgetBase* gadget = GetGadget();
    Graphics* g = Graphics::ms_pSingleton;
    UiResources::IResource* up = gadget ? gadget->FindResource("arrowUp") : nullptr;
    Texture* upTexture = up ? static_cast<Texture*>(up->Get()) : nullptr;
    // Without the up arrow neither arrow is drawn, while a missing down arrow leaves the up arrow
    // in place.
    if (!upTexture || !g) return;
    LabelGadgetRenderer const& digit = m_digitLabels[position];
    const float lx = digit.GetX(), ly = digit.GetY(), s = float(LineStep());
    auto draw = [&](Texture* texture, float top, float bottom) {
        g->SetTexture(&texture->GetMetaData());
        g->SetAlphaBlendState(true);
        g->DrawTexturedRectangle(FwPoint(lx - 4, top, 0), FwPoint(lx + 12, bottom, 0),
                                 FwVector2(0, 0), FwVector2(1, 1), 0xFFFFFFFFu, false);
        g->SetAlphaBlendState(false);
    };
    // Y grows upwards. With ly 200 and a line step of 20 the up arrow fills 224 to 232, and the
    // down arrow below fills 188 to 196. Both are 16 wide.
    draw(upTexture, ly + s + 12, ly + s + 4);
    UiResources::IResource* down = gadget->FindResource("arrowDown");
    if (Texture* downTexture = down ? static_cast<Texture*>(down->Get()) : nullptr)
        draw(downTexture, ly - 4, ly - 12);
}
