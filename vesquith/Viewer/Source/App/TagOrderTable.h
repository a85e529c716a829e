// TagOrderTable: the first-letter groups of the browse list, one entry per run of names that
// start with the same letter, for jumps to the next or previous letter.
#pragma once

#include <cstdint>

class TagOrderTable {
public:
    static constexpr unsigned kMaxEntries = 40;
    struct Entry {
        uint32_t index;  // list position of the run's first name
        uint32_t tag;    // the first UTF-8 character's bytes, zero-padded
    };

    TagOrderTable() { Reset(); }
    void Reset();
    void Initialise() { Reset(); }
    // False when the table is full; names come in browse order.
    bool AddTag(unsigned index, const char* name);

    static int CompareTag(const uint32_t& a, const uint32_t& b);
    static uint32_t ExtractTag(const char* name);

    const Entry* GetNextTag(uint32_t tag) const;
    uint32_t GetNextTagIndex(uint32_t tag) const;
    uint32_t GetNextTagValue(uint32_t tag) const;
    const Entry* GetPrevTag(uint32_t tag) const;
    uint32_t GetPrevTagIndex(uint32_t tag) const;
    uint32_t GetPrevTagValue(uint32_t tag) const;
    int GetTagIndex(uint32_t tag) const;

    const Entry* GetNextTagForIndex(unsigned index) const;
    uint32_t GetNextTagIndexForIndex(unsigned index) const;
    uint32_t GetNextTagValueForIndex(unsigned index) const;
    const Entry* GetPrevTagForIndex(unsigned index) const;
    uint32_t GetPrevTagIndexForIndex(unsigned index) const;
    uint32_t GetPrevTagValueForIndex(unsigned index) const;
    int GetTagIndexForIndex(unsigned index) const;

    uint32_t GetLastIndexTag() const { return m_count ? m_entries[m_count - 1].tag : 0; }
    unsigned GetCount() const { return m_count; }
    unsigned GetLastIndex() const { return m_lastIndex; }
    void Dump() const {}

private:
    uint32_t m_count;
    Entry m_entries[kMaxEntries];
    uint32_t m_lastIndex;
};
