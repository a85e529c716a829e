// A page root for the widget tests: a widget that keeps itself as its scene, as the scene
// class of the widget set does.
#pragma once

#include "widget/core/widget.h"

namespace quv_ui_test {

struct TestScene : quv::ui::Widget {
    TestScene() { SetScene_core(this); }
    int32_t SetScene_core(quv::ui::Widget*) override { return Widget::SetScene_core(this); }
};

}  // namespace quv_ui_test
