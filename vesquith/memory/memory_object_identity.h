// The identity operations that every pool and pager template answers from its parts:
// reference count, name, object id and index, type name.
#pragma once

#include <cstring>

namespace Memory {

// `Parts` holds m_name, m_objectId and m_objectIndex and is built with the object itself.
template <typename Interface, typename TypeName, typename Parts>
class MemoryObjectIdentity : public Interface {
public:
    MemoryObjectIdentity() : m_allocator(this) {}

    void IncrementReference() override { ++m_referenceCount; }
    void DecrementReference() override {
        if (--m_referenceCount == 0) delete this;
    }
    const char* GetName() const override { return m_allocator.m_name.Get(); }
    bool SetName(const char* name) override { return m_allocator.m_name.Set(name); }
    bool MatchName(const char* name) override { return m_allocator.m_name.Match(name); }
    unsigned GetObjectID() const override { return m_allocator.m_objectId; }
    bool SetObjectID(unsigned id) override {
        m_allocator.m_objectId = id;
        return true;
    }
    unsigned GetObjectIndex() const override { return m_allocator.m_objectIndex; }
    bool SetObjectIndex(unsigned index) override {
        m_allocator.m_objectIndex = index;
        return true;
    }
    const char* GetTypeName() override { return TypeName::Name(); }
    bool MatchClass(const char* name) override {
        return name && std::strcmp(name, TypeName::Name()) == 0;
    }
    unsigned GetReferenceCount() const { return m_referenceCount; }

protected:
    unsigned m_referenceCount = 1;
    Parts m_allocator;
};

}  // namespace Memory
