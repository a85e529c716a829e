// florin_intermittent's main module: the page, the decide button's shutdown, the destroy.
#include "florin_intermittent/florin_intermittent.h"

#include <kiv/appmgr.h>

#include "common/app_events.h"
#include "common/slide_animation.h"
#include "common/test_page.h"
#include "common/test_program.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "toplevel/framework.h"

namespace {

testapps::AppEventReceiver s_events;

void localRun(void*) {
    s_events.ReceiveFrameEvents();
}

void decideExec(int32_t, quv::ui::Handler*, quv::ui::Event*, void*) {
    kiv_quv_printf("\n--- decideExec RequestShutdown\n");
    quv::Framework::Instance()->RequestShutdown();
}

void plugin_start(quv::Plugin* plugin) {
    quv::ui::Widget* page = testapps::OpenTestPage(plugin);
    quv::ui::Widget* base = testapps::FindWidget(page, 0xb28b7af6);
    testapps::StartSlide(testapps::FindWidget(base, 0x9e32521d));
    testapps::OnDecide(testapps::FindWidget(base, 0x32b7b67a), decideExec);
    kivAppMgrInfoBarClose(0);
}

void DestroyOwnApp() {
    kivAppMgrDestroyApp(KIV_APP_ID_THIS);
    kiv_quv_printf("app:kivAppMgrDestroyApp( KIV_APP_ID_THIS )\n");
}

}  // namespace

int FlorinIntermittentMain() {
    s_events = testapps::AppEventReceiver();
    testapps::ProgramSpec spec;
    spec.start_mode = quv::Framework::Mode_Application;
    spec.plugin_file = "vs0:trell/florin_intermittent/florin_intermittent_plugin.rco";
    spec.plugin_start = plugin_start;
    spec.local_run = localRun;
    spec.after_teardown = DestroyOwnApp;
    return testapps::RunTestProgram(spec);
}
