// The scroll view: view box from the content, automatic snap points and ignored children.
#include "widget/w_scroll_view.h"

#include <algorithm>
#include <new>

namespace quv::ui {

using math::v2;
using math::v4;

// Keeps three things in step with the children of the content view: the box that encloses them,
// one snap point per tracked child, and a list of children left out of the box. Registering a
// child marks the layout dirty, and a dirty layout update recomputes the box and the snap
// positions before the base class acts on them. The snap map and the ignore list hold raw child
// pointers, so OnChildRemoved must clear a child from both.
const char* const ScrollView::m_widget_type = "scroll_view";

namespace {

const v4 kZero(0, 0, 0, 0);

v2 Centre(Widget* w) {
    const v4 c = w->GetPosCenter(Widget::GET_CURRENT, nullptr, kZero);
    return v2(c.extract_x(), c.extract_y());
}

}  // namespace

ScrollView::ScrollView(Widget* parent, CreateParam* param) : ScrollViewBase(parent, param) {}

bool ScrollView::IsContentChild(const Widget* child) const {
    return child && m_view && child->GetParent() == m_view;
}

void ScrollView::Clear() {
    if (!m_view) return;
    // The loop walks the live child list, so it relies on DestroyWidget not unlinking the child at
    // once.
    for (Widget* child : m_view->m_children) child->DestroyWidget();
}

// Switching off deletes the points recorded in m_snap_map for current children; points added
// directly through AddSnapPoint are not in the map and stay. Without a view the flag is still
// stored and applies to children registered later.
void ScrollView::SetAutoSnap(bool on) {
    if (on == m_is_auto_snap) return;
    if (m_view) {
        for (auto it = m_view->m_children.begin(); it != m_view->m_children.end();) {
            Widget* child = *it++;
            if (on)
                AddSnapChild(child);
            else
                DelSnapChild(child);
        }
    }
    m_is_auto_snap = on;
}

void ScrollView::AddSnapChild(Widget* child) {
    // Null, a widget that is not a direct child of the view, and a child already tracked are all
    // ignored, so a child has at most one point.
    if (!IsContentChild(child) || m_snap_map.count(child)) return;
    const int32_t id = AddSnapPoint(ScrollViewSnapPoint(Centre(child)));
    m_snap_map[child] = id;
}

void ScrollView::DelSnapChild(Widget* child) {
    auto it = m_snap_map.find(child);
    if (it == m_snap_map.end()) return;
    // Copied out because erasing the entry invalidates the iterator.
    const int32_t id = it->second;
    m_snap_map.erase(it);
    DelSnapPoint(id);
}

int32_t ScrollView::GetSnapID(Widget* child) const {
    auto it = m_snap_map.find(child);
    return it == m_snap_map.end() ? -1 : it->second;
}

void ScrollView::AddIgnoredChild(Widget* child) {
    if (!IsContentChild(child) || IsIgnored(child)) return;
    // Grows the full list in steps of ten entries, from 0 to 10 to 20.
    if (m_ignore_list.size() == m_ignore_list.capacity())
        m_ignore_list.reserve(m_ignore_list.capacity() + 10);
    m_ignore_list.push_back(child);
}

void ScrollView::DelIgnoredChild(Widget* child) {
    auto it = std::find(m_ignore_list.begin(), m_ignore_list.end(), child);
    // One erase is enough, as AddIgnoredChild refuses duplicates.
    if (it != m_ignore_list.end()) m_ignore_list.erase(it);
}

bool ScrollView::IsIgnored(Widget* child) {
    return std::find(m_ignore_list.begin(), m_ignore_list.end(), child) != m_ignore_list.end();
}

void ScrollView::UpdateAutoSnapPoint() {
    for (auto& [child, id] : m_snap_map) {
        const v2 c = Centre(child);
        const ScrollViewSnapPoint stored = GetSnapPoint(id);
        // An exact comparison is enough here: the stored point came from the same Centre call, so
        // an unmoved child matches and its update is skipped.
        if (stored.m_pos.extract_x() == c.extract_x() && stored.m_pos.extract_y() == c.extract_y())
            continue;
        UpdateSnapPoint(id, ScrollViewSnapPoint(c));
    }
}

void ScrollView::UpdateViewBox() {
    bool counted = false;
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // y mirrored: downward
    if (m_view) {
        for (Widget* child : m_view->m_children) {
            if (child->IsDestroy() || IsIgnored(child)) continue;
            const v4 c = child->GetPosCenter(GET_CURRENT, nullptr, kZero);
            const v4& s = child->GetSize(GET_CURRENT);
            const float l = c.extract_x() - s.extract_x() / 2,
                        r = c.extract_x() + s.extract_x() / 2;
            const float t = -c.extract_y() - s.extract_y() / 2;
            const float b = -c.extract_y() + s.extract_y() / 2;
            // The first counted child seeds the bounds; starting from the zeros would force the
            // origin into every box.
            if (!counted) {
                min_x = l, min_y = t, max_x = r, max_y = b;
                counted = true;
            } else {
                min_x = std::min(min_x, l), min_y = std::min(min_y, t);
                max_x = std::max(max_x, r), max_y = std::max(max_y, b);
            }
        }
    }
    // The order is left, top, right, bottom with y turned upward again. A child centred at (50,
    // -30) and sized 100 by 60 gives l 0, r 100, t 0 and b 60, hence the box (0, 0, 100, -60).
    // With no counted child the box is zero.
    SetViewBox(counted ? v4(min_x, -min_y, max_x, -max_y) : kZero);
}

void ScrollView::OnViewLayoutUpdated(bool dirty) {
    if (dirty) {
        UpdateViewBox();
        UpdateAutoSnapPoint();
    }
    // Called last so that the base works with the fresh box and snap points, and called for a
    // clean layout too.
    ScrollViewBase::OnViewLayoutUpdated(dirty);
}

void ScrollView::OnChildRegistered(Widget* child) {
    // Moving, resizing or animating a child is a layout change of the view.
    child->m_notify_layout_mode |= LAYOUT_NOTIFY_ON_MODIFY | LAYOUT_NOTIFY_RUN_ANIM;
    // A new child widens the box even when it never moves.
    if (m_view && m_view->m_layouter) m_view->m_layouter->SetDirty(1);
    if (m_is_auto_snap) AddSnapChild(child);
}

void ScrollView::OnChildRemoved(Widget* child) {
    DelSnapChild(child);
    DelIgnoredChild(child);
}

Widget* FactoryScrollView(Widget* parent) {
    return new (std::nothrow) ScrollView(parent, nullptr);
}

}  // namespace quv::ui
