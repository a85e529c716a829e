// The "dialog" renderer.
#include "Ui/DialogRenderer.h"

#include "Fonts/FontManager.h"
#include "Fp/FwBaseAssert.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererInputs.h"
#include "Ui/RendererText.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"

// Draws a dialog in four parts: a frame, a heading, a legend and the body text, which is this
// renderer's own label base. PostParse lends the gadget's data plugs to the three labels, and
// OnAlert passes new content to the label concerned. The height depends on how the body wraps,
// which is known only after a print: Render records the line count, and the next Update lays the
// parts out from it. A view must be found on the gadget, or nothing is updated or drawn.
DialogRenderer::~DialogRenderer() {
    // The plugs are the gadget's: the labels let go of them without releasing them.
    if (m_plugsAdopted) {
        m_heading.ForgetDataPlug();
        ForgetDataPlug();
        m_legend.ForgetDataPlug();
    }
}

IDialogView* DialogRenderer::View() const {
    return FindView<IDialogView>(GetGadget(), GetId(), m_notDialogLogged);
}

bool DialogRenderer::Parse(UiSystem::UiAttributeParser* p) {
    m_frame.Parse(p);
    m_heading.Parse(p);
    m_legend.Parse(p);
    LabelGadgetRenderer::Parse(p);
    m_dialogWidth = p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) m_dialogWidth = ScreenX(m_dialogWidth);
    // Layout measures from this centre. It must be saved before m_x moves left by half the field,
    // and after the base Parse has read the position.
    m_cx = m_x;
    m_cy = m_y;
    m_relayout = true;
    m_bodyLines = -1;
    m_x -= float(m_field / 2);
    // The layout places the body's first line under the heading and the legend under its last:
    // the block hangs down from y (standing on y, a body of two lines or more rose into the
    // heading).
    m_wrapValign = FontDef::kTopUnchanged;
    return true;
}

bool DialogRenderer::PostParse() {
    UiSystem::GadgetBase* gadget = GetGadget();
    // The gadget comes first: the labels look up their fonts through it, already in SetFont below.
    m_heading.SetGadget(gadget);
    m_frame.SetGadget(gadget);
    m_legend.SetGadget(gadget);
    UiResources::IResource* font = gadget ? gadget->FindResource("fontHeading2") : nullptr;
    m_dialogFont = font ? static_cast<Font*>(font->Get()) : nullptr;
    if (!m_dialogFont)
        FwBasePrintf("DialogRenderer \"%s\": no font \"fontHeading2\"; the layout waits\n",
                     GetId());
    m_heading.SetFont("fontHeading1");
    if (gadget)
        for (unsigned i = 0; i < kPlugs && i < gadget->DataPlugs().Size(); ++i)
            m_plugs[i] = gadget->DataPlugs()[i];
    // The plugs are adopted before the labels' PostParse, which shows the content a plug holds at
    // that moment. A plug the gadget lacks stays null.
    m_heading.AdoptDataPlug(m_plugs[kHeading]);
    AdoptDataPlug(m_plugs[kBody]);
    m_legend.AdoptDataPlug(m_plugs[kLegend]);
    m_frame.PostParse();
    m_heading.PostParse();
    m_legend.PostParse();
    LabelGadgetRenderer::PostParse();
    m_plugsAdopted = true;
    return true;
}

void DialogRenderer::OnAlert(UiSystem::DataHeader const* socket, bool force) {
    if (!socket) return;
    for (int i = 0; i < kPlugs; ++i) {
        // The alert goes to the first plug with the socket's key.
        if (!m_plugs[i] || m_plugs[i]->GetKey() != socket->key) continue;
        if (i == kHeading) {
            m_heading.OnAlert(socket, force);
        } else if (i == kBody) {
            // New body text may wrap differently, so the old count is dropped and Layout waits for
            // Render to supply another.
            m_relayout = true;
            m_bodyLines = -1;
            LabelGadgetRenderer::OnAlert(socket, force);
        } else {
            m_legend.OnAlert(socket, force);
        }
        return;
    }
}

int DialogRenderer::LineStep() const {
    return m_dialogFont
               ? int(float(m_dialogFont->GetLineHeight()) * FontManager::kTextNewlineOffset)
               : 0;
}

// With 4 lines and a step of 20, half is 40: the heading goes to m_cy + 50, the body to m_cy + 22,
// the legend to m_cy - 70, and the frame is 7 * 20 + 68 = 208 high. Starting from m_cy keeps
// repeated layouts from adding up.
void DialogRenderer::Layout(IDialogView* view) {
    const int n = m_bodyLines, s = LineStep();
    const float half = float((n * s) / 2);
    const float bodyX = m_x;
    m_heading.SetPosition(FwVector4(bodyX, m_cy + half + 10, 0, 0));
    // The legend's text as its label finds it: looked up, or the value itself.
    char legend[LabelGadgetRenderer::kTextSize] = {};
    const char* value = PlugText(m_plugs[kLegend]);
    if (value && value[0] && !LookUpText(value, legend, sizeof legend))
        CopyText(legend, sizeof legend, value);
    FwVector2 extent(0, 0);
    if (m_dialogFont) m_dialogFont->GetExtent(TextView(legend), extent);
    const float legendY = m_cy - half - 30;
    m_legend.SetPosition(FwVector4(m_cx - extent.x / 2, legendY, 0, 0));
    if (GetGadget() && GetGadget()->IsType("dialog")) {
        Font* legendFont = m_legend.GetFont();
        view->SetProgressBarY(legendY + float(legendFont ? legendFont->GetLineHeight() : 0));
    }
    m_frame.SetSize(FwVector4(m_dialogWidth + 10, float((n + 3) * s + 68), 0, 0));
    SetPosition(FwVector4(bodyX, m_cy - 18 + half, 0, 0));
    m_relayout = false;
}

bool DialogRenderer::Update() {
    IDialogView* view = View();
    if (!view) return false;
    // Runs before the labels update, so that they work with the new positions.
    if (m_relayout && m_bodyLines >= 1) Layout(view);
    LabelGadgetRenderer::Update();
    if (!IsGadgetVisible()) return false;
    m_heading.Update();
    m_legend.Update();
    // The buttons follow the frame's bottom edge.
    const float y = m_frame.GetY() - m_frame.BoxHeight() / 2 + 8 + float(LineStep());
    if (UiSystem::RendererNodes* nodes = GetChildNodes())
        for (UiSystem::RendererNode* node : *nodes) {
            // Children keep their x and take the common y; those with another kind of renderer are
            // left alone.
            auto* child = dynamic_cast<ViewerGadgetRendererBase*>(node->renderer);
            if (!child) continue;
            const float x = child->GetX();
            child->SetPosition(FwVector4(x, y, 0, 0));
            child->SetBoundsOrigin(x, y);
            child->Update();
        }
    return true;
}

bool DialogRenderer::Render() const {
    IDialogView* view = View();
    if (!view || !IsGadgetVisible()) return false;
    m_frame.Render();
    m_heading.Render();
    const char* confirm = view->GetConfirmId();
    // The legend gives way when the dialog has a confirm button.
    if (!confirm || !confirm[0]) m_legend.Render();
    // The body prints last because the line count read next is a shared static of the last print.
    const bool drawn = LabelGadgetRenderer::Render();
    if (drawn && m_relayout) m_bodyLines = FontManager::ms_numTotalWrappedLinesInLastPrint;
    return drawn;
}
