// The scroll view's parameter sets and factory record.
#include "widget/w_scroll_view_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/visual_param.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_scroll_view.h"

namespace quv::ui {

// Connects the auto_snap setting of a scroll view to the parameter system. Create registers the
// address of m_auto_snap with whichever of the serial and visual collections exists, Set pushes
// the number into the widget, and Get reads it back, after the base class step of the same name
// has succeeded. The factory record at the end ties the widget's type name to the functions that
// make the widget and its four parameter objects.
const char ScrollViewParam::m_param_name[] = "scroll_view_base";
const char ScrollViewStyleParam::m_param_name[] = "style_scroll_view";

int32_t ScrollViewParam::Create(int mode) {
    if (int32_t result = ScrollViewBaseParam::Create(mode); result < 0) return result;
    if (m_serial) m_serial->AddParam("auto_snap", &m_auto_snap, ResourceParam::SEMANTIC_INT);
    if (m_visual) m_visual->AddParam("auto_snap", &m_auto_snap, 0, 1, 0);
    return 0;
}

int32_t ScrollViewParam::Set() {
    if (int32_t result = ScrollViewBaseParam::Set(); result < 0) return result;
    // The type test makes the downcast valid. With no widget, or one of another type, the setting
    // is skipped and the call still succeeds.
    if (m_widget && m_widget->IsInherit(ScrollView::TypeName()))
        static_cast<ScrollView*>(m_widget)->SetAutoSnap(m_auto_snap == 1);
    return 0;
}

int32_t ScrollViewParam::Get() {
    if (int32_t result = ScrollViewBaseParam::Get(); result < 0) return result;
    if (m_widget && m_widget->IsInherit(ScrollView::TypeName()))
        m_auto_snap = static_cast<ScrollView*>(m_widget)->IsAutoSnap() ? 1 : 0;
    return 0;
}

namespace {

WidgetParam* FactoryScrollViewParam() {
    // The nothrow form yields null when memory runs out, so a caller has to test the result.
    return new (std::nothrow) ScrollViewParam();
}
WidgetLayoutParam* FactoryScrollViewLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryScrollViewStyle() {
    return new (std::nothrow) ScrollViewStyleParam();
}
WidgetHandlerParam* FactoryScrollViewHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

}  // namespace

FactoryFuncTable g_factoryScrollView = {ScrollView::TypeName(), FactoryScrollView,
                                        FactoryScrollViewParam, FactoryScrollViewLayout,
                                        FactoryScrollViewStyle, FactoryScrollViewHandler};

}  // namespace quv::ui
