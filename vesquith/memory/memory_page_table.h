// MemoryPageTable: two bits per page (reserved, committed) in up to two levels of tables.
#pragma once

#include <cstdint>

#include "memory/memory_messages.h"

namespace Memory {

// Page states.
enum : unsigned {
    kMemoryPageUnreserved = 0,
    kMemoryPageReservedFree = 1,
    kMemoryPageCommittedUnreserved = 2,
    kMemoryPageInUse = 3,
};
// The MemoryInformation kind bits that stand for each page state in reports.
extern const unsigned g_memoryPageStateKinds[4];

template <typename Messager>
class MemoryPageTable {
public:
    static constexpr uint64_t kAddressTop = 0x100000000ull;
    static constexpr unsigned kPlaced = 0x400000;

    MemoryPageTable();
    ~MemoryPageTable() { Clean(); }
    MemoryPageTable(const MemoryPageTable&) = delete;
    MemoryPageTable& operator=(const MemoryPageTable&) = delete;

    // Chooses the geometry for `pages` pages of `pageSize` bytes below a base.
    void Configure(unsigned pageSize, uint64_t pages, uintptr_t base, uint64_t maximumSpan);
    // The length of the stretch from `address` (at most `size` bytes) whose pages p all have
    // (state(p) & mask) == state.
    unsigned GetPageRangeState(const void* address, unsigned size, unsigned state,
                               unsigned mask) const;
    unsigned StateOf(uintptr_t address) const;
    // Writes the states of the pages of a range under a mask (patterns repeat over 16 pages).
    bool Mark(const void* address, unsigned size, unsigned statePattern, unsigned maskPattern);
    bool Reset();
    void Clean();

    uint64_t m_coveredLength = 0;
    uint64_t m_maximumSpan = 0;
    uintptr_t m_base = 0;
    uint32_t m_lowestReserved = 0xFFFFFFFFu;
    uint32_t m_reservedEnd = 0;
    uint32_t m_lowestCommitted = 0xFFFFFFFFu;
    uint32_t m_committedEnd = 0;
    unsigned m_pageSize = 0x1000;
    unsigned m_pageShift = 12;
    unsigned m_wordsPerTable = 64;
    uint64_t m_tableSpan = 64ull * 16 * 0x1000;
    unsigned m_tableShift = 22;
    unsigned m_wordShift = 16;
    unsigned m_wordBytes = 16 * 0x1000;
    unsigned m_levels = 0;
    unsigned m_flags = 0;
    const Messager* m_messager = nullptr;
    uint32_t m_words[64] = {};    // 0 levels: the only table
    uint32_t* m_tables[64] = {};  // 1 or 2 levels: the directory

private:
    const uint32_t* TableFor(uint64_t offset) const;
};

}  // namespace Memory
