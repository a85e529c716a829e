// The option values: 4062 (key, value) slots under one recursive mutex, and their stored image.
#pragma once

#include <kiv/types.h>

#include <cstdint>

class OptionsRegistry {
public:
    enum Result : int32_t {
        kOk = 0,
        kTableFull = 1,
        kKeyNotFound = 2,
        kKeyExists = 3,
        kNoEmptySlot = 5,
    };
    // Results of CompareBuffer beside kOk and kKeyNotFound.
    static constexpr int kStoredFewer = 3;
    static constexpr int kValueDiffers = 4;
    struct Entry {
        uint32_t key;
        int32_t value;
    };
    static constexpr uint32_t kEmptyKey = 0;
    static constexpr unsigned kNumEntries = 4062;
    using Compare = bool (*)(const Entry& a, const Entry& b);

    OptionsRegistry();
    ~OptionsRegistry();
    OptionsRegistry(const OptionsRegistry&) = delete;
    OptionsRegistry& operator=(const OptionsRegistry&) = delete;

    int AddEntry(uint32_t key, int32_t value);
    int UpdateEntry(uint32_t key, int32_t value);
    int RemoveEntry(uint32_t key);
    int SnapshotEntry(uint32_t key, Entry& out) const;
    // The slot of the key; only stable while nothing removes or sorts.
    const Entry* FindEntry(uint32_t key) const;
    bool EntryExists(uint32_t key) const { return FindEntry(key) != nullptr; }
    void Clear();
    void Defragment(Compare compare);
    unsigned GetCount() const { return m_count; }

    // One pair per used slot from the start of the buffer (at most what `size` holds).
    void Serialize(uint8_t* buffer, unsigned size);
    // Applies stored pairs up to a key 0 or the first key the table does not hold.
    void Integrate(const uint8_t* buffer, unsigned size);
    // 0 same, 2 a stored key unknown, 3 fewer pairs than entries, 4 a value differs.
    int CompareBuffer(const uint8_t* buffer, unsigned size) const;

    // Holds the registry's mutex for a scope (recursive, so operations may be called inside).
    class Lock {
    public:
        explicit Lock(const OptionsRegistry& registry);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        const OptionsRegistry& m_registry;
    };

private:
    Entry* Slot(uint32_t key) const;
    static bool KeyOrder(const Entry& a, const Entry& b);

    KivUID m_mutex = -1;
    bool m_fragmented = false;
    unsigned m_count = 0;
    Entry m_entries[kNumEntries] = {};
};
