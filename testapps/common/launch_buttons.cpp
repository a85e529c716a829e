// The six launch buttons' handlers, from one table of ids, messages and flags.
#include "common/launch_buttons.h"

#include <kiv/appmgr.h>

#include <cstdint>

#include "common/test_page.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace testapps {
namespace {

constexpr const char* kLaunchedApp = "IntermittentApp";

struct LaunchButton {
    uint32_t id;
    const char* message;
    KivInt32 flags;
};

constexpr LaunchButton kButtons[] = {
    {0xe9f30969, "handler_button0\n", 0},    {0xd6148947, "handler_button1\n", 0x100},
    {0x6f76f44f, "handler_button2\n", 0x10}, {0x90147c61, "handler_button3\n", 0x110},
    {0x6fc38abe, "handler_button4\n", 1},    {0x0e323cfd, "handler_button5\n", 0x101},
};
constexpr int kButtonCount = sizeof kButtons / sizeof kButtons[0];

// The message goes out before the request, whatever the request then answers.
template <int I>
void handler_button(int32_t, quv::ui::Handler*, quv::ui::Event*, void*) {
    kiv_quv_printf("%s", kButtons[I].message);
    kivAppMgrLaunchAppByName(kButtons[I].flags, kLaunchedApp, nullptr);
}

constexpr quv::ui::HandlerCB kHandlers[kButtonCount] = {
    handler_button<0>, handler_button<1>, handler_button<2>,
    handler_button<3>, handler_button<4>, handler_button<5>,
};

}  // namespace

void AttachLaunchButtons(quv::ui::Widget* parent) {
    quv::ui::Widget* found[kButtonCount] = {};
    for (int i = 0; i < kButtonCount; ++i) found[i] = FindWidget(parent, kButtons[i].id);
    for (int i = 0; i < kButtonCount; ++i) OnDecide(found[i], kHandlers[i]);
}

}  // namespace testapps
