// florin_b's main module: the events with the process id and the page with the drag.
#include "florin_b/florin_b.h"

#include "common/app_events.h"
#include "common/launch_buttons.h"
#include "common/test_page.h"
#include "common/test_program.h"
#include "toplevel/framework.h"
#include "widget/core/widget.h"

namespace {

testapps::AppEventReceiver s_events;

void localRun(void*) {
    s_events.ReceiveFrameEvents();
}

void plugin_start(quv::Plugin* plugin) {
    quv::ui::Widget* page = testapps::OpenTestPage(plugin);
    quv::ui::Widget* outer = testapps::FindWidget(page, 0xf328dead);
    quv::ui::Widget* inner = testapps::FindWidget(outer, 0xfa368c12);
    if (quv::ui::Widget* draggable = testapps::FindWidget(inner, 0x32b7b67a))
        draggable->SetDragMode(quv::ui::Widget::DRAG_MOVE_PLANE_PARENT_XY);
    testapps::AttachLaunchButtons(page);
}

}  // namespace

int FlorinBMain() {
    testapps::EventHooks hooks;
    hooks.print_process_id = true;
    s_events = testapps::AppEventReceiver(hooks);
    testapps::ProgramSpec spec;
    spec.start_mode = quv::Framework::Mode_ApplicationB;
    spec.plugin_file = "vs0:trell/florin_b/florin_b_plugin.rco";
    spec.plugin_start = plugin_start;
    spec.local_run = localRun;
    return testapps::RunTestProgram(spec);
}
