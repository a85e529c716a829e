// The base of every widget: an event handler placed in the widget tree.
#pragma once

#include "widget/core/handler.h"

namespace quv::ui {

class Widget : public Handler {
public:
    enum : uint32_t { DEFAULT_EVENT_ENABLE = 0x5300 };

    Widget() : Handler(DEFAULT_EVENT_ENABLE) {}
};

}  // namespace quv::ui
