// FreeNavController: free zoom and pan over one spread, the zoom kept as the base-2 logarithm
// of the view height between a zoom-in and a zoom-out limit.
#pragma once

#include "Comic/ComicHeader.h"
#include "Comic/FrameClock.h"
#include "Comic/ViewFrame.h"
#include "Fp/FwMath.h"

class FreeNavController {
public:
    FreeNavController() = default;

    void SetSpread(Spread const* spread);
    void Reset();
    // Keeps at least 100 source pixels of the spread in view at every edge.
    void Restrict();
    void Update(ViewFrame* frame);
    void Set(ViewFrame const* frame);

    void GetFullScreenParamsAsPosAndHeight(float& x, float& y, float& height) const;
    // The view height that shows a spread of that aspect whole.
    static float WholePageHeight(float aspect);
    float GetZoom() const { return m_logHeight; }

    // Button zoom and stick pan scale by the kernel's last frame time; the forms with an
    // explicit time in seconds serve callers that have their own.
    void ZoomIn() { ZoomIn(KernelFrameSeconds()); }
    void ZoomOut() { ZoomOut(KernelFrameSeconds()); }
    void ZoomIn(float frameSeconds);
    void ZoomOut(float frameSeconds);
    // A pinch: centre in screen fractions (0 to 1).
    void SetZoom(float logHeight, FwVector const& centre);
    void SetMoveX(float value) { m_x += value * m_panSpeed * KernelFrameSeconds() * m_height; }
    void SetMoveY(float value) { m_y += value * m_panSpeed * KernelFrameSeconds() * m_height; }
    void SetMoveX(float value, float scale) { m_x += value * scale * m_height; }
    void SetMoveY(float value, float scale) { m_y += value * scale * m_height; }

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetHeight() const { return m_height; }
    float GetMinLogHeight() const { return m_minLogHeight; }
    float GetMaxLogHeight() const { return m_maxLogHeight; }
    Spread const* GetSpread() const { return m_spread; }

private:
    float Aspect() const { return m_spread ? m_spread->aspect : 1.0f; }
    float FullPageHeight() const;

    float m_x = 0.5f;
    float m_y = 0.5f;
    float m_logHeight = 0.0f;
    float m_height = 1.0f;
    float m_minLogHeight = 0.0f;
    float m_maxLogHeight = 0.0f;
    float m_panSpeed = 1.2f;
    float m_zoomSpeed = 1.8f;
    Spread const* m_spread = nullptr;
    float m_pixelHeight = 0.0f;
};
