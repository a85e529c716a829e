// A plugin's handler tables: the program's arrays and the index from identifier or name to
// position in them.
#include "toplevel/plugin.h"

namespace quv {
namespace {

// Whether the table holds an entry at `index` before its end entry.
template <typename Entry, typename IsEnd>
bool HasEntry(const Entry* table, int32_t index, IsEnd is_end) {
    if (table == nullptr || index < 0) return false;
    for (int32_t i = 0; i <= index; ++i)
        if (is_end(table[i])) return false;
    return true;
}

bool IsEndOfInit(const InitEventFunctionEntry& e) {
    return e.id.m_idhash == 0;
}
bool IsEndOfEvent(const EventFunctionEntry& e) {
    return e.name == nullptr;
}
bool IsEndOfLayout(const LayoutFunctionEntry& e) {
    return e.name == nullptr;
}

uint32_t HashOfName(const char* name) {
    return name != nullptr ? IDParam::ID2IDHash(name) : 0;
}

}  // namespace

void Plugin::SetInitEventHandler(const InitEventFunctionEntry* table) {
    init_event_handler_table = table;
    for (int32_t i = 0; table != nullptr && !IsEndOfInit(table[i]); ++i)
        event_handler_name_table[table[i].id.m_idhash] = i;
}

void Plugin::SetEventHandler(const EventFunctionEntry* table) {
    event_handler_table = table;
    for (int32_t i = 0; table != nullptr && !IsEndOfEvent(table[i]); ++i)
        event_handler_name_table[HashOfName(table[i].name)] = i;
}

void Plugin::SetLayoutHandler(const LayoutFunctionEntry* table) {
    layout_handler_table = table;
    for (int32_t i = 0; table != nullptr && !IsEndOfLayout(table[i]); ++i)
        layout_handler_name_table[table[i].name] = i;
}

ui::HandlerCB Plugin::GetInitEventHandler(const IDParam& id) const {
    const auto found = event_handler_name_table.find(id.m_idhash);
    if (found == event_handler_name_table.end()) return nullptr;
    if (!HasEntry(init_event_handler_table, found->second, IsEndOfInit)) return nullptr;
    return init_event_handler_table[found->second].func;
}

ui::HandlerCB Plugin::GetEventHandler(const char* name) const {
    const auto found = event_handler_name_table.find(HashOfName(name));
    if (found == event_handler_name_table.end()) return nullptr;
    if (!HasEntry(event_handler_table, found->second, IsEndOfEvent)) return nullptr;
    return event_handler_table[found->second].func;
}

ui::LayoutCB Plugin::GetLayoutHandler(const char* name) const {
    if (name == nullptr) return nullptr;
    const auto found = layout_handler_name_table.find(name);
    if (found == layout_handler_name_table.end()) return nullptr;
    if (!HasEntry(layout_handler_table, found->second, IsEndOfLayout)) return nullptr;
    return layout_handler_table[found->second].func;
}

}  // namespace quv
