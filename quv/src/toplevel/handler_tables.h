// The tables by which a program binds its functions to the event handler and layout function
// names of its resources. Each table is an array owned by the program and ends at its end entry.
#pragma once

#include <cstdint>

#include "toplevel/idparam.h"

namespace quv::ui {

class Event;
class Handler;
class Layouter;
class Widget;

using HandlerCB = void (*)(int32_t type, Handler* handler, Event* event, void* userdata);
using LayoutCB = int32_t (*)(Layouter* layouter, Widget* widget, void* data1, void* data2,
                             void* data3);

}  // namespace quv::ui

namespace quv {

// Ends at the first entry whose id value is 0.
struct InitEventFunctionEntry {
    IDParam id;
    ui::HandlerCB func;
};

// Ends at the first entry whose name is null.
struct EventFunctionEntry {
    const char* name;
    ui::HandlerCB func;
    int32_t option;
};

// Ends at the first entry whose name is null.
struct LayoutFunctionEntry {
    const char* name;
    ui::LayoutCB func;
};

// A caller's per-page table, passed with page and template openings; ends at id value 0.
struct InitEventFunctionEntry2 {
    IDParam id;
    ui::HandlerCB func;
    void* userdata;
};

}  // namespace quv
