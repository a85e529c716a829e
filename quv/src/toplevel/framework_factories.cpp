// The widget and draw-object factory records the framework registers at start-up, in the
// order resources know them.
#include "toplevel/framework_factories.h"

#include <new>

#include "toplevel/plugin.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_box.h"
#include "widget/w_group.h"
#include "widget/w_plane.h"

namespace quv {
namespace {

template <typename W>
ui::Widget* MakeWidget(ui::Widget* parent) {
    return new (std::nothrow) W(parent, nullptr);
}
ui::WidgetLayoutParam* MakeLayout() {
    return new (std::nothrow) ui::WidgetLayoutParam();
}
ui::WidgetHandlerParam* MakeHandler() {
    return new (std::nothrow) ui::WidgetHandlerParam();
}

// The record of a type: widget, layout and handler creators for the widgets this build has.
// The widget set's records with their parameter and style creators replace these.
ui::FactoryFuncTable Record(const char* name) {
    ui::FactoryFuncTable r{name, nullptr, nullptr, nullptr, nullptr, nullptr};
    const quv::string type = name;
    if (type == "page") return r;
    if (type == "group") r.m_factory_widget = MakeWidget<ui::Group>;
    if (type == "plane") r.m_factory_widget = MakeWidget<ui::Plane>;
    if (type == "box") r.m_factory_widget = MakeWidget<ui::Box>;
    if (r.m_factory_widget) {
        r.m_factory_layout = MakeLayout;
        r.m_factory_handler = MakeHandler;
    }
    return r;
}

}  // namespace

const char* const kWidgetFactoryNames[kWidgetFactoryCount] = {"page",
                                                              "group",
                                                              "plane",
                                                              "button",
                                                              "plane_button",
                                                              "image_button",
                                                              "radio_button",
                                                              "radio_box",
                                                              "check_box",
                                                              "text",
                                                              "text_box",
                                                              "scroll_view",
                                                              "list_view",
                                                              "list_item",
                                                              "box",
                                                              "dialog",
                                                              "scrollbar",
                                                              "scrollbar_touch",
                                                              "scrollbar2d",
                                                              "slidebar",
                                                              "image_slidebar",
                                                              "progressbar",
                                                              "progressbar_touch",
                                                              "toolbar",
                                                              "webview",
                                                              "mapview",
                                                              "file_list",
                                                              "sliding_drawer",
                                                              "rich_text",
                                                              "directbar",
                                                              "mochi_cursor"};

void RegisterFrameworkFactories() {
    for (const char* name : kWidgetFactoryNames) Plugin::RegistFactoryTable(name, Record(name));
    Plugin::RegistFactoryDrawObj("planeobj", {"planeobj", nullptr, nullptr});
    Plugin::RegistFactoryDrawObj("textobj", {"textobj", nullptr, nullptr});
}

}  // namespace quv
