// The "titlebar" renderer: a bar of a left cap, a stretched middle and a right cap, built
// around its position rounded to whole units.
#pragma once

#include "Ui/BoxPieces.h"
#include "Ui/ViewerGadgetRendererBase.h"

class TitleBarRenderer : public ViewerGadgetRendererBase {
public:
    enum { kLeft, kRight, kMiddle, kPieces };
    static char const* const kResourceIds[kPieces];

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    void SetSize(FwVector4 const& size) override;
    void SetColour(Colour c) override { m_colour = c; }
    void SetAlpha(float a) override { m_colour = WithAlpha(m_colour, a); }
    // Builds the pieces; nothing changes without a width or without the left cap's texture
    // (its size is the caps' size).
    void Make();

    BoxPiece const& Piece(int i) const { return m_pieces[i]; }
    float BarWidth() const { return m_barWidth; }
    Colour GetColour() const { return m_colour; }

private:
    float m_barWidth = 0;
    Colour m_colour = 0xFFFFFFFFu;
    BoxPiece m_pieces[kPieces];
};
