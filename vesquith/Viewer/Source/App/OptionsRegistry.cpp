// Option registry: linear slots, the stored (key, value) image and its comparison.
#include "App/OptionsRegistry.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Os/Mutex.h"

namespace {

// Keeps option values in a fixed table of slots found by linear scan, and turns them into a byte
// image of 8-byte pairs and back. The operations that read or change slots hold the mutex while
// they run, and the lookups go through Slot. Removal leaves a hole and sets a flag, and the next
// Serialize sorts the table before writing. Integrate and CompareBuffer find each stored pair by
// its key, so the image need not follow slot order.
constexpr unsigned kPairBytes = 8;

uint32_t ReadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteWord(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

}  // namespace

OptionsRegistry::Lock::Lock(const OptionsRegistry& registry) : m_registry(registry) {
    Mutex::Lock(m_registry.m_mutex);
}
OptionsRegistry::Lock::~Lock() {
    Mutex::Unlock(m_registry.m_mutex);
}

OptionsRegistry::OptionsRegistry() {
    m_mutex = Mutex::Create("OptionsRegistryMutex", 6);
}

OptionsRegistry::~OptionsRegistry() {
    if (Mutex::IsValidHandle(m_mutex)) Mutex::Delete(m_mutex);
}

// The caller must hold the mutex. Key 0 is refused up front because otherwise it would match the
// first hole.
OptionsRegistry::Entry* OptionsRegistry::Slot(uint32_t key) const {
    if (key == kEmptyKey) return nullptr;
    for (const Entry& entry : m_entries)
        if (entry.key == key) return const_cast<Entry*>(&entry);
    return nullptr;
}

int OptionsRegistry::AddEntry(uint32_t key, int32_t value) {
    Lock lock(*this);
    // Tested before the key itself, so a full table answers kTableFull even for a key it already
    // holds.
    if (m_count == kNumEntries) return kTableFull;
    if (key == kEmptyKey) return kNoEmptySlot;  // 0 marks an empty slot
    if (Slot(key)) return kKeyExists;
    for (Entry& entry : m_entries) {
        if (entry.key != kEmptyKey) continue;
        entry = {key, value};
        ++m_count;
        return kOk;
    }
    return kNoEmptySlot;
}

int OptionsRegistry::UpdateEntry(uint32_t key, int32_t value) {
    Lock lock(*this);
    Entry* entry = Slot(key);
    if (!entry) return kKeyNotFound;
    entry->value = value;
    return kOk;
}

int OptionsRegistry::RemoveEntry(uint32_t key) {
    Lock lock(*this);
    Entry* entry = Slot(key);
    if (!entry) return kKeyNotFound;
    *entry = {kEmptyKey, 0};
    // The slot is zeroed in place and the others do not move; a later AddEntry fills the first
    // hole it meets.
    m_fragmented = true;
    --m_count;
    return kOk;
}

int OptionsRegistry::SnapshotEntry(uint32_t key, Entry& out) const {
    Lock lock(*this);
    const Entry* entry = Slot(key);
    if (!entry) return kKeyNotFound;
    out = *entry;
    return kOk;
}

const OptionsRegistry::Entry* OptionsRegistry::FindEntry(uint32_t key) const {
    // The lock ends on return, so a caller that reads through the pointer must hold its own Lock
    // around both steps.
    Lock lock(*this);
    return Slot(key);
}

void OptionsRegistry::Clear() {
    Lock lock(*this);
    std::memset(m_entries, 0, sizeof m_entries);
    m_count = 0;
    m_fragmented = false;
}

bool OptionsRegistry::KeyOrder(const Entry& a, const Entry& b) {
    // Used slots first, by key; empty slots last.
    if ((a.key == kEmptyKey) != (b.key == kEmptyKey)) return b.key == kEmptyKey;
    return a.key < b.key;
}

void OptionsRegistry::Defragment(Compare compare) {
    Lock lock(*this);
    if (m_count > 1) std::sort(std::begin(m_entries), std::end(m_entries), compare);
    m_fragmented = false;
}

void OptionsRegistry::Serialize(uint8_t* buffer, unsigned size) {
    Lock lock(*this);
    // Defragment locks again inside this lock, which works only because the mutex is recursive.
    if (m_fragmented) Defragment(KeyOrder);
    uint8_t* out = buffer;
    // Rounds down to whole pairs: 92 bytes give 11 pairs, ending at byte 88. Bytes after the last
    // pair written are left untouched, so the buffer must be zeroed beforehand for readers to stop
    // at key 0.
    const uint8_t* end = buffer + size / kPairBytes * kPairBytes;
    for (const Entry& entry : m_entries) {
        if (entry.key == kEmptyKey) continue;
        if (out == end) break;
        WriteWord(out, entry.key);
        WriteWord(out + 4, uint32_t(entry.value));
        out += kPairBytes;
    }
}

void OptionsRegistry::Integrate(const uint8_t* buffer, unsigned size) {
    Lock lock(*this);
    const unsigned pairs = std::min(kNumEntries, size / kPairBytes);
    for (unsigned i = 0; i < pairs; ++i) {
        const uint32_t key = ReadWord(buffer + i * kPairBytes);
        if (key == kEmptyKey) return;
        Entry* entry = Slot(key);
        // Pairs applied before the unknown key keep their new values.
        if (!entry) return;
        entry->value = int32_t(ReadWord(buffer + i * kPairBytes + 4));
    }
}

int OptionsRegistry::CompareBuffer(const uint8_t* buffer, unsigned size) const {
    Lock lock(*this);
    const unsigned pairs = std::min(kNumEntries, size / kPairBytes);
    unsigned matched = 0;
    for (unsigned i = 0; i < pairs; ++i) {
        const uint32_t key = ReadWord(buffer + i * kPairBytes);
        if (key == kEmptyKey) break;
        const Entry* entry = Slot(key);
        if (!entry) return kKeyNotFound;
        if (entry->value != int32_t(ReadWord(buffer + i * kPairBytes + 4))) return kValueDiffers;
        ++matched;
    }
    // Three matching pairs against five entries give kStoredFewer.
    return matched < m_count ? kStoredFewer : kOk;
}
