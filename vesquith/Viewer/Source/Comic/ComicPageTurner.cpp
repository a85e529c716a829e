// The page-curl turn: the fold's motion and fade, the layer cuts and their polygons.
#include "Comic/ComicPageTurner.h"

#include <algorithm>
#include <cmath>

#include "Comic/ComicCanvas.h"
#include "Comic/FrameClock.h"

namespace ComicPageTurner {

namespace {
// Moves a slanting fold across a page frame by frame and cuts screen rectangles along it into the
// polygons each layer shows. Page::Turn advances the fold, sets the fade and refreshes two limit
// lines, one for the current and next page and one for the mirrored back. A limit getter hands a
// line to a PageLimiter, whose LimitSection clips it to a rectangle and appends the remaining
// polygon to a PageArea. The page rectangle must be set before SetTurnDirection, which comes
// before Init, and the limit lines mean nothing until the first Turn. Positions are pixels with y
// upwards.
constexpr float kDegreesToRadians = 0.01745328f;
// Outcodes of the clipping: left, top, right, bottom of the rectangle.
constexpr unsigned kLeft = 8, kTop = 4, kRight = 2, kBottom = 1;
// A clipping pass moves one end onto one edge; four edges bound it.
constexpr int kMaxClipSteps = 8;
// How far (pixels) a corner may lie beyond an area's edge and still count as covered: the
// rounding between two computations of one edge (a sliver that thin holds no pixel's centre).
constexpr float kCoverTolerance = 1.0f / 1024.0f;
}  // namespace

void Line::Draw() const {
    ComicCanvas& canvas = ComicCanvas::Get();
    canvas.StartPosition();
    canvas.SetPosition(x, y, angle);
    canvas.DrawLine(length, 0xFFFFFFFF);
    canvas.DrawLine(secondLength, 0xFFFFFFFF);
    canvas.ClearPosition();
}

void Hotspot::Draw() const {
    ComicCanvas& canvas = ComicCanvas::Get();
    canvas.StartPosition();
    canvas.SetPosition(x, y, 0.0f);
    canvas.DrawCircle(radius, 60, 0xFFFFFFFF);
    canvas.ClearPosition();
}

void PageArea::AddPoint(float x, float y, float u, float v) {
    if (m_count >= kMaxVertices) return;
    // The colour is copied into the vertex, so m_colour has to be set before the points are added.
    m_vertices[m_count++] = {u, v, m_colour, x, y, 0.0f};
}

void PageArea::Draw() const {
    if (m_count <= 2) return;
    if (m_filled)
        ComicCanvas::Get().DrawFilledTriFan(m_vertices, m_count, false);
    else
        ComicCanvas::Get().DrawTexturedTriFan(m_vertices, m_count, false);
}

bool PageArea::Covers(float left, float bottom, float right, float top) const {
    if (m_count < 3) return false;
    // The turn of the corners: every edge keeps the inside on that side.
    float twice = 0.0f;
    for (unsigned i = 0; i < m_count; ++i) {
        Graphics::Vertex const& a = m_vertices[i];
        Graphics::Vertex const& b = m_vertices[(i + 1) % m_count];
        // Shoelace sum: twice the signed area, positive for counterclockwise corners. Its sign
        // lets one set of tests serve both windings.
        twice += a.x * b.y - b.x * a.y;
    }
    if (!(twice != 0.0f)) return false;
    float const side = twice > 0.0f ? 1.0f : -1.0f;
    float const corners[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (unsigned i = 0; i < m_count; ++i) {
        Graphics::Vertex const& a = m_vertices[i];
        Graphics::Vertex const& b = m_vertices[(i + 1) % m_count];
        Graphics::Vertex const& c = m_vertices[(i + 2) % m_count];
        float ex = b.x - a.x, ey = b.y - a.y;
        // A polygon that is not convex is taken to cover nothing.
        if (side * (ex * (c.y - b.y) - ey * (c.x - b.x)) < 0.0f) return false;
        // A corner on an edge is inside: the page's own edges are shared with the cells'.
        float slack = kCoverTolerance * std::sqrt(ex * ex + ey * ey);
        // The cross product is the corner's distance from the edge times the edge's length, so the
        // tolerance is scaled too: an edge of 512 pixels gets a slack of 0.5. Repeated corners
        // give an edge of no length, which rejects nothing.
        for (auto const& corner : corners)
            if (side * (ex * (corner[1] - a.y) - ey * (corner[0] - a.x)) < -slack) return false;
    }
    return true;
}

bool PageLimiter::LimitSection(float left, float top, float right, float bottom, float uScale,
                               float vScale, bool& limited, PageArea& area) {
    // Clipping overwrites m_clipLine, so each rectangle has to start again from the whole line.
    Reset();
    limited = false;
    m_left = left * Platform::ms_screenWidth;
    m_right = right * Platform::ms_screenWidth;
    m_top = top * Platform::ms_screenHeight;
    m_bottom = bottom * Platform::ms_screenHeight;
    // An empty rectangle counts as hidden; the area functions divide by its width and height.
    if (m_right - m_left == 0.0f || m_top - m_bottom == 0.0f) return true;
    if (SectionIsDeepInsidePage()) {
        // Even a whole back section needs a polygon, because its vertices are shifted and its u
        // mirrored, which the plain rectangle lacks.
        if (m_limitType == BackPage) {
            limited = true;
            CollapseToCorner();
            CreateSection(uScale, vScale, area);
        }
        return false;
    }
    if (!ClipSection()) return true;
    // m_clipped tells that the line crosses the rectangle. If it does not, the line left by
    // ClipSection lies outside, so the back swaps it for a corner, while the other layers keep
    // their rectangle.
    if (m_clipped || m_limitType == BackPage) {
        limited = true;
        if (!m_clipped) CollapseToCorner();
        CreateSection(uScale, vScale, area);
    }
    return false;
}

// A line of no length in this corner makes the area functions list the whole rectangle. Left to
// right, for 0 to 100 each way, the points are (100,0) twice, (100,100), (0,100), (0,0) and
// (100,0).
void PageLimiter::CollapseToCorner() {
    float x = m_readMode == LeftToRight ? m_right : m_left;
    m_clipLine = {x, m_bottom, x, m_bottom};
}

// Finds rectangles wholly on the layer's side without clipping. Left to right the fold leans right
// as it rises, so its start is its leftmost point: once that is past m_right, the rectangle still
// shows just the current page. The back's line leans left, so its end is compared instead.
bool PageLimiter::SectionIsDeepInsidePage() const {
    Segment const& l = m_clipLine;
    bool ltr = m_readMode == LeftToRight;
    switch (m_limitType) {
        case CurrPage:
            return l.endY < m_bottom || (ltr ? l.startX > m_right : l.startX < m_left);
        case NextPage:
            return l.startY > m_top || (ltr ? l.endX < m_left : l.endX > m_right);
        case BackPage:
            return ltr ? l.endX > m_right : l.endX < m_left;
    }
    return false;
}

// Points on an edge count as inside. ClipSection relies on it: an end set exactly onto an edge
// loses that bit, and the next step can move on.
unsigned PageLimiter::OutCode(float x, float y) const {
    unsigned code = 0;
    if (x < m_left) code |= kLeft;
    if (y > m_top) code |= kTop;
    if (x > m_right) code |= kRight;
    if (y < m_bottom) code |= kBottom;
    return code;
}

bool PageLimiter::ClipSection() {
    // The lower end goes first, because the area functions take start as the line's bottom and end
    // as its top.
    bool startFirst = m_clipLine.startY <= m_clipLine.endY;
    float x0 = startFirst ? m_clipLine.startX : m_clipLine.endX;
    float y0 = startFirst ? m_clipLine.startY : m_clipLine.endY;
    float x1 = startFirst ? m_clipLine.endX : m_clipLine.startX;
    float y1 = startFirst ? m_clipLine.endY : m_clipLine.startY;
    for (int step = 0; step < kMaxClipSteps; ++step) {
        unsigned code0 = OutCode(x0, y0), code1 = OutCode(x1, y1);
        // No bits mean both ends are inside. A shared bit means the whole line lies beyond one
        // edge, so the side it is on decides whether the rectangle shows.
        if ((code0 | code1) == 0 || (code0 & code1)) {
            m_clipLine = {x0, y0, x1, y1};
            if (code0 & code1) return SectionIsInsidePage(code0, code1);
            m_clipped = true;
            return true;
        }
        float dx = x1 - x0, dy = y1 - y0;
        bool moveEnd = code0 == 0;
        float& x = moveEnd ? x1 : x0;
        float& y = moveEnd ? y1 : y0;
        unsigned code = moveEnd ? code1 : code0;
        // The other end lacks this bit, or the shared-bit test would have returned, so neither
        // divisor is zero. With a left edge at 0, a line from (-50,0) to (50,100) has its first
        // end moved to (0,50).
        if (code & (kLeft | kRight)) {
            float edge = (code & kLeft) ? m_left : m_right;
            y += (edge - x) * dy / dx;
            x = edge;
        } else {
            float edge = (code & kBottom) ? m_bottom : m_top;
            x += (edge - y) * dx / dy;
            y = edge;
        }
    }
    // Only a line of non-finite ends gets here: nothing of it lies in the rectangle.
    return false;
}

// Left to right, a line wholly right of or below the rectangle leaves it on the current page, and
// one wholly left of or above it leaves it on the next.
bool PageLimiter::SectionIsInsidePage(unsigned code0, unsigned code1) const {
    bool ltr = m_readMode == LeftToRight;
    unsigned mask = 0;
    switch (m_limitType) {
        case CurrPage:
            mask = kBottom | (ltr ? kRight : kLeft);
            break;
        case NextPage:
            mask = kTop | (ltr ? kLeft : kRight);
            break;
        case BackPage:
            mask = kTop | (ltr ? kRight : kLeft);
            break;
    }
    return (code0 & code1 & mask) != 0;
}

// Goes up the line and then clockwise through the corners to its right. A line that leaves through
// the left edge has the top left corner on this side too, hence the first test.
void PageLimiter::CalculateRhsArea(float uScale, float vScale, PageArea& area) const {
    Segment const& l = m_clipLine;
    float width = m_right - m_left, height = m_top - m_bottom;
    auto add = [&](float x, float y) {
        area.AddPoint(x, y, (1.0f - (m_right - x) / width) * uScale, (m_top - y) / height * vScale);
    };
    add(l.startX, l.startY);
    add(l.endX, l.endY);
    if (l.endX <= m_left) area.AddPoint(m_left, m_top, 0.0f, 0.0f);
    if (l.endX < m_right) area.AddPoint(m_right, m_top, uScale, 0.0f);
    if (l.startX < m_right) area.AddPoint(m_right, m_bottom, uScale, vScale);
    if (l.startX <= m_left) area.AddPoint(m_left, m_bottom, 0.0f, vScale);
}

// The same for the left side, counterclockwise. A vertical cut at 60 through 0 to 100 each way
// gives (60,0), (60,100), (0,100) and (0,0), with u 0.6 on the cut at scale 1.
void PageLimiter::CalculateLhsArea(float uScale, float vScale, PageArea& area) const {
    Segment const& l = m_clipLine;
    float width = m_right - m_left, height = m_top - m_bottom;
    auto add = [&](float x, float y) {
        area.AddPoint(x, y, (1.0f - (m_right - x) / width) * uScale, (m_top - y) / height * vScale);
    };
    add(l.startX, l.startY);
    add(l.endX, l.endY);
    if (m_right <= l.endX) area.AddPoint(m_right, m_top, uScale, 0.0f);
    if (m_left < l.endX) area.AddPoint(m_left, m_top, 0.0f, 0.0f);
    if (m_left < l.startX) area.AddPoint(m_left, m_bottom, 0.0f, vScale);
    if (m_right <= l.startX) area.AddPoint(m_right, m_bottom, uScale, vScale);
}

// The scales are ignored: mirroring by 1 - u needs u to run from 0 to 1.
void PageLimiter::CreateBackSection(float, float, PageArea& area) const {
    unsigned first = area.m_count;
    if (m_readMode == LeftToRight)
        CalculateLhsArea(1.0f, 1.0f, area);
    else
        CalculateRhsArea(1.0f, 1.0f, area);
    // The back is the mirror image of the page.
    for (unsigned i = first; i < area.m_count; ++i) {
        Graphics::Vertex& vertex = area.m_vertices[i];
        vertex.x -= m_pageX;
        vertex.y -= m_pageY;
        vertex.u = 1.0f - vertex.u;
    }
}

void PageLimiter::CreateNextSection(float uScale, float vScale, PageArea& area) const {
    if (m_readMode == LeftToRight)
        CalculateRhsArea(uScale, vScale, area);
    else
        CalculateLhsArea(uScale, vScale, area);
}

void PageLimiter::CreateCurrSection(float uScale, float vScale, PageArea& area) const {
    if (m_readMode == LeftToRight)
        CalculateLhsArea(uScale, vScale, area);
    else
        CalculateRhsArea(uScale, vScale, area);
}

void PageLimiter::CreateSection(float uScale, float vScale, PageArea& area) const {
    switch (m_limitType) {
        case CurrPage:
            CreateCurrSection(uScale, vScale, area);
            break;
        case NextPage:
            CreateNextSection(uScale, vScale, area);
            break;
        case BackPage:
            CreateBackSection(uScale, vScale, area);
            break;
    }
}

Page::Page() {
    m_foldLine.angle = 45.0f;
    m_backLine.angle = 0.0f;
}

// Puts the fold on the edge where the turn starts, with the angles UpdateTurnPosition gives there.
void Page::SetTurnDirection(TurnDirection direction) {
    m_turnDirection = direction;
    bool forward = direction == TurnForward;
    float position = forward ? m_x + m_width : m_x;
    m_foldLine.x = m_backLine.x = m_hotspot.x = position;
    m_foldLine.angle = forward ? 45.0f : 90.0f;
    m_backLine.angle = forward ? 0.0f : 90.0f;
}

// Zero and negative speeds become 1. With m_byTime set, the next frame replaces the value by its
// own.
float Page::SetTurnSpeed(float speed) {
    m_speed = speed <= 0.0f ? 1.0f : std::min(speed, 100.0f);
    return m_speed;
}

void Page::Init() {
    float scale = m_height / 480.0f;
    m_foldLine.y = m_y;
    m_foldLine.length = m_height + scale * 100.0f;
    m_foldLine.secondLength = scale * -30.0f;
    m_backLine.x = m_foldLine.x;
    m_backLine.y = m_y;
    m_backLine.length = m_foldLine.length;
    m_backLine.secondLength = -120.0f;
    m_hotspot = {m_foldLine.x, m_y, 10.0f};
    bool forward = m_turnDirection == TurnForward;
    // Forwards the page starts opaque; backwards it starts at alpha 0 and HandleFadeOut brings it
    // in.
    m_colour = forward ? 0xFFFFFFFF : 0x00FFFFFF;
    m_speedFactor = forward ? 1.0f - m_speedVariation * 0.5f : 1.0f + m_speedVariation * 0.5f;
    m_elapsed = 0;
    m_finished = false;
    m_turning = false;
}

bool Page::Turn() {
    return Turn(KernelFrameMilliseconds());
}

bool Page::Turn(float frameMilliseconds) {
    UpdateTurnPosition(frameMilliseconds);
    CalculateLimits();
    return m_turning;
}

void Page::UpdateTurnPositionByTime(float frameMilliseconds) {
    m_elapsed += frameMilliseconds > 0.0f ? unsigned(frameMilliseconds) : 0u;
    // The frame's share of the turn time, in pixels: 16 ms of 400 on a page 1000 wide gives 40. A
    // turn time of 0 is taken as 1 to avoid dividing by zero.
    m_speed = m_width * (frameMilliseconds / float(m_turnTime ? m_turnTime : 1));
}

float Page::UpdateTurnPositionBySpeed() {
    float variation = m_speedVariation;
    // The factor changes with the distance moved. At a variation of 0.5 it climbs from 0.75 to
    // 1.25 forwards and falls from 1.25 to 0.75 backwards; 40 pixels of 1000 change it by 0.02.
    float step = m_width > 0.0f ? variation * m_speed / m_width : 0.0f;
    if (m_turnDirection == TurnForward) {
        m_speedFactor = std::min(m_speedFactor + step, 1.0f + variation * 0.5f);
        return m_foldLine.x - m_speed * m_speedFactor;
    }
    m_speedFactor = std::max(m_speedFactor - step, 1.0f - variation * 0.5f);
    return m_foldLine.x + m_speed * m_speedFactor;
}

void Page::UpdateTurnPosition(float frameMilliseconds) {
    m_finished = false;
    m_turning = true;
    if (m_byTime) UpdateTurnPositionByTime(frameMilliseconds);
    float position = UpdateTurnPositionBySpeed();
    if (position < m_x || position > m_x + m_width) {
        // This must see the position before the clamp, which would bring it back into range and
        // keep the turn from ending. Landing exactly on the edge does not finish the turn.
        ValidateTurnPosition(position);
        position = std::clamp(position, m_x, m_x + m_width);
    }
    HandleFadeOut(position);
    m_foldLine.x = m_backLine.x = m_hotspot.x = position;
    float width = m_width > 0.0f ? m_width : 1.0f;
    m_foldLine.angle = 90.0f - (position - m_x) * 45.0f / width;
    m_backLine.angle = 90.0f - (position - m_x) * 90.0f / width;
}

void Page::ValidateTurnPosition(float position) {
    if (position < m_x || position > m_x + m_width) {
        m_finished = true;
        m_turning = false;
    }
}

void Page::HandleFadeOut(float position) {
    float zone = m_width * 25.0f / 100.0f;
    float distance = position - m_x;
    bool forward = m_turnDirection == TurnForward;
    // Alpha falls evenly over the quarter next to the left edge: on a page 1000 wide, 125 pixels
    // from it gives 127.
    if (distance < zone) {
        float alpha = zone > 0.0f ? distance / zone * 255.0f : 0.0f;
        unsigned a = alpha > 0.0f ? unsigned(alpha) : 0u;
        if (!forward) a = std::min(a, 255u);
        m_colour = (m_colour & 0x00FFFFFF) | (a << 24);
    } else if (!forward) {
        // A step can jump out of the zone from a partly transparent value, so the page is made
        // opaque here.
        m_colour |= 0xFF000000;
    }
}

void Page::CalculateLimits() {
    float angle = m_foldLine.angle * kDegreesToRadians;
    float length = m_foldLine.length;
    m_currLimitLine = {m_foldLine.x, m_foldLine.y, m_foldLine.x + length * std::cos(angle),
                       m_foldLine.y + length * std::sin(angle)};
    // The fold mirrored about the page's vertical centre line, wherever the page lies.
    float mirrored = m_x + (m_x + m_width - m_hotspot.x);
    // The supplementary angle makes the mirrored line lean the other way.
    float backAngle = (180.0f - m_foldLine.angle) * kDegreesToRadians;
    m_backLimitLine = {mirrored, m_hotspot.y, mirrored + length * std::cos(backAngle),
                       m_hotspot.y + length * std::sin(backAngle)};
}

void Page::HandLimit(PageLimiter& limiter, PageLimiter::Segment const& line,
                     PageLimiter::PageLimitType type) const {
    PageLimiter::Segment handed = line;
    // The motion is worked out left to right; the other mode mirrors the line about the page's
    // centre. With m_x 0 and a width of 1000, x 900 becomes 100.
    if (m_readMode == RightToLeft) {
        float mirror = 2.0f * m_x + m_width;
        handed.startX = mirror - handed.startX;
        handed.endX = mirror - handed.endX;
    }
    limiter.SetLine(handed);
    limiter.SetLimitType(type, m_readMode);
    limiter.SetPageInfo(m_x, m_y, m_width);
}

void Page::GetCurrPageLimit(PageLimiter& limiter) const {
    HandLimit(limiter, m_currLimitLine, PageLimiter::CurrPage);
}
void Page::GetNextPageLimit(PageLimiter& limiter) const {
    HandLimit(limiter, m_currLimitLine, PageLimiter::NextPage);
}
void Page::GetBackPageLimit(PageLimiter& limiter) const {
    HandLimit(limiter, m_backLimitLine, PageLimiter::BackPage);
}

void Page::ApplyBackpageTranslateAndRotate() const {
    ComicCanvas& canvas = ComicCanvas::Get();
    canvas.StartPosition();
    if (m_readMode == LeftToRight) {
        // A forward turn starts with -90 degrees at the right edge and no offset, and ends
        // unrotated at the left edge, offset by minus one page width.
        canvas.SetPosition(m_hotspot.x, m_hotspot.y, m_backLine.angle - 90.0f);
        canvas.SetPosition(m_hotspot.x - (m_x + m_width), 0.0f, 0.0f);
    } else {
        float d = (m_x + m_width) - m_hotspot.x;
        canvas.SetPosition(m_x + d, m_hotspot.y, 90.0f - m_backLine.angle);
        canvas.SetPosition(d - m_width, 0.0f, 0.0f);
    }
    canvas.SetAlphaBlendState(true);
}

// Has to follow each ApplyBackpageTranslateAndRotate, or its position and blending stay set for
// later drawing.
void Page::ClearBackpageTranslateAndRotate() const {
    ComicCanvas& canvas = ComicCanvas::Get();
    canvas.ClearPosition();
    canvas.SetAlphaBlendState(false);
}

}  // namespace ComicPageTurner
