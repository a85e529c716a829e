// Tables of the stack tracer: symbols, locations, traces and strings, each grown on demand.
#pragma once

#include <cstdint>

namespace Debug {

extern const char kDebugEmptyString[];

struct DebugSymbol {
    uintptr_t address = 0;
    const char* name = kDebugEmptyString;
    void SetName(const char* text) { name = text; }
    void SetValue(uintptr_t value) { address = value; }
    bool MatchName(const char* text) const;
};

// Symbol i covers its address up to the next symbol's; the last covers everything above.
class DebugSymbolTable {
public:
    ~DebugSymbolTable();
    bool SetSize(unsigned n);
    void Sort();
    bool AddSymbol(const DebugSymbol& symbol);
    const DebugSymbol* GetSymbolByIndex(unsigned i) const;
    const DebugSymbol* GetSymbolByValue(uintptr_t address);
    const DebugSymbol* GetSymbolByName(const char* name) const;
    unsigned GetSize() const { return m_capacity; }
    unsigned GetCount() const { return m_count; }
    // Annotates hexadecimal addresses of a text with "name+0xoffset".
    void TranslateHexToSymbols(const char* text, char* out, int size);

private:
    DebugSymbol* m_symbols = nullptr;  // capacity + 1 slots, the spare one zeroed
    unsigned m_capacity = 0;
    unsigned m_count = 0;
    bool m_sorted = false;
};

struct DebugLocation {
    uintptr_t address = 0;
    const DebugSymbol* symbol = nullptr;
    void SetValue(uintptr_t value) { address = value; }
    void SetSymbol(const DebugSymbol* s) { symbol = s; }
    void Clear() { *this = DebugLocation{}; }
};

// Distinct code addresses; an index never changes while the table lives.
class DebugLocationTable {
public:
    ~DebugLocationTable();
    bool SetSize(unsigned n);
    void Rehash();
    int AddLocation(const DebugLocation& location);  // index, or -1 when it cannot grow
    DebugLocation* GetLocationByIndex(unsigned i) const;
    DebugLocation* GetLocationByValue(uintptr_t address) const;
    unsigned GetSize() const { return m_capacity; }
    unsigned GetCount() const { return m_count; }

private:
    DebugLocation* m_locations = nullptr;
    int* m_buckets = nullptr;  // 4 x capacity indexes, -1 empty
    unsigned m_capacity = 0;
    unsigned m_count = 0;
};

// Traces back to back as {n, n location indexes, the last the end marker 0xFFFFFFFF};
// a trace's handle is the word offset of its record.
class DebugStackTraceTable {
public:
    static constexpr uint32_t kEndMarker = 0xFFFFFFFFu;
    ~DebugStackTraceTable();
    bool SetSize(unsigned traces, unsigned words);
    void Rehash();
    int AddStackTrace(const uint32_t* record);
    const uint32_t* GetStackTraceByHandle(unsigned handle) const;
    int GetStackTraceHandleByValue(const uint32_t* record) const;
    unsigned GetTraceCount() const { return m_traceCount; }

private:
    unsigned Bucket(const uint32_t* record) const;
    uint32_t* m_words = nullptr;
    unsigned m_wordCapacity = 0;
    unsigned m_wordsUsed = 0;
    unsigned m_traceCapacity = 0;
    unsigned m_traceCount = 0;
    int* m_buckets = nullptr;  // 4 x trace capacity handles, -1 empty
};

// Zero-terminated strings in one buffer, indexed by a table of pointers.
class DebugStringTable {
public:
    ~DebugStringTable();
    bool SetSize(unsigned bytes, unsigned entries);
    void Sort();
    const char* AddString(const char* s);
    const char* AddStringLength(const char* s, unsigned n);
    const char* GetStringByIndex(unsigned i) const;
    const char* GetStringByOffset(unsigned offset) const;
    const char* GetStringByString(const char* s);
    int GetStringOffset(const char* s) const;
    bool SetBufferSize(unsigned n);
    bool SetTableSize(unsigned n);
    bool SetUsedSize(unsigned n);
    char* GetBuffer() const { return m_buffer; }
    unsigned GetBufferSize() const { return m_bufferSize; }
    unsigned GetTableSize() const { return m_tableSize; }
    unsigned GetUsedSize() const { return m_usedSize; }
    unsigned GetFreeSize() const { return m_bufferSize - m_usedSize; }
    unsigned GetCount() const { return m_count; }
    // One entry per zero-terminated string of the used part of the buffer.
    bool LoadTableFromBuffer();

private:
    char* m_buffer = nullptr;
    unsigned m_bufferSize = 0;
    unsigned m_usedSize = 0;
    const char** m_table = nullptr;
    unsigned m_tableSize = 0;
    unsigned m_count = 0;
    bool m_sorted = false;
};

}  // namespace Debug
