// The "menuitem" and "menuitemfilters" renderers.
#include "Ui/MenuItemRenderer.h"

#include <cstdio>
#include <cstring>

#include "Fonts/Font.h"
#include "Fp/FwBaseAssert.h"
#include "Graphics/Graphics.h"
#include "Textures/Texture.h"
#include "Ui/RendererInputs.h"
#include "Ui/RendererText.h"
#include "Ui/RenderingHelpers.h"
#include "Ui/SeriesCountRenderer.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/GadgetAbilities.h"

namespace {

// True only for the exact text "yes"; a missing attribute, a null value or "Yes" all count as no.
// FindAttribute has to come first, because GetAttributeValue takes no name and reads the attribute
// found last.
bool Yes(UiSystem::UiAttributeParser* p, char const* name) {
    return p->FindAttribute(name) && p->GetAttributeValue() &&
           std::strcmp(p->GetAttributeValue(), "yes") == 0;
}

}  // namespace

bool MenuItemRenderer::Parse(UiSystem::UiAttributeParser* p) {
    LabelGadgetRenderer::Parse(p);
    // The box's centre is kept apart from m_x, which the end of this method moves for a
    // left-aligned text.
    m_boxX = m_x;
    m_boxY = m_y;
    // Box sizes are design units, also for a relative row.
    if (p->FindAttribute("width")) m_boxWidth = ScreenX(p->GetAttributeValueFloat(224));
    m_boxHeight = p->FindAttribute("height") ? p->GetAttributeValueFloat(0) : 0;
    // A missing, zero or negative height becomes 30 design units.
    m_boxHeight = m_boxHeight > 0 ? ScreenY(m_boxHeight) : ScreenY(30);
    m_joinLeft = Yes(p, "lcon");
    m_joinRight = Yes(p, "rcon");
    if (p->FindAttribute("deco")) m_decorated = Yes(p, "deco");
    if (p->FindAttribute("divx")) m_dividerFraction = p->GetAttributeValueFloat(0.8f);
    m_field = p->FindAttribute("field_width") ? p->GetAttributeValueS32(FwFloatToInt(m_boxWidth))
                                              : FwFloatToInt(m_boxWidth);
    m_valign = FontDef::kMiddle;
    // A left-aligned text starts 9 inside the box's left edge: centre 300 and width 224 give 300 -
    // 112 + 9 = 197. SetPosition subtracts the same distance (112 - 9 = 103), so the two must
    // change together.
    if (m_align == FontDef::kLeft) m_x = m_boxX - m_boxWidth / 2 + 9;
    return true;
}

bool MenuItemRenderer::PostParse() {
    LabelGadgetRenderer::PostParse();
    m_box.Initialise(GetGadget());
    m_box.SetConnections(m_joinLeft, m_joinRight);
    m_arrow = GetGadget() ? GetGadget()->FindResource("arrowRight") : nullptr;
    return true;
}

// The selection comes from the row and the focus from its parent. A row without a parent, or
// either ability missing, counts as not highlighted.
bool MenuItemRenderer::IsHighlighted() const {
    UiSystem::GadgetBase* row = GetGadget();
    auto* selectable = row ? row->Find<UiSystem::ISelectableAbility>() : nullptr;
    UiSystem::GadgetBase* menu = row ? row->GetParent() : nullptr;
    auto* focusable = menu ? menu->Find<UiSystem::IFocusableAbility>() : nullptr;
    return selectable && selectable->IsSelected() && focusable && focusable->IsFocused();
}

bool MenuItemRenderer::Update() {
    if (!IsGadgetVisible()) return false;
    // A selected row of a menu without the focus looks like any other row.
    const bool highlighted = IsHighlighted();
    SetColour(highlighted ? 0xFFFFFFFFu : kTextColour);
    const Colour boxColour = highlighted ? kSelectedBoxColour : 0xFFFFFFFFu;
    // The box is built again only after it has moved. Its colour is set separately below, since
    // the highlight can change while the box stays in place.
    if (m_boxDirty) {
        m_box.Make(FwPoint(m_boxX, m_boxY, 0), FwVector4(m_boxWidth, m_boxHeight, 0, 0), boxColour);
        m_box.SetConnections(m_joinLeft, m_joinRight);
        m_boxDirty = false;
    }
    m_box.SetColour(boxColour);
    return LabelGadgetRenderer::Update();
}

bool MenuItemRenderer::Render() const {
    if (!IsGadgetVisible()) return false;
    // Drawn from back to front: box, divider, decoration, then the label's text.
    m_box.Render();
    if (m_decorated) {
        if (Graphics* g = Graphics::ms_pSingleton) {
            // The fraction counts from the box's left edge: centre 300, width 224 and 0.8 give 300
            // - 112 + 179.2 = 367.2.
            const float d = m_boxX - m_boxWidth / 2 + m_boxWidth * m_dividerFraction;
            g->DrawLine(FwPoint(d, m_boxY - m_boxHeight / 2, 0),
                        FwPoint(d, m_boxY + m_boxHeight / 2, 0), 0xFF000000u, false);
        }
        RenderDecoration();
    }
    return LabelGadgetRenderer::Render();
}

// Takes the box's centre and moves box and text together. An unchanged place does not mark the box
// for rebuilding.
void MenuItemRenderer::SetPosition(FwVector4 const& v) {
    if (v.x != m_boxX || v.y != m_boxY) {
        m_boxX = v.x;
        m_boxY = v.y;
        m_boxDirty = true;
    }
    const float shift = m_align == FontDef::kLeft ? m_boxWidth / 2 - 9 : 0;
    SetAbsolutePosition(FwVector4(v.x - shift, v.y, 0, 0));
}

void MenuItemRenderer::SetRelativePosition(PositionGadgetRendererContext const* c) {
    // Goes through SetPosition, not SetAbsolutePosition, so that the box follows the text.
    SetPosition(FwVector4(c->x + c->width * m_relX, c->y + c->height * m_relY, 0, 0));
}

void MenuItemRenderer::RenderDecoration() const {
    RenderingHelpers::DrawImage1to1(m_arrow, m_boxX + m_boxWidth / 2 - 20, m_boxY);
}

bool MenuItemFiltersRenderer::Parse(UiSystem::UiAttributeParser* p) {
    MenuItemRenderer::Parse(p);
    m_countColour = m_colour;
    // Replaces any field_width: the text has the whole box until Update knows the count and
    // narrows the field.
    m_field = FwFloatToInt(m_boxWidth);
    return true;
}

bool MenuItemFiltersRenderer::Update() {
    MenuItemRenderer::Update();
    if (!IsGadgetVisible()) return false;
    m_spinPhase += 0.01f;
    if (m_spinPhase > 1.0f) m_spinPhase = 0.0f;
    UiSystem::GadgetBase* row = GetGadget();
    // White on the highlight's red only: on a white box it would not show.
    m_countColour = IsHighlighted() ? 0xFFFFFFFFu : 0xFF404040u;
    // Without a plug m_lastCount keeps its -1, so RenderDecoration goes on drawing the busy mark.
    if (row->DataPlugs().Empty()) {
        if (!m_noPlugLogged)
            FwBasePrintf("%s: the row has no count plug; the count stays unknown\n", GetId());
        m_noPlugLogged = true;
        return true;
    }
    const int v = PlugInt(row->DataPlugs()[0]);
    // Formatting and a new text layout happen only when the count changes. An initial -1 equals
    // m_lastCount and changes nothing.
    if (v != m_lastCount) {
        if (v < 0)
            std::strcpy(m_countText, " ");
        else
            std::snprintf(m_countText, kCountSize, "%d", v);
        m_lastCount = v;
        // The count's width is estimated at 8 per character plus 4, and at least 24: "7" takes 24,
        // "1234" takes 36. In a box 224 wide the latter leaves the text 224 - 36 - 30 = 158.
        int w = 8 * int(std::strlen(m_countText)) + 4;
        if (w < 24) w = 24;
        m_field = FwFloatToInt(m_boxWidth) - w - 30;
        // The text is laid out again for the narrower field.
        if (m_plug) NotifyNewContent(m_plug->GetTyped()->GetHeader());
    }
    return true;
}

void MenuItemFiltersRenderer::RenderDecoration() const {
    // A negative count means not counted yet.
    if (m_lastCount < 0) {
        DrawSpinningBusy(GetGadget(), m_boxX + 91, m_y + 8, m_spinPhase, m_countColour);
        return;
    }
    if (m_font)
        m_font->PrintAt(FwFloatToInt(m_boxX + 100), FwFloatToInt(m_y), m_countColour,
                        TextView(m_countText), FontDef::kRight, FontDef::kMiddle, -1);
}
