// Context slots: a direct table for small ids, open-addressing hashes for other ids and names.
#include "memory/memory_context.h"

#include <cstring>

namespace Memory {

namespace {

// Maps ids and names to target ids through a fixed number of slots. The slot array holds the data,
// and three tables point into it: one indexed by ids below the slot count, one hash for the other
// ids and one hash for names. SetSlotCount must give the context room before a slot can be set.
// Setting a slot adds it to the tables, while clearing one or changing the count rebuilds them
// from the array.
template <typename T>
T* NewArray(uint64_t count) {
    // The 64-bit product is tested before it is narrowed to the allocation size. The memory comes
    // back uninitialized: SetSlotCount fills the slots and Rehash zeroes the tables.
    if (count == 0 || count * sizeof(T) > 0xFFFFFFFFu) return nullptr;
    return static_cast<T*>(MemoryNewBootstrap::operator new[](size_t(count * sizeof(T))));
}

}  // namespace

MemoryContext::~MemoryContext() {
    SetFlag(kMemoryPoolActivated, false);
    FreeArrays();
}

void MemoryContext::FreeArrays() {
    MemoryNewBootstrap::operator delete[](m_slots);
    MemoryNewBootstrap::operator delete[](m_direct);
    MemoryNewBootstrap::operator delete[](m_idHash);
    MemoryNewBootstrap::operator delete[](m_nameHash);
    m_slots = nullptr;
    m_direct = m_idHash = m_nameHash = nullptr;
}

bool MemoryContext::Clean() {
    FreeArrays();
    m_slotCount = m_hashSize = 0;
    return true;
}

// Growing moves the slots to new arrays. Shrinking keeps the arrays and lowers the counts, which
// drops the slots past the new end. Ids may change tables: with 8 slots id 5 is direct, but after
// shrinking to 4 it is hashed into bucket 5 % 16 = 5.
bool MemoryContext::SetSlotCount(unsigned count) {
    const uint64_t hash = uint64_t(count) * 4;
    if (count == m_slotCount) {
        m_hashSize = unsigned(hash);
        return true;
    }
    if (count == 0) return Clean();
    if (count > m_slotCount) {
        // The new arrays first: a failure leaves the context as it was.
        auto* slots = NewArray<MemoryContextSlotConfiguration>(count);
        auto* direct = NewArray<MemoryContextSlotConfiguration*>(count);
        auto* idHash =
            hash <= 0xFFFFFFFFu ? NewArray<MemoryContextSlotConfiguration*>(hash) : nullptr;
        auto* nameHash =
            hash <= 0xFFFFFFFFu ? NewArray<MemoryContextSlotConfiguration*>(hash) : nullptr;
        if (!slots || !direct || !idHash || !nameHash) {
            MemoryNewBootstrap::operator delete[](slots);
            MemoryNewBootstrap::operator delete[](direct);
            MemoryNewBootstrap::operator delete[](idHash);
            MemoryNewBootstrap::operator delete[](nameHash);
            return false;
        }
        for (unsigned i = 0; i < count; ++i)
            slots[i] = i < m_slotCount ? m_slots[i]
                                       : MemoryContextSlotConfiguration{kMemoryNoID, nullptr, 0};
        // The old tables point into the old slot array, so they go together, after the slots are
        // copied.
        FreeArrays();
        m_slots = slots;
        m_direct = direct;
        m_idHash = idHash;
        m_nameHash = nameHash;
    }
    // Both sizes must be set before Rehash, which clears and fills the tables by them.
    m_hashSize = unsigned(hash);
    m_slotCount = count;
    Rehash();
    return true;
}

// Sums the characters as signed values, so "ab" gives 97 + 98 = 195, bucket 3 of 16, and "ba"
// collides with it. The hash size must not be 0; callers check the slot count first.
unsigned MemoryContext::NameHash(const char* name) const {
    unsigned sum = 0;
    for (const char* p = name; *p; ++p) sum += unsigned(int(static_cast<signed char>(*p)));
    return sum % m_hashSize;
}

// Takes the next free bucket on a collision: with 16 buckets, id 20 goes to 4 and id 36, also 4,
// moves to 5. There are four buckets per slot, so a free one is found.
void MemoryContext::AddIDHashedItem(MemoryContextSlotConfiguration* slot) {
    unsigned bucket = slot->m_id % m_hashSize;
    for (unsigned seen = 0; seen < m_hashSize; ++seen, bucket = (bucket + 1) % m_hashSize)
        if (!m_idHash[bucket]) {
            m_idHash[bucket] = slot;
            return;
        }
}

void MemoryContext::AddNameHashedItem(MemoryContextSlotConfiguration* slot) {
    unsigned bucket = NameHash(slot->m_name);
    for (unsigned seen = 0; seen < m_hashSize; ++seen, bucket = (bucket + 1) % m_hashSize)
        if (!m_nameHash[bucket]) {
            m_nameHash[bucket] = slot;
            return;
        }
}

void MemoryContext::Rehash() {
    if (!m_slotCount) return;
    std::memset(m_direct, 0, m_slotCount * sizeof(*m_direct));
    std::memset(m_idHash, 0, m_hashSize * sizeof(*m_idHash));
    std::memset(m_nameHash, 0, m_hashSize * sizeof(*m_nameHash));
    for (unsigned i = 0; i < m_slotCount; ++i) {
        MemoryContextSlotConfiguration* slot = &m_slots[i];
        if (slot->m_id == kMemoryNoID) continue;
        if (slot->m_id < m_slotCount)
            m_direct[slot->m_id] = slot;
        else
            AddIDHashedItem(slot);
        if (slot->m_name) AddNameHashedItem(slot);
    }
}

MemoryContextSlotConfiguration* MemoryContext::FindSlot(unsigned id) {
    if (!m_slotCount) return nullptr;
    if (id < m_slotCount) return m_direct[id];
    unsigned bucket = id % m_hashSize;
    for (unsigned seen = 0; seen < m_hashSize; ++seen, bucket = (bucket + 1) % m_hashSize) {
        MemoryContextSlotConfiguration* slot = m_idHash[bucket];
        // An empty bucket proves the id absent, because insertion fills the first gap and removal
        // rebuilds the table.
        if (!slot) return nullptr;
        if (slot->m_id == id) return slot;
    }
    return nullptr;
}

unsigned MemoryContext::GetIDFromID(unsigned id) {
    MemoryContextSlotConfiguration* slot = FindSlot(id);
    return slot ? slot->m_target : kMemoryNoID;
}

unsigned MemoryContext::GetIDFromName(const char* name) {
    if (!name || !m_slotCount) return kMemoryNoID;
    unsigned bucket = NameHash(name);
    for (unsigned seen = 0; seen < m_hashSize; ++seen, bucket = (bucket + 1) % m_hashSize) {
        MemoryContextSlotConfiguration* slot = m_nameHash[bucket];
        if (!slot) return kMemoryNoID;
        // Different ids may share a name; the first one met along the probe answers.
        if (slot->m_name && std::strcmp(slot->m_name, name) == 0) return slot->m_target;
    }
    return kMemoryNoID;
}

// Any slot the id already has is cleared first, so an id occupies one slot at most. The name is
// kept as a pointer, not copied, and must stay valid while the slot is in use. False means no slot
// is free.
bool MemoryContext::SetSlot(unsigned id, const char* name, unsigned target) {
    ClearSlot(id);
    for (unsigned i = 0; i < m_slotCount; ++i) {
        MemoryContextSlotConfiguration* slot = &m_slots[i];
        if (slot->m_id != kMemoryNoID) continue;
        *slot = {id, name, target};
        if (id < m_slotCount)
            m_direct[id] = slot;
        else
            AddIDHashedItem(slot);
        if (name) AddNameHashedItem(slot);
        return true;
    }
    return false;
}

bool MemoryContext::SetSlotTarget(unsigned id, unsigned target) {
    if (MemoryContextSlotConfiguration* slot = FindSlot(id)) {
        // The target is not a key in any table, so it changes in place and the slot keeps its
        // name.
        slot->m_target = target;
        return true;
    }
    return SetSlot(id, nullptr, target);
}

// Both ends are included. A failure does not stop the loop, so later ids are still set, and a
// range with first above last returns true untouched.
bool MemoryContext::SetSlotRangeTarget(unsigned first, unsigned last, unsigned target) {
    bool all = true;
    // A 64-bit counter: a range that ends at 0xFFFFFFFF ends.
    for (uint64_t id = first; id <= last; ++id)
        if (!SetSlotTarget(unsigned(id), target)) all = false;
    return all;
}

bool MemoryContext::ClearSlot(unsigned id) {
    MemoryContextSlotConfiguration* slot = FindSlot(id);
    if (!slot) return false;
    *slot = {kMemoryNoID, nullptr, kMemoryNoID};
    // Just emptying the bucket would break probing: with ids 20 and 36 in buckets 4 and 5, a gap
    // at 4 would hide 36.
    Rehash();
    return true;
}

bool MemoryContext::ClearAllSlots() {
    if (m_slotCount) {
        for (unsigned i = 0; i < m_slotCount; ++i) m_slots[i] = {kMemoryNoID, nullptr, 0};
        Rehash();
    }
    return true;
}

}  // namespace Memory
