// Symbol, location, trace and string tables: arrays that double when full, hashed by address
// (locations) or by first entry and length (traces).
#include "debug/DebugTables.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/DebugNewDelete.h"

namespace Debug {

const char kDebugEmptyString[] = "";

namespace {
template <class T>
T* AllocateZeroed(size_t count) {
    void* block = DebugNewDelete::Allocate(count * sizeof(T));
    if (block) std::memset(block, 0, count * sizeof(T));
    return static_cast<T*>(block);
}
}  // namespace

// ---- Symbols -------------------------------------------------------------------------------

bool DebugSymbol::MatchName(const char* text) const {
    return text && std::strcmp(name, text) == 0;
}

DebugSymbolTable::~DebugSymbolTable() {
    SetSize(0);
}

bool DebugSymbolTable::SetSize(unsigned n) {
    if (n == 0) {
        DebugNewDelete::Free(m_symbols);
        m_symbols = nullptr;
        m_capacity = m_count = 0;
        return true;
    }
    DebugSymbol* symbols = AllocateZeroed<DebugSymbol>(size_t(n) + 1);
    if (!symbols) {
        SetSize(0);
        return false;
    }
    const unsigned kept = std::min(m_count, n);
    for (unsigned i = 0; i <= n; ++i) symbols[i] = i < kept ? m_symbols[i] : DebugSymbol{};
    DebugNewDelete::Free(m_symbols);
    m_symbols = symbols;
    m_capacity = n;
    m_count = kept;
    if (m_sorted) {
        m_sorted = false;
        Sort();
    }
    return true;
}

void DebugSymbolTable::Sort() {
    if (m_count)
        std::stable_sort(
            m_symbols, m_symbols + m_count,
            [](const DebugSymbol& a, const DebugSymbol& b) { return a.address < b.address; });
    m_sorted = true;
}

bool DebugSymbolTable::AddSymbol(const DebugSymbol& symbol) {
    if (m_count == m_capacity && !SetSize(m_capacity ? m_capacity * 2 : 32)) return false;
    m_symbols[m_count++] = symbol;
    m_sorted = false;
    return true;
}

const DebugSymbol* DebugSymbolTable::GetSymbolByIndex(unsigned i) const {
    return i < m_count ? &m_symbols[i] : nullptr;
}

const DebugSymbol* DebugSymbolTable::GetSymbolByValue(uintptr_t address) {
    if (m_count == 0) return nullptr;
    if (!m_sorted) Sort();
    const DebugSymbol* begin = m_symbols;
    const DebugSymbol* after =
        std::upper_bound(begin, begin + m_count, address,
                         [](uintptr_t a, const DebugSymbol& s) { return a < s.address; });
    return after == m_symbols ? nullptr : after - 1;
}

const DebugSymbol* DebugSymbolTable::GetSymbolByName(const char* name) const {
    for (unsigned i = 0; i < m_count; ++i)
        if (m_symbols[i].MatchName(name)) return &m_symbols[i];
    return nullptr;
}

void DebugSymbolTable::TranslateHexToSymbols(const char* text, char* out, int size) {
    if (!out || size < 1) return;
    int used = 0;
    out[0] = '\0';
    auto append = [&](const char* s, size_t n) {
        while (n-- && used + 1 < size) out[used++] = *s++;
        out[used] = '\0';
    };
    auto readHex = [](const char* p, uintptr_t& value) {
        const char* start = p;
        value = 0;
        while (std::isxdigit(static_cast<unsigned char>(*p)) && p - start < 79)
            value = value * 16 + uintptr_t(std::isdigit(static_cast<unsigned char>(*p))
                                               ? *p - '0'
                                               : (*p | 0x20) - 'a' + 10),
            ++p;
        return p;
    };
    for (const char* line = text; *line && used + 1 < size;) {
        const char* lineEnd = line + std::strcspn(line, "\r\n");
        const char* next = lineEnd;
        if (*next == '\r') ++next;
        if (*next == '\n') ++next;
        const char* hex = std::strstr(line, "0x");
        if (!hex || hex >= lineEnd) {
            append(line, size_t(next - line));
            line = next;
            continue;
        }
        append(line, size_t(hex + 2 - line));
        uintptr_t value;
        const char* p = readHex(hex + 2, value);
        const bool ends = p > hex + 2 && (p == lineEnd || *p == ' ' || *p == '\t' || *p == '\0');
        const char* rest = hex + 2;
        if (ends) {
            rest = p;
            if (*p == ' ' || *p == '\t') {  // a second number replaces the first
                const char* q = p + 1;
                if (q[0] == '0' && q[1] == 'x') q += 2;
                uintptr_t second;
                const char* r = readHex(q, second);
                if (r > q && (r == lineEnd || *r == ' ' || *r == '\t' || *r == '\0'))
                    value = second;
            }
            append(hex + 2, size_t(p - (hex + 2)));
            if (const DebugSymbol* symbol = GetSymbolByValue(value)) {
                char note[320];
                int n = std::snprintf(note, sizeof note, "  %s+0x%" PRIxPTR, symbol->name,
                                      value - symbol->address);
                append(note, size_t(n < 0 ? 0 : std::min<int>(n, sizeof note - 1)));
            }
        }
        append(rest, size_t(next - rest));
        line = next;
    }
}

// ---- Locations -----------------------------------------------------------------------------

DebugLocationTable::~DebugLocationTable() {
    SetSize(0);
}

bool DebugLocationTable::SetSize(unsigned n) {
    DebugNewDelete::Free(m_buckets);
    m_buckets = nullptr;
    if (n == 0) {
        DebugNewDelete::Free(m_locations);
        m_locations = nullptr;
        m_capacity = m_count = 0;
        return true;
    }
    DebugLocation* locations = AllocateZeroed<DebugLocation>(n);
    int* buckets = static_cast<int*>(DebugNewDelete::Allocate(size_t(n) * 4 * sizeof(int)));
    if (!locations || !buckets) {
        DebugNewDelete::Free(locations);
        DebugNewDelete::Free(buckets);
        SetSize(0);
        return false;
    }
    const unsigned kept = std::min(m_count, n);
    for (unsigned i = 0; i < kept; ++i) locations[i] = m_locations[i];
    DebugNewDelete::Free(m_locations);
    m_locations = locations;
    m_buckets = buckets;
    m_capacity = n;
    m_count = kept;
    Rehash();
    return true;
}

void DebugLocationTable::Rehash() {
    if (!m_buckets) return;
    const unsigned bucketCount = m_capacity * 4;
    for (unsigned i = 0; i < bucketCount; ++i) m_buckets[i] = -1;
    for (unsigned i = 0; i < m_count; ++i) {
        unsigned b = unsigned((m_locations[i].address >> 2) % bucketCount);
        while (m_buckets[b] >= 0) b = (b + 1) % bucketCount;
        m_buckets[b] = int(i);
    }
}

DebugLocation* DebugLocationTable::GetLocationByValue(uintptr_t address) const {
    if (!m_buckets) return nullptr;
    const unsigned bucketCount = m_capacity * 4;
    for (unsigned b = unsigned((address >> 2) % bucketCount); m_buckets[b] >= 0;
         b = (b + 1) % bucketCount)
        if (m_locations[m_buckets[b]].address == address) return &m_locations[m_buckets[b]];
    return nullptr;
}

int DebugLocationTable::AddLocation(const DebugLocation& location) {
    if (DebugLocation* existing = GetLocationByValue(location.address))
        return int(existing - m_locations);
    if (m_count == m_capacity && !SetSize(m_capacity ? m_capacity * 2 : 256)) return -1;
    m_locations[m_count] = location;
    const unsigned bucketCount = m_capacity * 4;
    unsigned b = unsigned((location.address >> 2) % bucketCount);
    while (m_buckets[b] >= 0) b = (b + 1) % bucketCount;
    m_buckets[b] = int(m_count);
    return int(m_count++);
}

DebugLocation* DebugLocationTable::GetLocationByIndex(unsigned i) const {
    return i < m_count ? &m_locations[i] : nullptr;
}

// ---- Traces --------------------------------------------------------------------------------

DebugStackTraceTable::~DebugStackTraceTable() {
    SetSize(0, 0);
}

unsigned DebugStackTraceTable::Bucket(const uint32_t* record) const {
    const uint32_t first = record[0] > 0 ? record[1] : 0;
    return (first + record[0]) % (m_traceCapacity * 4);
}

bool DebugStackTraceTable::SetSize(unsigned traces, unsigned words) {
    DebugNewDelete::Free(m_buckets);
    m_buckets = nullptr;
    if (traces == 0 || words == 0) {
        DebugNewDelete::Free(m_words);
        m_words = nullptr;
        m_wordCapacity = m_wordsUsed = m_traceCapacity = m_traceCount = 0;
        return true;
    }
    uint32_t* store = AllocateZeroed<uint32_t>(words);
    int* buckets = static_cast<int*>(DebugNewDelete::Allocate(size_t(traces) * 4 * sizeof(int)));
    if (!store || !buckets) {
        DebugNewDelete::Free(store);
        DebugNewDelete::Free(buckets);
        SetSize(0, 0);
        return false;
    }
    // Keep the whole records that fit.
    unsigned used = 0, kept = 0;
    while (used < m_wordsUsed && kept < traces && used + m_words[used] + 1 <= words) {
        used += m_words[used] + 1;
        ++kept;
    }
    if (used) std::memcpy(store, m_words, used * sizeof(uint32_t));
    DebugNewDelete::Free(m_words);
    m_words = store;
    m_buckets = buckets;
    m_wordCapacity = words;
    m_wordsUsed = used;
    m_traceCapacity = traces;
    m_traceCount = kept;
    Rehash();
    return true;
}

void DebugStackTraceTable::Rehash() {
    if (!m_buckets) return;
    const unsigned bucketCount = m_traceCapacity * 4;
    for (unsigned i = 0; i < bucketCount; ++i) m_buckets[i] = -1;
    for (unsigned handle = 0; handle < m_wordsUsed; handle += m_words[handle] + 1) {
        unsigned b = Bucket(m_words + handle);
        while (m_buckets[b] >= 0) b = (b + 1) % bucketCount;
        m_buckets[b] = int(handle);
    }
}

int DebugStackTraceTable::GetStackTraceHandleByValue(const uint32_t* record) const {
    if (!m_buckets) return -1;
    const unsigned bucketCount = m_traceCapacity * 4;
    for (unsigned b = Bucket(record); m_buckets[b] >= 0; b = (b + 1) % bucketCount) {
        const uint32_t* stored = m_words + m_buckets[b];
        if (stored[0] == record[0] &&
            std::memcmp(stored + 1, record + 1, record[0] * sizeof(uint32_t)) == 0)
            return m_buckets[b];
    }
    return -1;
}

int DebugStackTraceTable::AddStackTrace(const uint32_t* record) {
    const int existing = GetStackTraceHandleByValue(record);
    if (existing >= 0) return existing;
    const unsigned needed = record[0] + 1;
    if (m_traceCount == m_traceCapacity || m_wordsUsed + needed > m_wordCapacity) {
        unsigned traces = m_traceCapacity, words = m_wordCapacity;
        if (m_traceCount == m_traceCapacity) traces = traces ? traces * 2 : 256;
        while (m_wordsUsed + needed > words) words = words ? words * 2 : 8192;
        if (!SetSize(traces, words)) return -1;
    }
    const unsigned handle = m_wordsUsed;
    std::memcpy(m_words + handle, record, needed * sizeof(uint32_t));
    m_wordsUsed += needed;
    ++m_traceCount;
    const unsigned bucketCount = m_traceCapacity * 4;
    unsigned b = Bucket(record);
    while (m_buckets[b] >= 0) b = (b + 1) % bucketCount;
    m_buckets[b] = int(handle);
    return int(handle);
}

const uint32_t* DebugStackTraceTable::GetStackTraceByHandle(unsigned handle) const {
    for (unsigned at = 0; at < m_wordsUsed; at += m_words[at] + 1)
        if (at == handle) return m_words + at;
    return nullptr;
}

// ---- Strings -------------------------------------------------------------------------------

DebugStringTable::~DebugStringTable() {
    SetBufferSize(0);
    SetTableSize(0);
}

bool DebugStringTable::SetBufferSize(unsigned n) {
    DebugNewDelete::Free(m_buffer);
    m_buffer = nullptr;
    m_bufferSize = m_usedSize = 0;
    m_count = 0;
    if (n == 0) return true;
    // One guard byte past the end keeps the last string terminated whatever is read in.
    m_buffer = AllocateZeroed<char>(size_t(n) + 1);
    if (!m_buffer) return false;
    m_bufferSize = n;
    return true;
}

bool DebugStringTable::SetTableSize(unsigned n) {
    if (n == 0) {
        DebugNewDelete::Free(m_table);
        m_table = nullptr;
        m_tableSize = m_count = 0;
        return true;
    }
    const char** table = AllocateZeroed<const char*>(n);
    if (!table) return false;
    const unsigned kept = std::min(m_count, n);
    for (unsigned i = 0; i < kept; ++i) table[i] = m_table[i];
    DebugNewDelete::Free(m_table);
    m_table = table;
    m_tableSize = n;
    m_count = kept;
    return true;
}

bool DebugStringTable::SetUsedSize(unsigned n) {
    if (n > m_bufferSize) return false;
    m_usedSize = n;
    return true;
}

bool DebugStringTable::LoadTableFromBuffer() {
    unsigned strings = 0;
    for (unsigned i = 0; i < m_usedSize; i += unsigned(std::strlen(m_buffer + i)) + 1) ++strings;
    if (strings > m_tableSize && !SetTableSize(strings)) return false;
    m_count = 0;
    for (unsigned i = 0; i < m_usedSize; i += unsigned(std::strlen(m_buffer + i)) + 1)
        m_table[m_count++] = m_buffer + i;
    m_sorted = false;
    return true;
}

bool DebugStringTable::SetSize(unsigned bytes, unsigned entries) {
    if (bytes == 0 || entries == 0) {
        SetBufferSize(0);
        SetTableSize(0);
        return true;
    }
    char* buffer = AllocateZeroed<char>(size_t(bytes) + 1);
    if (!buffer) return false;
    const unsigned kept = std::min(m_usedSize, bytes);
    if (kept) std::memcpy(buffer, m_buffer, kept);
    DebugNewDelete::Free(m_buffer);
    m_buffer = buffer;
    m_bufferSize = bytes;
    m_usedSize = kept;
    if (!SetTableSize(entries)) return false;
    unsigned strings = 0;
    for (unsigned i = 0; i < m_usedSize; i += unsigned(std::strlen(m_buffer + i)) + 1) ++strings;
    if (strings > entries) return false;
    const bool sorted = m_sorted;
    if (!LoadTableFromBuffer()) return false;
    if (sorted) Sort();
    return true;
}

void DebugStringTable::Sort() {
    std::sort(m_table, m_table + m_count,
              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    m_sorted = true;
}

const char* DebugStringTable::AddStringLength(const char* s, unsigned n) {
    if (!s || n == 0 || !*s) return nullptr;
    if (m_usedSize + n + 1 > m_bufferSize) {
        // A string of this table survives the move of the buffer.
        const bool own = m_buffer && s >= m_buffer && s < m_buffer + m_bufferSize;
        const size_t ownOffset = own ? size_t(s - m_buffer) : 0;
        unsigned size = std::max({m_usedSize * 2, 4096u, m_usedSize + n + 1});
        char* buffer = AllocateZeroed<char>(size_t(size) + 1);
        if (!buffer) return nullptr;
        if (m_usedSize) std::memcpy(buffer, m_buffer, m_usedSize);
        for (unsigned i = 0; i < m_count; ++i) m_table[i] = buffer + (m_table[i] - m_buffer);
        DebugNewDelete::Free(m_buffer);
        m_buffer = buffer;
        m_bufferSize = size;
        if (own) s = m_buffer + ownOffset;
    }
    if (m_count == m_tableSize && !SetTableSize(m_tableSize ? m_tableSize * 2 : 256))
        return nullptr;
    char* copy = m_buffer + m_usedSize;
    std::memcpy(copy, s, n);
    copy[n] = '\0';
    m_usedSize += n + 1;
    m_table[m_count++] = copy;
    m_sorted = false;
    return copy;
}

const char* DebugStringTable::AddString(const char* s) {
    return s ? AddStringLength(s, unsigned(std::strlen(s))) : nullptr;
}

const char* DebugStringTable::GetStringByIndex(unsigned i) const {
    return i < m_count ? m_table[i] : nullptr;
}

const char* DebugStringTable::GetStringByOffset(unsigned offset) const {
    return offset < m_usedSize ? m_buffer + offset : nullptr;
}

const char* DebugStringTable::GetStringByString(const char* s) {
    if (!s) return nullptr;
    if (!m_sorted) Sort();
    const char** end = m_table + m_count;
    const char** found = std::lower_bound(
        m_table, end, s, [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return found != end && std::strcmp(*found, s) == 0 ? *found : nullptr;
}

int DebugStringTable::GetStringOffset(const char* s) const {
    if (!s) return -1;
    if (s >= m_buffer && s < m_buffer + m_usedSize) return int(s - m_buffer);
    for (unsigned i = 0; i < m_count; ++i)
        if (std::strcmp(m_table[i], s) == 0) return int(m_table[i] - m_buffer);
    return -1;
}

}  // namespace Debug
