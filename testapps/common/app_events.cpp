// The application events of a frame and the common handling of each.
#include "common/app_events.h"

#include <kiv/appmgr.h>
#include <kiv/kernel.h>

#include "misc/inputdevice/touchscreen/touchscreen.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "toplevel/framework.h"
#include "widget/core/environment.h"

namespace testapps {
namespace {

constexpr uint32_t kFrontPanel = 0;

void SetDrawCutoff(bool on) {
    if (quv::ui::Environment* env = quv::Framework::Instance()->GetEnvironmentInstance())
        env->SetDrawCutoff(on);
}

}  // namespace

void AppEventReceiver::ReceiveFrameEvents() {
    KivInt32 count = 0;
    kivAppMgrReceiveEventNum(&count);
    for (KivInt32 i = 0; i < count; ++i) {
        KivAppMgrEvent event{};
        kivAppMgrReceiveEvent(&event);
        Handle(event.event);
    }
}

void AppEventReceiver::Announce(const char* name) const {
    if (hooks_.print_process_id)
        kiv_quv_printf("\n--- %s 0x%x\n", name, static_cast<unsigned>(kivKernelGetProcessId()));
    else
        kiv_quv_printf("\n--- %s\n", name);
}

void AppEventReceiver::Handle(int32_t code) {
    switch (code) {
        case KIV_APP_EVENT_REQUEST_QUIT:
            Announce("KIV_APP_EVENT_REQUEST_QUIT");
            if (hooks_.on_quit) hooks_.on_quit();
            quv::Framework::Instance()->RequestShutdown();
            break;
        case KIV_APP_EVENT_ON_ACTIVATE:
            Announce("KIV_APP_EVENT_ON_ACTIVATE");
            if (first_) {
                first_ = false;
            } else {
                SetDrawCutoff(false);
                quv::inputdevice::touchscreen::Unlock(kFrontPanel);
            }
            if (hooks_.on_activate) hooks_.on_activate();
            break;
        case KIV_APP_EVENT_ON_DEACTIVATE:
            Announce("KIV_APP_EVENT_ON_DEACTIVATE");
            SetDrawCutoff(true);
            quv::inputdevice::touchscreen::Lock(kFrontPanel);
            if (hooks_.on_deactivate) hooks_.on_deactivate();
            break;
        default:
            if (hooks_.on_other) hooks_.on_other(code);
            break;
    }
}

}  // namespace testapps
