// The resource parameter list's fields and names.
#include "versatileparam/resource_param.h"

namespace quv {

namespace {
const char kEmpty[] = "";

// The thread's live room reuse, or null.
thread_local ResourceParam::RoomReuse* t_room_reuse = nullptr;
}  // namespace

ResourceParam::RoomReuse::RoomReuse() : m_active(t_room_reuse == nullptr) {
    if (m_active) t_room_reuse = this;
}

ResourceParam::RoomReuse::~RoomReuse() {
    if (m_active) t_room_reuse = nullptr;
}

ResourceParam::ResourceParam() : m_idname(kEmpty), m_tagname(kEmpty), m_dirty(false) {
    if (t_room_reuse) m_param_list.swap(t_room_reuse->m_spare);
}

ResourceParam::~ResourceParam() {
    RoomReuse* reuse = t_room_reuse;
    if (!reuse || m_param_list.capacity() <= reuse->m_spare.capacity()) return;
    m_param_list.clear();
    m_param_list.swap(reuse->m_spare);
}

void ResourceParam::AddParam(const char* name, void* addr, Semantic type, uint32_t count) {
    m_param_list.push_back(SemanticParam{name, addr, type, count});
}

}  // namespace quv
