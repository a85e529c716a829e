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

}  // namespace kiv::test
