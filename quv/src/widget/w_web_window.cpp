// The engine-window work the web view and the map view share.
#include "widget/w_web_window.h"

#include <new>
#include <utility>

#include "webcore/webcore.h"
#include "webcore/webplane.h"

namespace quv::ui::webwindow {

using math::v2;
using math::v4;

namespace {
// Plane vectors grow by this many entries whenever they are full.
constexpr size_t kPlaneGrowth = 10;
}  // namespace

int32_t CreateTexture(Widget& view, std::vector<WebPlane*>& planes, int width, int height,
                      WbcTexturePeer** out) {
    // Tested before the allocation, so no plane is made that could not be handed back.
    if (!out) return kWebErrorMissing;
    auto* plane = new (std::nothrow) WebPlane();
    if (!plane) return kWebErrorMissing;
    plane->SetSize(math::v3(float(width), float(height), 0));
    // Growth goes in fixed steps: a full vector with capacity 10 is reserved to 20.
    if (planes.size() == planes.capacity()) planes.reserve(planes.capacity() + kPlaneGrowth);
    planes.push_back(plane);
    // `planes` keeps a bare pointer, while the draw part holds the same plane through a SharedPtr.
    AddDrawObj(view, plane);
    *out = plane;
    return 0;
}

int32_t AddDrawObj(Widget& view, graph::DrawObj* obj) {
    if (!obj) return kWebErrorMissing;
    Widget::DrawPart part;
    part.draw_obj = common::SharedPtr<graph::DrawObj>(obj);
    part.check_state = true;
    // This flag is what makes UpdateSize resize the object along with the view.
    part.sync_size = true;
    part.draw_forward = false;
    view.m_draw_parts.push_back(std::move(part));
    return 0;
}

void FitPage(ScrollViewBase& view, int width, int height) {
    const float W = float(width), H = float(height);
    // The order is left, top, right, bottom: a page of 960 x 2000 gives -480, 1000, 480, -1000.
    view.SetViewBox(v4(-W / 2, H / 2, W / 2, -H / 2));
    ScrollViewParent* inner = view.GetView();
    if (!inner) return;
    const v2& vb = view.GetViewSize();
    const v4 size = view.m_size;
    inner->SetSize(size, nullptr, Widget::ANIM_SIZE);
    const v4 pos = inner->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    // Half the difference in size moves the page's top-left corner to the view's. For a view size
    // of 960 x 2000 in a widget of 960 x 544, x is 0 and y is -728.
    view.SetViewPos(v4((vb.extract_x() - size.extract_x()) / 2,
                       -(vb.extract_y() - size.extract_y()) / 2, pos.extract_z(), pos.extract_w()),
                    nullptr);
}

v2 ToPagePixels(const Widget& view, const v2& p) {
    // In a view of 960 x 544 the centre (0, 0) becomes (480, 272), and the top-left corner (-480,
    // 272) becomes (0, 0).
    return v2(p.extract_x() + view.m_size.extract_x() / 2,
              view.m_size.extract_y() / 2 - p.extract_y());
}

void UpdateSize(ScrollViewBase& view, WbcBrowserComponent* component) {
    const v4& s = view.m_size;
    const math::v3 size(s.extract_x(), s.extract_y(), s.extract_z());
    // Parts without sync_size keep their own size.
    for (Widget::DrawPart& part : view.m_draw_parts)
        if (part.sync_size && part.draw_obj) part.draw_obj->SetSize(size);
    view.UpdateScrollLayout();
    view.UpdateMovableDirection();
    view.UpdateViewPort(v2(0, 0));
    view.UpdateScrollRange();
    if (component) component->setWindowSize(int(s.extract_x()), int(s.extract_y()));
}

}  // namespace quv::ui::webwindow
