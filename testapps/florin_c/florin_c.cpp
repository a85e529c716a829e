// florin_c's main module: the mode state machine, its texts, the toggle and the page.
#include "florin_c/florin_c.h"

#include <kiv/appmgr.h>

#include "common/app_events.h"
#include "common/launch_buttons.h"
#include "common/slide_animation.h"
#include "common/test_page.h"
#include "common/test_program.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "toplevel/framework.h"
#include "widget/core/widget.h"

namespace {

using quv::Framework;

// Mode A draws into the frame buffer shared with the shell, mode B off screen.
bool s_modeA = false;
// In the foreground: an activate came and no deactivate after it.
bool s_active = false;
quv::ui::Widget* textWidgetA = nullptr;
quv::ui::Widget* textWidgetB = nullptr;

void ForgetTexts() {
    textWidgetA = nullptr;
    textWidgetB = nullptr;
}

void OnActivate() {
    s_active = true;
}

void OnDeactivate() {
    s_active = false;
    if (!s_modeA) return;
    s_modeA = false;
    Framework::Instance()->SetMode(Framework::Mode_ApplicationB);
    kivAppMgrSendVexmoMode(1);
    kiv_quv_printf("SetMode:Mode_ApplicationB!!\n");
}

void OnVexmo(int32_t code) {
    if (code == KIV_APP_EVENT_ON_VEXMO_A) {
        kiv_quv_printf("\n--- KIV_APP_EVENT_ON_VEXMO_A\n");
        if (s_modeA) return;
        s_modeA = true;
        Framework::Instance()->SetMode(Framework::Mode_Application);
    } else if (code == KIV_APP_EVENT_ON_VEXMO_B) {
        kiv_quv_printf("\n--- KIV_APP_EVENT_ON_VEXMO_B\n");
        if (!s_modeA) return;
        s_modeA = false;
        Framework::Instance()->SetMode(Framework::Mode_ApplicationB);
    }
}

testapps::AppEventReceiver s_events;

// Shows the text of the current mode and hides the other; each text on its own, since the
// resource may lack either.
void ShowModeText() {
    quv::ui::Widget* shown = s_modeA ? textWidgetA : textWidgetB;
    quv::ui::Widget* hidden = s_modeA ? textWidgetB : textWidgetA;
    if (shown) shown->Show(nullptr, true);
    if (hidden) hidden->Hide(nullptr, true);
}

void localRun(void*) {
    s_events.ReceiveFrameEvents();
    ShowModeText();
}

void Toggle(int32_t, quv::ui::Handler*, quv::ui::Event*, void*) {
    if (!s_active || s_modeA) return;
    s_modeA = true;
    Framework::Instance()->SetMode(Framework::Mode_Application);
    kivAppMgrSendVexmoMode(0);
    kivAppMgrInfoBarClose(0);
    kiv_quv_printf("SetMode:Mode_Application !!\n");
}

void plugin_start(quv::Plugin* plugin) {
    quv::ui::Widget* page = testapps::OpenTestPage(plugin);
    quv::ui::Widget* base = testapps::FindWidget(page, 0xb28b7af6);
    quv::ui::Widget* slide = testapps::FindWidget(base, 0x9e32521d);
    textWidgetA = testapps::FindWidget(base, 0x30ba32b9);
    textWidgetB = testapps::FindWidget(base, 0xcf19e913);
    quv::ui::Widget* toggle = testapps::FindWidget(base, 0x32b7b67a);
    testapps::OnDecide(toggle, Toggle);
    testapps::StartSlide(slide);
    testapps::AttachLaunchButtons(page);
}

void StartInModeB() {
    Framework::Instance()->SetMode(Framework::Mode_ApplicationB);
}

}  // namespace

int FlorinCMain() {
    s_modeA = false;
    s_active = false;
    ForgetTexts();
    testapps::EventHooks hooks;
    hooks.on_quit = ForgetTexts;
    hooks.on_activate = OnActivate;
    hooks.on_deactivate = OnDeactivate;
    hooks.on_other = OnVexmo;
    s_events = testapps::AppEventReceiver(hooks);

    testapps::ProgramSpec spec;
    spec.start_mode = Framework::Mode_ApplicationC;
    spec.plugin_file = "vs0:trell/florin_c/florin_c_plugin.rco";
    spec.plugin_start = plugin_start;
    spec.local_run = localRun;
    spec.after_plugin_request = StartInModeB;
    return testapps::RunTestProgram(spec);
}
