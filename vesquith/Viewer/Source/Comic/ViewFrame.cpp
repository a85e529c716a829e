// ViewFrame: conversions between centre and height and the four edges.
#include "Comic/ViewFrame.h"

void ViewFrame::SetFromEdges(Edges const& edges) {
    m_x = (edges.minX + edges.maxX) * 0.5f;
    m_y = (edges.minY + edges.maxY) * 0.5f;
    m_height = edges.maxY - edges.minY;
}

void ViewFrame::GetFrameOfHeight(float height, Edges& edges) const {
    float halfWidth = height * m_aspect * 0.5f;
    edges.minX = m_x - halfWidth;
    edges.maxX = m_x + halfWidth;
    edges.minY = m_y - height * 0.5f;
    edges.maxY = m_y + height * 0.5f;
}
