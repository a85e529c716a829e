// The sliding drawer's parameter sets and factory record.
#include "widget/w_sliding_drawer_param.h"

#include <new>

#include "widget/w_sliding_drawer.h"

namespace quv::ui {

const char SlidingDrawerParam::m_param_name[] = "sliding_drawer_base";
const char SlidingDrawerStyleParam::m_param_name[] = "style_sliding_drawer";
const char SlidingDrawerLayoutParam::m_param_name[] = "layout_sliding_drawer";
const char SlidingDrawerHandlerParam::m_param_name[] = "handler_sliding_drawer";

int32_t SlidingDrawerParam::Create(int mode) {
    const int32_t result = WidgetParam::Create(mode);
    return result < 0 ? result : 0;
}

int32_t SlidingDrawerParam::Set() {
    const int32_t result = WidgetParam::Set();
    return result < 0 ? result : 0;
}

int32_t SlidingDrawerParam::Get() {
    const int32_t result = WidgetParam::Get();
    return result < 0 ? result : 0;
}

namespace {

WidgetParam* FactorySlidingDrawerParam() {
    return new (std::nothrow) SlidingDrawerParam();
}
WidgetLayoutParam* FactorySlidingDrawerLayout() {
    return new (std::nothrow) SlidingDrawerLayoutParam();
}
WidgetStyleParam* FactorySlidingDrawerStyle() {
    return new (std::nothrow) SlidingDrawerStyleParam();
}
WidgetHandlerParam* FactorySlidingDrawerHandler() {
    return new (std::nothrow) SlidingDrawerHandlerParam();
}

}  // namespace

FactoryFuncTable g_factorySlidingDrawer = {SlidingDrawer::TypeName(), FactorySlidingDrawer,
                                           FactorySlidingDrawerParam, FactorySlidingDrawerLayout,
                                           FactorySlidingDrawerStyle, FactorySlidingDrawerHandler};

}  // namespace quv::ui
