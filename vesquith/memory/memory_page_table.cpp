// Page-state look-ups, range queries and marking over the page table.
#include "memory/memory_page_table.h"

#include <cstring>

#include "memory/memory_bootstrap.h"

namespace Memory {

// Keeps two bits for each page, bit 0 for reserved and bit 1 for committed, sixteen pages to a
// 32-bit word. Configure picks the geometry, the first Mark fixes the base and later ones create
// second-level tables on demand, and StateOf and GetPageRangeState split an address into table,
// word and page the same way Mark does. Whatever lies outside the covered range or in a table not
// yet created reads as state 0. Reset zeroes the states but keeps the tables; Clean gives them
// back.
const unsigned g_memoryPageStateKinds[4] = {0x60, 0x28, 0x50, 0x18};

namespace {

unsigned Log2(uint64_t v) {
    return 63 - unsigned(__builtin_clzll(v));
}

// Repeats one page's two bits over a whole word so that sixteen pages compare at once: 1 gives
// 0x55555555 and 2 gives 0xAAAAAAAA.
uint32_t Pattern(unsigned twoBits) {
    return (twoBits & 3u) * 0x55555555u;
}

}  // namespace

template <typename Messager>
MemoryPageTable<Messager>::MemoryPageTable() = default;

template <typename Messager>
void MemoryPageTable<Messager>::Configure(unsigned pageSize, uint64_t pages, uintptr_t base,
                                          uint64_t maximumSpan) {
    if (pages == 0) pages = 4096;
    m_pageSize = pageSize;
    m_pageShift = unsigned(__builtin_ctz(pageSize));
    // One table of 64 words covers 64 * 16 = 1024 pages; a directory of 64 such tables covers
    // 65536; with 1024 words in each table it covers 1048576, which is 4 GB of 4 KB pages.
    m_levels = pages <= 1024 ? 0 : pages <= 65536 ? 1 : 2;
    m_wordsPerTable = m_levels == 2 ? 1024 : 64;
    m_wordBytes = 16u * pageSize;
    m_wordShift = m_pageShift + 4;
    m_tableSpan = uint64_t(m_wordsPerTable) * m_wordBytes;
    m_tableShift = Log2(m_tableSpan);
    // The mask needs a power-of-two span, and so a power-of-two page size. The first Mark on a
    // table without kPlaced computes the base anew.
    m_base = base & ~uintptr_t(m_tableSpan - 1);
    m_coveredLength = m_levels == 0 ? m_tableSpan : 64 * m_tableSpan;
    m_maximumSpan = maximumSpan;
}

template <typename Messager>
const uint32_t* MemoryPageTable<Messager>::TableFor(uint64_t offset) const {
    if (m_levels == 0) return m_words;
    return m_tables[offset >> m_tableShift];
}

template <typename Messager>
unsigned MemoryPageTable<Messager>::StateOf(uintptr_t address) const {
    if (address < m_base) return 0;
    const uint64_t offset = address - m_base;
    if (offset >= m_coveredLength) return 0;
    const uint32_t* table = TableFor(offset);
    if (!table) return 0;
    // With 4 KB pages and m_base 0x400000, address 0x413000 has offset 0x13000, hence word 1 and
    // page 3, whose state is in bits 6 and 7.
    const uint32_t word = table[(offset >> m_wordShift) & (m_wordsPerTable - 1)];
    return (word >> (2 * ((offset >> m_pageShift) & 15))) & 3u;
}

template <typename Messager>
unsigned MemoryPageTable<Messager>::GetPageRangeState(const void* address, unsigned size,
                                                      unsigned state, unsigned mask) const {
    const uint64_t start = uintptr_t(address);
    uint64_t end = start + size;
    if (end > kAddressTop) end = kAddressTop;
    uint64_t a = start;
    uint64_t count = 0;
    auto capped = [&](uint64_t v) { return unsigned(v < size ? v : size); };
    // Addresses below the base count as state 0, so any wanted bit ends the stretch here, while
    // for state 0 the distance to the base is added at once.
    if (a < m_base) {
        if (state != 0) return 0;
        const uint64_t distance = m_base - a;
        if (distance > size) return size;
        count = distance;
        a = m_base;
    }
    const uint32_t statePattern = Pattern(state), maskPattern = Pattern(mask);
    while (a < end) {
        const uint64_t offset = a - m_base;
        if (offset >= m_coveredLength) {
            if (state != 0) return capped(count);
            // The rest of the address space reads as 0, so the stretch runs to the top and capped
            // cuts it to size.
            return capped(kAddressTop - start);
        }
        const uint32_t* table = TableFor(offset);
        if (!table) {
            if (state != 0) return capped(count);
            // A missing table means state 0 throughout, so it is skipped in one step, up to its
            // end or the end of the range.
            const uint64_t tableEnd = m_base + ((offset >> m_tableShift) + 1) * m_tableSpan;
            const uint64_t next = tableEnd < end ? tableEnd : end;
            count += next - a;
            a = next;
            continue;
        }
        const uint64_t wordStart = m_base + (offset & ~uint64_t(m_wordBytes - 1));
        const uint32_t word = table[(offset >> m_wordShift) & (m_wordsPerTable - 1)];
        // Whole words take the quick path when the position is on a word boundary and the word
        // ends within the range; the other pages are tested one at a time.
        if (wordStart == a && a + m_wordBytes <= end) {
            if ((word & maskPattern) != statePattern) {
                // Find the first failing page of the word.
                for (unsigned page = 0; page < 16; ++page) {
                    if ((((word >> (2 * page)) & 3u) & mask) != state) return capped(count);
                    count += m_pageSize;
                }
            }
            count += m_wordBytes;
            a += m_wordBytes;
            continue;
        }
        const unsigned page = unsigned((offset >> m_pageShift) & 15);
        if ((((word >> (2 * page)) & 3u) & mask) != state) return capped(count);
        uint64_t next = (a | (m_pageSize - 1)) + 1;
        if (next > end) next = end;
        count += next - a;
        a = next;
    }
    return capped(count);
}

template <typename Messager>
bool MemoryPageTable<Messager>::Mark(const void* address, unsigned size, unsigned statePattern,
                                     unsigned maskPattern) {
    if (!(m_flags & kPlaced)) {
        m_base = uintptr_t(address) & ~uintptr_t(m_tableSpan - 1);
        m_flags |= kPlaced;
    }
    uint64_t a = uintptr_t(address);
    const uint64_t end = a + size;
    // Only the lowest pair of each pattern is used, and it applies to every page of the range;
    // state bits outside the mask are left unchanged.
    const unsigned state = statePattern & 3u, mask = maskPattern & 3u;
    // Each page touched by the range is written whole, even if the address or the end lies within
    // it. A false return leaves the pages written before it as they are.
    while (a < end) {
        if (a < m_base) return false;
        const uint64_t offset = a - m_base;
        if (offset >= m_coveredLength) return false;
        uint32_t* table;
        if (m_levels == 0) {
            table = m_words;
        } else {
            uint32_t*& slot = m_tables[offset >> m_tableShift];
            if (!slot) {
                slot = static_cast<uint32_t*>(MemoryPoolBootstrapAllocate(m_wordsPerTable * 4));
                if (!slot) {
                    if (m_messager)
                        m_messager->DispatchFormatMemoryError(
                            kMemorySeverityError, kMemoryErrorReasonInternalAllocation,
                            g_emptyMemoryInformation, 0, "%s:  Internal allocation failed.",
                            "MemoryPageTable::Mark");
                    return false;
                }
                std::memset(slot, 0, m_wordsPerTable * 4);
            }
            table = slot;
        }
        uint32_t& word = table[(offset >> m_wordShift) & (m_wordsPerTable - 1)];
        const unsigned shift = 2 * unsigned((offset >> m_pageShift) & 15);
        word = (word & ~(mask << shift)) | ((state & mask) << shift);
        a = (a | (m_pageSize - 1)) + 1;
    }
    return true;
}

template <typename Messager>
bool MemoryPageTable<Messager>::Reset() {
    if (m_levels == 0) {
        std::memset(m_words, 0, sizeof(m_words));
        return true;
    }
    if (m_levels == 1 || m_levels == 2) {
        for (uint32_t* table : m_tables)
            if (table) std::memset(table, 0, m_wordsPerTable * 4);
        return true;
    }
    if (m_messager)
        m_messager->DispatchFormatMemoryError(kMemorySeverityError, kMemoryErrorReasonCorruption,
                                              g_emptyMemoryInformation, 0,
                                              "Page table corrupted.  Bad level:  %d\n", m_levels);
    return false;
}

template <typename Messager>
void MemoryPageTable<Messager>::Clean() {
    if (m_levels == 1 || m_levels == 2) {
        // Nulling the entries lets the destructor call Clean again without a second release.
        for (uint32_t*& table : m_tables) {
            if (table) MemoryPoolBootstrapDeallocate(table);
            table = nullptr;
        }
    } else if (m_levels != 0 && m_messager) {
        m_messager->DispatchFormatMemoryError(kMemorySeverityError, kMemoryErrorReasonCorruption,
                                              g_emptyMemoryInformation, 0,
                                              "Page table corrupted.  Bad level:  %d\n", m_levels);
    }
    std::memset(m_words, 0, sizeof(m_words));
    std::memset(m_tables, 0, sizeof(m_tables));
}

template class MemoryPageTable<MemoryMessager>;

}  // namespace Memory
