// The "slider" renderer.
#include "Ui/SliderRenderer.h"

#include "Graphics/Graphics.h"
#include "Ui/GadgetViews.h"
#include "Ui/RenderingHelpers.h"
#include "UiSystem/source/Gadget.h"

// Turns one row of an options group into a filled bar around the renderer's position. Parse picks
// the row slot and the bar width and PostParse finds the arrow images, while Render asks the
// gadget's view for the row on each call, so no option value is cached here. A relative renderer
// gets its canvas place from SetRelativePosition.
bool SliderRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    m_sliderWidth = p->FindAttribute("width") ? p->GetAttributeValueS32(0) : 0;
    if (!IsRelative()) m_sliderWidth = FwFloatToInt(ScreenX(float(m_sliderWidth)));
    m_optionSlot = p->FindAttribute("pos") ? p->GetAttributeValueS32(0) : 0;
    return true;
}

bool SliderRenderer::PostParse() {
    UiSystem::GadgetBase* gadget = GetGadget();
    m_leftArrow = gadget ? gadget->FindResource("arrowLeft") : nullptr;
    m_rightArrow = gadget ? gadget->FindResource("arrowRight") : nullptr;
    return true;
}

void SliderRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    m_x = c->x + c->width * m_relX;
    m_y = c->y + c->height * m_relY;
}

void SliderRenderer::DrawArrow(int x, int y, UiResources::IResource* image) const {
    RenderingHelpers::DrawImage1to1(image, float(x), float(y));
}

// The early return keeps an empty or inverted range out of the division. The value 3 in 1..5 gives
// (3 - 1) / (5 - 1) = 0.5, and Render then fills half the slider width from the left edge.
float SliderRenderer::Fraction(int current, int minimum, int maximum) {
    if (maximum <= minimum) return 0;
    return float(current - minimum) / float(maximum - minimum);
}

bool SliderRenderer::Render() const {
    auto* group = FindView<IOptionsGroupView>(GetGadget(), GetId(), m_notGroupLogged);
    OptionRowView row;
    bool selected = false;
    // Without a group, without an answer for the slot, or with a row of another kind, nothing is
    // drawn.
    if (!group || !group->GetOptionRow(m_optionSlot, row, selected) ||
        row.kind != OptionRowView::kSlider)
        return false;
    const int half = m_sliderWidth / 2;
    if (selected) {
        if (row.canDecrement)
            DrawArrow(FwFloatToInt(m_x - float(half) - 11), FwFloatToInt(m_y), m_leftArrow);
        if (row.canIncrement)
            DrawArrow(FwFloatToInt(m_x + float(half) + 11), FwFloatToInt(m_y), m_rightArrow);
    }
    const float f = Fraction(row.current, row.minimum, row.maximum);
    if (Graphics* g = Graphics::ms_pSingleton) {
        const float left = m_x - float(half);
        g->DrawFilledRectangle(FwPoint(left, m_y + 6, 0),
                               FwPoint(left + f * float(m_sliderWidth), m_y - 8, 0),
                               selected ? 0xFFFFFFFFu : 0xFF00008Fu, false);
    }
    return true;
}
