// The list item's style set and factory record.
#include "widget/w_list_item_param.h"

#include <new>

#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "versatileparam/widget_param.h"
#include "widget/w_list_item.h"

namespace quv::ui {

// Describes the list item to the toolkit: a style set with one child for the background plane, and
// a record of factories that return null when memory runs out.
const char ListItemStyleParam::m_param_name[] = "style_list_item";

ListItemStyleParam::ListItemStyleParam() {
    // The id OBJ_BG ties this child to the item's background draw object.
    AddChild(&m_bg_obj, "bg_obj", ListItem::OBJ_BG);
}

namespace {

WidgetParam* FactoryListItemParam() {
    return new (std::nothrow) WidgetParam();
}
WidgetLayoutParam* FactoryListItemLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryListItemStyle() {
    return new (std::nothrow) ListItemStyleParam();
}
WidgetHandlerParam* FactoryListItemHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

}  // namespace

// TypeName() is ready here whatever the initialisation order, because m_widget_type is a
// constant-initialised pointer.
FactoryFuncTable g_factoryListItem = {ListItem::TypeName(), FactoryListItem,
                                      FactoryListItemParam, FactoryListItemLayout,
                                      FactoryListItemStyle, FactoryListItemHandler};

}  // namespace quv::ui
