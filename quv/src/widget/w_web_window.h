// The engine-window work the web view and the map view share: the engine's textures become web
// planes drawn as the view's draw parts, the page size becomes the view box, touch points turn
// into page pixels and the view's size reaches the engine.
#pragma once

#include <kiv/wbc.h>

#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "widget/w_scroll_view_base.h"

namespace quv {
class WebPlane;
}

namespace quv::ui::webwindow {

// A web plane of `width` x `height` for the engine to paint, kept in `planes` and drawn by
// `view`; 0, or 0x80AF0001 without an out pointer or memory.
int32_t CreateTexture(Widget& view, std::vector<WebPlane*>& planes, int width, int height,
                      WbcTexturePeer** out);
// `obj` becomes one of `view`'s draw parts, sized with the view; 0x80AF0001 for null.
int32_t AddDrawObj(Widget& view, graph::DrawObj* obj);
// The view box becomes a page of `width` x `height` centred on the origin, the inner view
// takes the view's size, and the view shows the page's top-left corner at once.
void FitPage(ScrollViewBase& view, int width, int height);
// A point in the view's frame (origin at its centre, y up) as page pixels (origin top-left).
math::v2 ToPagePixels(const Widget& view, const math::v2& point);
// After the view's size changed: its draw parts, scroll layout and range follow, and the
// engine's window takes the new size.
void UpdateSize(ScrollViewBase& view, WbcBrowserComponent* component);

}  // namespace quv::ui::webwindow
