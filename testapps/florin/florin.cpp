// florin's main module: the events and the page with the slide and the launch buttons.
#include "florin/florin.h"

#include <kiv/appmgr.h>

#include "common/app_events.h"
#include "common/launch_buttons.h"
#include "common/slide_animation.h"
#include "common/test_page.h"
#include "common/test_program.h"
#include "toplevel/framework.h"

namespace {

testapps::AppEventReceiver s_events;

void localRun(void*) {
    s_events.ReceiveFrameEvents();
}

void plugin_start(quv::Plugin* plugin) {
    quv::ui::Widget* page = testapps::OpenTestPage(plugin);
    quv::ui::Widget* base = testapps::FindWidget(page, 0xb28b7af6);
    quv::ui::Widget* slide = testapps::FindWidget(base, 0x9e32521d);
    testapps::AttachLaunchButtons(base);
    testapps::StartSlide(slide);
    kivAppMgrInfoBarClose(0);
}

}  // namespace

int FlorinMain() {
    s_events = testapps::AppEventReceiver();
    testapps::ProgramSpec spec;
    spec.start_mode = quv::Framework::Mode_Application;
    spec.plugin_file = "vs0:trell/florin/florin_plugin.rco";
    spec.plugin_start = plugin_start;
    spec.local_run = localRun;
    return testapps::RunTestProgram(spec);
}
