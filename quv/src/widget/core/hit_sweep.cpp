// The packed visit order of a routing root's widgets, rebuilt when any child list changes.
#include "widget/core/hit_sweep.h"

#include <atomic>

#include "widget/core/widget.h"

namespace quv::ui {

namespace {

// Relaxed: only whether the count has changed matters, and trees may be built off the main
// thread.
std::atomic<uint64_t> g_tree_epoch{1};

}  // namespace

void HitSweep::TreeChanged() {
    g_tree_epoch.fetch_add(1, std::memory_order_relaxed);
}

uint64_t HitSweep::CurrentEpoch() {
    return g_tree_epoch.load(std::memory_order_relaxed);
}

void HitSweep::Rebuild(Widget* root) {
    m_epoch = CurrentEpoch();
    m_widgets.clear();
    Append(root);
}

// The routing visits a widget, then its children from the last to the first.
void HitSweep::Append(Widget* w) {
    const size_t at = m_widgets.size();
    m_widgets.push_back({w, 0});
    for (auto it = w->m_children.rbegin(); it != w->m_children.rend(); ++it) Append(*it);
    m_widgets[at].subtree_end = static_cast<uint32_t>(m_widgets.size());
}

}  // namespace quv::ui
