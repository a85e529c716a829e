// The list view's parameter sets and factory record.
#include "widget/w_list_view_param.h"

#include <new>

#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_list_view.h"

namespace quv::ui {

// Defines the names the two parameter sets report and gathers the list view's creation functions
// in one table, through which the widget and its parameter objects can be made.
const char ListViewParam::m_param_name[] = "list_view_base";
const char ListViewStyleParam::m_param_name[] = "style_list_view";

namespace {

// With nothrow new, failed allocation gives null instead of an exception, here and in the three
// functions below, so callers must check the result.
WidgetParam* FactoryListViewParam() {
    return new (std::nothrow) ListViewParam();
}
WidgetLayoutParam* FactoryListViewLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryListViewStyle() {
    return new (std::nothrow) ListViewStyleParam();
}
WidgetHandlerParam* FactoryListViewHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

}  // namespace

FactoryFuncTable g_factoryListView = {ListView::TypeName(), FactoryListView,
                                      FactoryListViewParam, FactoryListViewLayout,
                                      FactoryListViewStyle, FactoryListViewHandler};

}  // namespace quv::ui
