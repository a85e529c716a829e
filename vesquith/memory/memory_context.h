// MemoryContext: a table of slots that redirects pool ids and names to other pool ids.
#pragma once

#include "memory/memory_base.h"

namespace Memory {

// Keeps a table of slots, each tying an id and a name to a target id, and offers lookup by either
// key. A new context has a slot count of zero and null arrays. Activation is separate from the
// table: it changes one pool flag and none of the members declared here.
struct MemoryContextSlotConfiguration {
    unsigned m_id;       // kMemoryNoID marks an empty slot
    const char* m_name;  // held, not copied
    unsigned m_target;
};

class MemoryContext : public MemoryBaseVirtual {
public:
    MemoryContext() = default;
    ~MemoryContext() override;

    const char* GetTypeName() override { return "MemoryContext"; }
    // The result is a fresh, empty context that takes over none of this one's slots. Nothing here
    // keeps the pointer, so the receiver owns the object.
    MemoryBaseAbstract* CreateInstance() override { return new MemoryContext; }

    virtual bool Activate() { return SetFlag(kMemoryPoolActivated, true); }
    virtual bool Deactivate() { return SetFlag(kMemoryPoolActivated, false); }
    virtual bool Clean();
    virtual unsigned GetSlotCount() const { return m_slotCount; }
    virtual bool SetSlotCount(unsigned count);
    virtual unsigned GetIDFromID(unsigned id);
    virtual unsigned GetIDFromName(const char* name);
    virtual bool SetSlot(unsigned id, const char* name, unsigned target);
    virtual bool SetSlotTarget(unsigned id, unsigned target);
    virtual bool SetSlotRangeTarget(unsigned first, unsigned last, unsigned target);
    virtual bool ClearSlot(unsigned id);
    virtual bool ClearAllSlots();

    void AddIDHashedItem(MemoryContextSlotConfiguration* slot);
    void AddNameHashedItem(MemoryContextSlotConfiguration* slot);
    void Rehash();

private:
    MemoryContextSlotConfiguration* FindSlot(unsigned id);
    unsigned NameHash(const char* name) const;
    void FreeArrays();

    unsigned m_slotCount = 0;
    unsigned m_hashSize = 0;
    MemoryContextSlotConfiguration* m_slots = nullptr;
    // This table and the two hash tables hold pointers to slot records, not copies, so an entry is
    // good only while its record stays where it is.
    MemoryContextSlotConfiguration** m_direct = nullptr;
    MemoryContextSlotConfiguration** m_idHash = nullptr;
    MemoryContextSlotConfiguration** m_nameHash = nullptr;
};

}  // namespace Memory
