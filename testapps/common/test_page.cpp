// Opening the test page and finding its widgets, with a warning for each one missing.
#include "common/test_page.h"

#include "std/stdc/kiv_quv_stdio.h"
#include "toplevel/idparam.h"
#include "toplevel/plugin.h"
#include "widget/core/widget.h"
#include "widget/w_button_base.h"
#include "widget/w_scene.h"

namespace testapps {

quv::ui::Widget* OpenTestPage(quv::Plugin* plugin) {
    kiv_quv_printf("plugin_start\n");
    quv::ui::Widget* page =
        plugin->PageOpen(quv::IDParam(kTestPageId), quv::Plugin::PageOpenParam());
    if (!page) kiv_quv_printf("warning : plugin_start: no page 0x%08x\n", kTestPageId);
    return page;
}

quv::ui::Widget* FindWidget(quv::ui::Widget* parent, uint32_t id) {
    if (!parent) return nullptr;
    quv::ui::Widget* found = parent->FindChild(quv::IDParam(id), quv::ui::Widget::FIND_RECURSIVE);
    if (!found) kiv_quv_printf("warning : plugin_start: no widget 0x%08x\n", id);
    return found;
}

void OnDecide(quv::ui::Widget* button, quv::ui::HandlerCB callback) {
    if (!button) return;
    button->AddEventListener(quv::ui::ButtonBase::CB_BTN_DECIDE,
                             new quv::ui::EventCBListener(callback, nullptr), false);
}

}  // namespace testapps
