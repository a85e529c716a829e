// The resource parameter list's fields and names.
#include "versatileparam/resource_param.h"

namespace quv {

namespace {
const char kEmpty[] = "";

// Room of a list that is gone, kept empty for the next list made on the thread.
thread_local std::vector<ResourceParam::SemanticParam> t_spare_room;
}  // namespace

ResourceParam::ResourceParam() : m_idname(kEmpty), m_tagname(kEmpty), m_dirty(false) {
    m_param_list.swap(t_spare_room);
}

ResourceParam::~ResourceParam() {
    if (m_param_list.capacity() <= t_spare_room.capacity()) return;
    m_param_list.clear();
    m_param_list.swap(t_spare_room);
}

void ResourceParam::AddParam(const char* name, void* addr, Semantic type, uint32_t count) {
    m_param_list.push_back(SemanticParam{name, addr, type, count});
}

}  // namespace quv
