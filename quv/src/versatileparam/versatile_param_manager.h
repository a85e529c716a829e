// A plugin's store of parameter sets, keyed by a text tag and then by identifier value. It owns
// every set stored in it.
#pragma once

#include <map>

#include "common/string_types.h"
#include "toplevel/idparam.h"

namespace quv {

class VersatileParam;

using VersatileParamFactory = VersatileParam* (*)();

class VersatileParamManager {
public:
    // Identifiers order and match by value alone.
    using IdVp = std::map<IDParam, VersatileParam*>;
    using TagIdVp = std::map<quv::string, IdVp>;

    // Walks every stored pair: tags in text order, identifiers of a tag in value order.
    class Iterator {
    public:
        Iterator(const VersatileParamManager* container, TagIdVp::const_iterator tag,
                 IdVp::const_iterator id)
            : m_container(container), m_iter_tag(tag), m_iter_id(id) {}
        Iterator operator++(int);
        bool operator!=(const Iterator& other) const;
        quv::string GetTag() const { return m_iter_tag->first; }
        IDParam GetId() const { return m_iter_id->first; }
        VersatileParam* GetParam() const { return m_iter_id->second; }

    private:
        const VersatileParamManager* m_container;
        TagIdVp::const_iterator m_iter_tag;
        IdVp::const_iterator m_iter_id;
    };

    VersatileParamManager() = default;
    ~VersatileParamManager();
    VersatileParamManager(const VersatileParamManager&) = delete;
    VersatileParamManager& operator=(const VersatileParamManager&) = delete;

    void AddFactory(const char* tag, VersatileParamFactory func);
    // Stores `param` under (tag, id), destroying a different set stored there before.
    void AddParam(const char* tag, const IDParam& id, VersatileParam* param);
    VersatileParam* FindParam(const char* tag, const IDParam& id) const;
    // The first set stored under `id` in any tag, tags in text order.
    VersatileParam* FindParam(const IDParam& id) const;
    bool Empty() const { return m_data.empty(); }
    Iterator Begin() const;
    Iterator End() const;

private:
    std::map<quv::string, VersatileParamFactory> m_factories;
    TagIdVp m_data;
};

}  // namespace quv
