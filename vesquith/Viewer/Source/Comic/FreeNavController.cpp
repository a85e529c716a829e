// FreeNavController: zoom limits from the spread's largest mip, edge restriction and moves.
#include "Comic/FreeNavController.h"

#include <algorithm>
#include <cmath>

float FreeNavController::WholePageHeight(float aspect) {
    // A spread wider than the screen is shown whole in width.
    return aspect > ComicScreenAspect() ? aspect / ComicScreenAspect() : 1.0f;
}

float FreeNavController::FullPageHeight() const {
    return WholePageHeight(Aspect());
}

void FreeNavController::SetSpread(Spread const* spread) {
    m_spread = spread;
    MipSet const* set = spread ? spread->GetMipSet() : nullptr;
    m_pixelHeight = set && set->mipCount ? float(set->GetMips()[0].height) : 0.0f;
    m_maxLogHeight = std::log2(FullPageHeight() * 1.25f);
    // At the largest zoom 1.1 screen heights of source pixels fill the screen.
    m_minLogHeight = m_pixelHeight > 0.0f
                         ? std::log2(1.1f * Platform::ms_screenHeight / m_pixelHeight)
                         : m_maxLogHeight;
    Reset();
}

void FreeNavController::Reset() {
    m_y = 0.5f;
    m_x = Aspect() * 0.5f;
    m_height = FullPageHeight();
    m_logHeight = std::log2(m_height);
}

void FreeNavController::Restrict() {
    // A margin of 100 source pixels (none without a spread's pixel height), and never less
    // than half the view or the whole spread where it is smaller: a pan or drag may move the
    // spread aside but never off the screen. A spread of fewer than 100 pixels keeps all of
    // itself in view: a larger margin would push it off the screen it has to stay on.
    float pixels = m_pixelHeight > 0.0f ? m_height * 100.0f / m_pixelHeight : 0.0f;
    float width = m_height * 16.0f / 9.0f;
    float marginY = std::min(std::max(pixels, std::min(1.0f, m_height * 0.5f)), 1.0f);
    float marginX = std::min(std::max(pixels, std::min(Aspect(), width * 0.5f)), Aspect());
    // When the bounds cross, the lower one wins.
    m_y = std::max(marginY - m_height * 0.5f, std::min(m_y, 1.0f + m_height * 0.5f - marginY));
    m_x = std::max(marginX - width * 0.5f, std::min(m_x, Aspect() + width * 0.5f - marginX));
}

void FreeNavController::Update(ViewFrame* frame) {
    Restrict();
    frame->SetFromPosAndHeight(m_x, m_y, m_height);
}

void FreeNavController::Set(ViewFrame const* frame) {
    frame->GetAsPosAndHeight(m_x, m_y, m_height);
    m_logHeight = std::log2(m_height);
}

void FreeNavController::GetFullScreenParamsAsPosAndHeight(float& x, float& y, float& height) const {
    x = Aspect() * 0.5f;
    y = 0.5f;
    height = FullPageHeight();
}

void FreeNavController::ZoomIn(float frameSeconds) {
    // A step past the limit is dropped whole.
    float candidate = m_logHeight - m_zoomSpeed * frameSeconds;
    if (candidate < m_minLogHeight) return;
    m_logHeight = candidate;
    m_height = std::exp2(candidate);
}

void FreeNavController::ZoomOut(float frameSeconds) {
    float candidate = m_logHeight + m_zoomSpeed * frameSeconds;
    if (candidate > m_maxLogHeight) return;
    m_logHeight = candidate;
    m_height = std::exp2(candidate);
}

void FreeNavController::SetZoom(float logHeight, FwVector const& centre) {
    if (!(logHeight <= m_maxLogHeight)) return;  // no zoom-in limit for a pinch
    float height = std::exp2(logHeight);
    float change = height - m_height;
    m_height = height;
    m_logHeight = logHeight;
    m_x -= (centre.X() - 0.5f) * change;
    m_y += (centre.Y() - 0.5f) * change;
}
