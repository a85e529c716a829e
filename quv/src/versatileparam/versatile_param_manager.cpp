// The parameter set store: filing, lookups, the walk and destruction in key order.
#include "versatileparam/versatile_param_manager.h"

#include "versatileparam/versatile_param.h"

namespace quv {
namespace {

quv::string TagOf(const char* tag) {
    return tag != nullptr ? quv::string(tag) : quv::string();
}

}  // namespace

VersatileParamManager::~VersatileParamManager() {
    for (auto& [tag, ids] : m_data)
        for (auto& [id, param] : ids) delete param;
    m_data.clear();
    m_factories.clear();
}

void VersatileParamManager::AddFactory(const char* tag, VersatileParamFactory func) {
    m_factories[TagOf(tag)] = func;
}

void VersatileParamManager::AddParam(const char* tag, const IDParam& id, VersatileParam* param) {
    VersatileParam*& stored = m_data[TagOf(tag)][id];
    // Filing the set already stored there again must not free it.
    if (stored == param) return;
    delete stored;
    stored = param;
}

VersatileParam* VersatileParamManager::FindParam(const char* tag, const IDParam& id) const {
    const auto ids = m_data.find(TagOf(tag));
    if (ids == m_data.end()) return nullptr;
    const auto found = ids->second.find(id);
    return found != ids->second.end() ? found->second : nullptr;
}

VersatileParam* VersatileParamManager::FindParam(const IDParam& id) const {
    for (const auto& [tag, ids] : m_data) {
        const auto found = ids.find(id);
        if (found != ids.end()) return found->second;
    }
    return nullptr;
}

VersatileParamManager::Iterator VersatileParamManager::Begin() const {
    if (m_data.empty()) return End();
    return Iterator(this, m_data.begin(), m_data.begin()->second.begin());
}

VersatileParamManager::Iterator VersatileParamManager::End() const {
    return Iterator(this, m_data.end(), IdVp::const_iterator());
}

VersatileParamManager::Iterator VersatileParamManager::Iterator::operator++(int) {
    Iterator before = *this;
    if (++m_iter_id == m_iter_tag->second.end()) {
        // Tags exist only while they hold an identifier, so the next tag has a first one.
        if (++m_iter_tag != m_container->m_data.end()) m_iter_id = m_iter_tag->second.begin();
    }
    return before;
}

bool VersatileParamManager::Iterator::operator!=(const Iterator& other) const {
    if (m_iter_tag != other.m_iter_tag) return true;
    if (m_iter_tag == m_container->m_data.end()) return false;
    return m_iter_id != other.m_iter_id;
}

}  // namespace quv
