// Widget event execution that depends on the scene: listener calls refused while the scene is
// in a debug mode, and run for a widget without scene.
#include <gtest/gtest.h>

#include "grab_fixture.h"
#include "widget/core/handler.h"

namespace {

using quv::ui::Event;
using quv::ui::Handler;
using quv::ui::Widget;

void CountCall(int32_t, Handler*, Event*, void* data) {
    ++*static_cast<int*>(data);
}

using EventExecTest = quv_ui_test::GrabTest;

TEST_F(EventExecTest, DoEventRunsOnlyOutsideDebugModes) {
    struct Row {
        const char* name;
        bool in_scene;
        uint32_t mode;
        int32_t result;
        int calls;
    } rows[] = {
        {"scene off", true, Widget::DEBUG_OFF, 0, 1},
        {"scene in layout debug", true, Widget::DEBUG_AUTH_LAYOUT, -1, 0},
        {"no scene counts as off", false, Widget::DEBUG_AUTH_LAYOUT, 0, 1},
    };
    const int32_t id = Handler::CB_WIDGET_IMMEDIATE + 1;  // runs at once
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        scene->debug_mode = r.mode;
        Widget lonely;
        Widget* target = r.in_scene ? w : &lonely;
        int calls = 0;
        target->AddEventCallback(id, &CountCall, &calls);
        Event e(quv::ui::EV_COMMAND, target, Event::ROUTE_TERM, 0, 0, 0, 0, 0);
        EXPECT_EQ(target->DoEvent(id, &e), r.result);
        EXPECT_EQ(calls, r.calls);
        target->DeleteEventCallback(id, &CountCall, &calls);
    }
}

}  // namespace
