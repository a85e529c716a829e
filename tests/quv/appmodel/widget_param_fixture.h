// Widgets for the parameter-set tests: a widget whose listener lists the test can run, and the
// widget system's two-step destruction done at once.
#pragma once

#include <gtest/gtest.h>

#include "widget/core/widget.h"

namespace kiv::test {

class ProbeWidget : public quv::ui::Widget {
public:
    // Runs the listeners of `id` as the handler would.
    void Fire(int32_t id) {
        auto it = m_map_e_listener.find(id);
        if (it != m_map_e_listener.end()) it->second->Do(id, this, nullptr);
    }
};

// Destroys the widget as the update passes would: deletion callbacks first, then the object.
inline void DestroyNow(quv::ui::Widget* widget) {
    widget->DestroyWidget();
    for (int pass = 0; pass < 16; ++pass)
        if (quv::ui::Widget::UpdateDestroy(widget)) return;
    ADD_FAILURE() << "the widget was not destroyed";
}

// Two sets of one class on one widget, ended in each order: the widget first (both sets forget
// it), or either set first (it withdraws its own deletion callback only). `attach` hooks a set
// to the widget. Meant for the address checker: no callback may reach a freed set.
template <typename Set, typename Attach>
void ExpectTwoSetsOnOneWidgetEndCleanly(Attach attach) {
    for (int order = 0; order < 3; ++order) {
        SCOPED_TRACE(order);
        auto* widget = new ProbeWidget;
        auto* first = new Set;
        auto* second = new Set;
        attach(*first, widget);
        attach(*second, widget);
        if (order == 0) {
            DestroyNow(widget);
            EXPECT_EQ(first->m_widget, nullptr);
            EXPECT_EQ(second->m_widget, nullptr);
            delete second;
            delete first;
            continue;
        }
        Set* gone = order == 1 ? first : second;
        Set* kept = order == 1 ? second : first;
        delete gone;
        ASSERT_EQ(widget->m_list_delete_cb.size(), 1u);
        EXPECT_EQ(widget->m_list_delete_cb[0].data, kept);
        DestroyNow(widget);
        EXPECT_EQ(kept->m_widget, nullptr);
        delete kept;
    }
}

}  // namespace kiv::test
