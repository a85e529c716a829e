// The resource parameter list's fields and names.
#include "versatileparam/resource_param.h"

namespace quv {

namespace {
const char kEmpty[] = "";
}

ResourceParam::ResourceParam() : m_idname(kEmpty), m_tagname(kEmpty), m_dirty(false) {}

ResourceParam::~ResourceParam() = default;

void ResourceParam::AddParam(const char* name, void* addr, Semantic type, uint32_t count) {
    m_param_list.push_back(SemanticParam{name, addr, type, count});
}

}  // namespace quv
