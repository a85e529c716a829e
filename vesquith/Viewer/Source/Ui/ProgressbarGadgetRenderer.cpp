// The "progressbar" and "dbupdateprogressbar" renderers.
#include "Ui/ProgressbarGadgetRenderer.h"

#include "Graphics/Graphics.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererInputs.h"
#include "UiSystem/source/DataPlug.h"

// Turns an integer percentage from a data plug into a two-colour bar with a black shadow. Parse
// reads size and colours and lays out an empty bar, Update turns the plug's value into the fill's
// right edge, and Render draws from the stored corners and that edge without reading the plug. The
// database variant runs the same update, then moves the bar to the height its dialog gives.
bool ProgressbarGadgetRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    m_barWidth = p->FindAttribute("width") ? p->GetAttributeValueFloat(0) : 0;
    m_barHeight = p->FindAttribute("height") ? p->GetAttributeValueFloat(0) : 0;
    if (!IsRelative()) {
        m_barWidth = ScreenX(m_barWidth);
        m_barHeight = ScreenY(m_barHeight);
    }
    // Resize has to run before the fill edge is set, since the edge starts at the left corner it
    // computes; the bar is empty until the first Update.
    m_barLength = m_barWidth;
    Resize();
    m_fillEndX = m_topLeft.x;
    ParseColour(p, "background_colour", m_backgroundColour);
    ParseColour(p, "foreground_colour", m_foregroundColour);
    return true;
}

void ProgressbarGadgetRenderer::ParseColour(UiSystem::UiAttributeParser* p, char const* name,
                                            Colour& colour) {
    // Read into a local first, so a failed read leaves the caller's default colour in place.
    Colour value;
    if (p->FindAttribute(name) && ReadColourAttribute(p, value)) colour = value;
}

// Y grows upwards, so the top edge is the larger y. With m_x 240 and width 100 the bar spans 190
// to 290.
void ProgressbarGadgetRenderer::Resize() {
    m_topLeft = FwVector4(m_x - m_barWidth / 2, m_y + m_barHeight / 2, 0, 0);
    m_bottomRight = FwVector4(m_x + m_barWidth / 2, m_y - m_barHeight / 2, 0, 0);
}

ProgressbarGadgetRenderer::~ProgressbarGadgetRenderer() {
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
}

// The renderer owns one plug at a time: the previous one is released here, the last one in the
// destructor.
void ProgressbarGadgetRenderer::AdoptDataPlug(UiSystem::DataPlugHelper* plug) {
    if (m_plug) UiSystem::ReleaseDataPlugHelper(m_plug);
    m_plug = plug;
}

bool ProgressbarGadgetRenderer::Update() {
    if (!IsGadgetVisible()) return false;
    const unsigned v = unsigned(PlugInt(m_plug));
    // Read unsigned, a negative value counts as 100.
    float fill = 0;
    // With a length of 200, a value of 25 fills 50 units and 150 is capped to the full 200.
    if (v != 0) fill = m_barLength / 100 * float(v > 100 ? 100 : v);
    m_fillEndX = m_topLeft.x + fill;
    return true;
}

bool ProgressbarGadgetRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    Graphics* g = Graphics::ms_pSingleton;
    if (!g) return true;
    const FwPoint tl(m_topLeft.x, m_topLeft.y, 0), br(m_bottomRight.x, m_bottomRight.y, 0);
    // The background covers the whole bar, so it must be drawn before the fill that lies over it.
    g->DrawFilledRectangle(tl, br, m_backgroundColour, false);
    g->DrawFilledRectangle(tl, FwPoint(m_fillEndX, m_bottomRight.y, 0), m_foregroundColour, false);
    // The filled part once more directly below the bar: its shadow.
    g->DrawFilledRectangle(FwPoint(m_topLeft.x, m_topLeft.y - m_barHeight, 0),
                           FwPoint(m_fillEndX, m_bottomRight.y - m_barHeight, 0), 0xFF000000u,
                           false);
    return true;
}

bool DbUpdateProgressBarRenderer::Update() {
    if (!IsGadgetVisible()) return false;
    const bool result = ProgressbarGadgetRenderer::Update();
    // Without a dialog view the bar keeps its last position. Only y changes here, so the fill edge
    // computed above stays valid.
    if (IDialogView* dialog = FindView<IDialogView>(GetGadget(), GetId(), m_notDialogLogged)) {
        m_y = dialog->GetProgressBarY();
        Resize();
    }
    return result;
}
