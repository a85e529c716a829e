/*
 * Runs the demo frame by frame: read buttons, act on new presses, poll the dialog, then update and
 * draw the scene.
 */
#include "main_loop.h"

#include <kiv/ctrl.h>

#include <cstdint>
#include <cstdio>

#include "kweb_mail_dialog/mail_dialog.h"
#include "kweb_mail_dialog/scene.h"

namespace {

constexpr const char* kName = "kweb_mail_dialog";

uint8_t g_isRunning;
// Buttons held in the previous frame; a failed read reuses them, so it produces no press.
uint32_t cont;

void HandleButtons(uint32_t pressed) {
    if (pressed & (KIV_CTRL_CIRCLE | KIV_CTRL_CROSS))
        show_kweb_mail_dialog(1);
    else if (pressed & KIV_CTRL_SQUARE)
        show_kweb_mail_dialog(2);
    if (pressed & KIV_CTRL_LEFT) dec_select();
    if (pressed & KIV_CTRL_RIGHT) inc_select();
    if (pressed & KIV_CTRL_SELECT) g_isRunning = 0;
}

}  // namespace

int KwebMain() {
    kivCtrlSetSamplingMode(KIV_CTRL_MODE_ANALOG);
    init_graphics();
    g_isRunning = 1;
    std::printf("## %s: INIT SUCCEEDED ##\n", kName);
    std::fflush(stdout);
    while (g_isRunning) {
        KivCtrlData data{};
        if (kivCtrlReadBufferPositive(0, &data, 1) < 1) data.Buttons = cont;
        const uint32_t now = data.Buttons;
        // Keeps only buttons that went down since the last frame: with cont 1 and now 3, the
        // result is 2.
        HandleButtons(now & (now ^ cont));
        cont = now;
        // Runs before the update, so a reset selection takes effect in this frame.
        if (update_kweb_mail_dialog() != 0) reset_select();
        update_graphics();
        render_graphics();
    }
    shutdown_graphics();
    std::printf("## %s: FINISHED ##\n", kName);
    return 0;
}
