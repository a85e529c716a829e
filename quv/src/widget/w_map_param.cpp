// The map view's parameter sets and factory record.
#include "widget/w_map_param.h"

#include <new>

#include "versatileparam/resource_param.h"
#include "versatileparam/widget_handler_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_map.h"

namespace quv::ui {

// Connects the map view to the parameter system: Create binds the home address to a serial name,
// Set passes the loaded value to the widget, and the factory record lets the toolkit build the
// view and its sets by type name.
const char MapViewParam::m_param_name[] = "map_view_base";
const char MapViewStyleParam::m_param_name[] = "style_map_view";

int32_t MapViewParam::Create(int mode) {
    if (int32_t result = ScrollViewBaseParam::Create(mode); result < 0) return result;
    // Binds the member's address, so a value loaded later lands directly in m_urlParam.
    if (m_serial) m_serial->AddParam("home_url", &m_urlParam, ResourceParam::SEMANTIC_STRING);
    return 0;
}

int32_t MapViewParam::Set() {
    // Any non-zero base result ends Set, whereas Create stops on negative ones only.
    if (int32_t result = ScrollViewBaseParam::Set(); result != 0) return result;
    // The type test makes the downcast below valid; without an address the view is left alone.
    if (m_widget && m_widget->IsInherit(MapView::TypeName()) && m_urlParam)
        static_cast<MapView*>(m_widget)->ShowUrlMode(Url(quv::string(m_urlParam)));
    return 0;
}

namespace {

Widget* FactoryMapView(Widget* parent) {
    return new (std::nothrow) MapView(parent, nullptr);
}
WidgetParam* FactoryMapViewParam() {
    return new (std::nothrow) MapViewParam();
}
WidgetLayoutParam* FactoryMapViewLayout() {
    return new (std::nothrow) WidgetLayoutParam();
}
WidgetStyleParam* FactoryMapViewStyle() {
    return new (std::nothrow) MapViewStyleParam();
}
WidgetHandlerParam* FactoryMapViewHandler() {
    return new (std::nothrow) WidgetHandlerParam();
}

}  // namespace

FactoryFuncTable g_factoryMapView = {MapView::TypeName(), FactoryMapView,
                                     FactoryMapViewParam, FactoryMapViewLayout,
                                     FactoryMapViewStyle, FactoryMapViewHandler};

}  // namespace quv::ui
