// The "consbox" renderer: a frame of nine textured pieces (32-unit corners, stretched edges and
// centre) around a box of the given size.
#pragma once

#include "Ui/BoxPieces.h"
#include "Ui/ViewerGadgetRendererBase.h"

class ConstructedBoxRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr int kPieces = 9;
    static char const* const kResourceIds[kPieces];
    static constexpr float kCorner = 32.0f;

    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Render() const override;
    void SetSize(FwVector4 const& size) override;
    void SetColour(Colour c) override { m_frameColour = c; }
    void Make();

    BoxPiece const& Piece(int i) const { return m_pieces[i]; }
    float BoxWidth() const { return m_boxWidth; }
    float BoxHeight() const { return m_boxHeight; }
    Colour FrameColour() const { return m_frameColour; }

protected:
    float m_boxWidth = 0, m_boxHeight = 0;
    Colour m_frameColour = 0xFFFFFFFFu;
    float m_centreX = 0, m_centreY = 0;
    BoxPiece m_pieces[kPieces];
};
