// ComicPageTurner: the geometry of the page-curl turn. A fold line sweeps across the screen
// page; Page moves it over time and fades the turning page, PageLimiter cuts one screen
// rectangle against it for one layer (current page, next page, back of the turning page), and
// PageArea holds the cut polygon and draws it as a fan.
#pragma once

#include <cstdint>

#include "Graphics/Graphics.h"
#include "Textures/Texture.h"

namespace ComicPageTurner {

enum ReadMode : int32_t { LeftToRight = 0, RightToLeft = 1 };

struct Line {
    float x = 0.0f, y = 0.0f, angle = 0.0f, length = 0.0f, secondLength = 0.0f;
    void Draw() const;
};

struct Hotspot {
    float x = 0.0f, y = 0.0f, radius = 0.0f;
    void Draw() const;
};

class PageArea {
public:
    static constexpr unsigned kMaxVertices = 10;

    void Clear() {
        m_count = 0;
        m_colour = 0xFFFFFFFF;
    }
    void AddPoint(float x, float y, float u, float v);
    unsigned Size() const { return m_count; }
    // A fan of more than two corners, textured unless filled.
    void Draw() const;
    // True when the area, a convex polygon, holds the whole rectangle (screen pixels).
    bool Covers(float left, float bottom, float right, float top) const;

    Graphics::Vertex m_vertices[kMaxVertices] = {};
    uint32_t m_count = 0;
    uint32_t m_colour = 0xFFFFFFFF;
    bool m_filled = false;
};

class PageLimiter {
public:
    enum PageLimitType : int32_t { CurrPage = 0, NextPage = 1, BackPage = 2 };
    struct Segment {
        float startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;
    };

    void SetPageInfo(float x, float y, float width) {
        m_pageX = x;
        m_pageY = y;
        m_pageWidth = width;
    }
    void SetLimitType(PageLimitType type, ReadMode mode) {
        m_limitType = type;
        m_readMode = mode;
    }
    void SetLine(Segment const& line) { m_line = line; }
    void Reset() {
        m_clipLine = m_line;
        m_clipped = false;
    }
    // The rectangle in screen fractions (y upwards). True when the layer hides it; otherwise
    // `limited` tells whether the polygon in `area` replaces it.
    bool LimitSection(float left, float top, float right, float bottom, float uScale, float vScale,
                      bool& limited, PageArea& area);

    void CalculateRhsArea(float uScale, float vScale, PageArea& area) const;
    void CalculateLhsArea(float uScale, float vScale, PageArea& area) const;
    void CreateBackSection(float uScale, float vScale, PageArea& area) const;
    void CreateNextSection(float uScale, float vScale, PageArea& area) const;
    void CreateCurrSection(float uScale, float vScale, PageArea& area) const;
    void CreateSection(float uScale, float vScale, PageArea& area) const;
    bool SectionIsInsidePage(unsigned code0, unsigned code1) const;
    bool ClipSection();
    bool SectionIsDeepInsidePage() const;

    Segment const& GetClipLine() const { return m_clipLine; }

private:
    unsigned OutCode(float x, float y) const;
    void CollapseToCorner();

    float m_pageX = 0.0f, m_pageY = 0.0f, m_pageWidth = 0.0f;
    Segment m_line;
    Segment m_clipLine;
    float m_top = 0.0f, m_bottom = 0.0f, m_left = 0.0f, m_right = 0.0f;
    PageLimitType m_limitType = CurrPage;
    ReadMode m_readMode = LeftToRight;
    bool m_clipped = false;
};

class Page {
public:
    enum TurnDirection : int32_t { TurnForward = 0, TurnBackward = 1 };

    Page();
    void SetTurnDirection(TurnDirection direction);
    void SetReadMode(ReadMode mode) { m_readMode = mode; }
    float SetTurnSpeed(float speed);
    void Init();
    // Advances the fold by the kernel's frame time (or the one given); false once finished.
    bool Turn();
    bool Turn(float frameMilliseconds);
    void GetCurrPageLimit(PageLimiter& limiter) const;
    void GetNextPageLimit(PageLimiter& limiter) const;
    void GetBackPageLimit(PageLimiter& limiter) const;
    void ApplyBackpageTranslateAndRotate() const;
    void ClearBackpageTranslateAndRotate() const;
    void Release() { m_pTexture.Reset(); }

    void UpdateTurnPosition(float frameMilliseconds);
    float UpdateTurnPositionBySpeed();
    void UpdateTurnPositionByTime(float frameMilliseconds);
    void ValidateTurnPosition(float position);
    void HandleFadeOut(float position);
    void CalculateLimits();

    float GetTurnPosition() const { return m_foldLine.x; }
    uint32_t GetAlpha() const { return m_colour >> 24; }

    float m_x = 0.0f, m_y = 0.0f, m_width = 0.0f, m_height = 0.0f;
    TexturePtr m_pTexture;
    Line m_foldLine;
    Line m_backLine;
    Hotspot m_hotspot;
    TurnDirection m_turnDirection = TurnForward;
    ReadMode m_readMode = LeftToRight;
    uint32_t m_turnTime = 1;
    uint32_t m_elapsed = 0;
    float m_speed = 5.0f;
    float m_speedFactor = 1.0f;
    float m_speedVariation = 0.0f;
    PageLimiter::Segment m_currLimitLine;
    PageLimiter::Segment m_backLimitLine;
    bool m_finished = false;
    bool m_turning = false;
    bool m_byTime = true;
    uint32_t m_colour = 0xFF0000FF;

private:
    void HandLimit(PageLimiter& limiter, PageLimiter::Segment const& line,
                   PageLimiter::PageLimitType type) const;
};

}  // namespace ComicPageTurner
