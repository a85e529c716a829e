// ViewFrame: the camera rectangle over a spread, in spread-height units (y from the top).
#pragma once

#include "Graphics/Graphics.h"

// The aspect of the drawing space the comic is shown in (480 / 272).
inline float ComicScreenAspect() {
    return Platform::ms_screenWidth / Platform::ms_screenHeight;
}

class ViewFrame {
public:
    struct Edges {
        float minX;
        float maxX;
        float minY;
        float maxY;
    };

    ViewFrame() = default;

    void SetFromPosAndHeight(float x, float y, float height) {
        m_x = x;
        m_y = y;
        m_height = height;
    }
    void SetFromPosAndWidth(float x, float y, float width) {
        SetFromPosAndHeight(x, y, width / m_aspect);
    }
    void SetFromEdges(Edges const& edges);
    void GetAsPosAndHeight(float& x, float& y, float& height) const {
        x = m_x;
        y = m_y;
        height = m_height;
    }
    void GetFrame(Edges& edges) const { GetFrameOfHeight(m_height, edges); }
    // The frame grown by a fifth in both directions: the area whose tiles are fetched.
    void GetExpandedFrame(Edges& edges) const { GetFrameOfHeight(m_height * 1.2f, edges); }
    void AdjustForRestrictAnimZoom() {}
    float GetAspect() const { return m_aspect; }

private:
    void GetFrameOfHeight(float height, Edges& edges) const;

    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_height = 1.0f;
    float m_aspect = ComicScreenAspect();
};
