// The "combo" renderer.
#include "Ui/ComboRenderer.h"

#include "Fonts/Font.h"
#include "Fp/FwBaseAssert.h"
#include "Ui/GadgetViews.h"
#include "Ui/RendererText.h"
#include "Ui/RenderingHelpers.h"
#include "UiSystem/source/Gadget.h"

// Draws the current choice of one combo option, with arrows beside it on the focused row. Parse
// stores the option's index and field width, and PostParse caches the arrow resources. Render
// holds no copy of the option: it asks the options group for the row on each call, so a changed
// choice needs no notification here.
bool ComboRenderer::Parse(UiSystem::UiAttributeParser* p) {
    ViewerGadgetRendererBase::Parse(p);
    m_fieldWidth = p->FindAttribute("width") ? p->GetAttributeValueS32(0) : 0;
    // The attribute is scaled to the screen once, here, so Render can use m_fieldWidth as it is.
    if (!IsRelative()) m_fieldWidth = FwFloatToInt(ScreenX(float(m_fieldWidth)));
    m_optionIndex = p->FindAttribute("pos") ? p->GetAttributeValueS32(0) : 0;
    return true;
}

bool ComboRenderer::PostParse() {
    UiSystem::GadgetBase* gadget = GetGadget();
    m_leftArrow = gadget ? gadget->FindResource("arrowLeft") : nullptr;
    m_rightArrow = gadget ? gadget->FindResource("arrowRight") : nullptr;
    return true;
}

void ComboRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    m_x = c->x + c->width * m_relX;
    m_y = c->y + c->height * m_relY;
}

bool ComboRenderer::Render() const {
    auto* group = FindView<IOptionsGroupView>(GetGadget(), GetId(), m_notGroupLogged);
    OptionRowView row;
    bool focused = false;
    // A missing group, an index without a row and a row of another kind all draw nothing.
    if (!group || !group->GetOptionRow(m_optionIndex, row, focused) ||
        row.kind != OptionRowView::kCombo)
        return false;
    // Each arrow is placed 11 beyond the field's half width: m_x 200 and width 100 give 139 and
    // 261. The division drops the remainder, so width 101 also gives 50.
    const int half = m_fieldWidth / 2;
    if (focused) {
        if (row.canDecrement)
            RenderingHelpers::DrawImage1to1(
                m_leftArrow, float(FwFloatToInt(m_x - float(half) - 11)), float(FwFloatToInt(m_y)));
        if (row.canIncrement)
            RenderingHelpers::DrawImage1to1(m_rightArrow,
                                            float(FwFloatToInt(m_x + float(half) + 11)),
                                            float(FwFloatToInt(m_y)));
    }
    UiResources::IResource* resource = GetGadget()->FindResource("fontBody");
    Font* font = resource ? static_cast<Font*>(resource->Get()) : nullptr;
    // The arrows are already drawn by now, so a missing font costs just the text.
    if (!font) {
        if (!m_fontLogged) FwBasePrintf("%s: no font \"fontBody\"\n", GetId());
        m_fontLogged = true;
        return true;
    }
    // Ensures the text ends inside the buffer whatever the group wrote into it.
    row.text[OptionRowView::kTextSize - 1] = 0;
    // Alignment 2: the text stands on y - 8, level with the arrows.
    font->PrintAt(FwFloatToInt(m_x), FwFloatToInt(m_y - 8), focused ? 0xFFFFFFFFu : 0xFF404040u,
                  TextView(row.text), FontDef::kCentre, FontDef::kTop, -1);
    return true;
}
