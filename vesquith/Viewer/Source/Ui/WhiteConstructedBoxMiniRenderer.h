// The white box of menu rows and tabs: fifteen pieces in five rows and three columns, sized by
// the corner texture, that can run on seamlessly into a neighbour on either side.
#pragma once

#include "Ui/BoxPieces.h"
#include "UiSystem/source/UiResources.h"

class WhiteConstructedBoxMiniRenderer {
public:
    static constexpr int kPieces = 15;
    static char const* const kResourceIds[kPieces];

    void Initialise(UiSystem::GadgetBase* gadget);
    void Make(FwPoint const& centre, FwVector4 const& size, Colour colour);
    void SetConnections(bool joinLeft, bool joinRight);
    void SetColour(Colour colour) { m_colour = colour; }
    Colour GetColour() const { return m_colour; }
    void Render() const;

    BoxPiece const& Piece(int i) const { return m_pieces[i]; }

private:
    float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    Colour m_colour = 0xFFFFFFFFu;
    UiResources::IResource* m_resources[kPieces] = {};
    BoxPiece m_pieces[kPieces];
    bool m_joinedLeft = false, m_joinedRight = false;
};
