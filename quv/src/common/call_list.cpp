#include "common/call_list.h"

namespace quv::common {

void CallList::Register(Function func, void* userdata) {
    m_list.Append(CallItem{func, userdata});
}

void CallList::Unregister(Function func, void* userdata) {
    m_list.RemoveFirst(
        [&](const CallItem& item) { return item.m_func == func && item.m_userdata == userdata; });
}

void CallList::Update() {
    m_list.Walk([](const CallItem& item) { item.m_func(item.m_userdata); }, [](const CallItem&) {});
}

}  // namespace quv::common
