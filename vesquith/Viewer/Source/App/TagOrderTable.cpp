// TagOrderTable: letter runs and the lookups by letter and by list position.
#include "App/TagOrderTable.h"

#include <cstring>

#include "Fp/String.h"

// Keeps one entry for each run of names that share a first character and answers jumps between
// runs. The names go through AddTag in browse order, which leaves the entries sorted by list
// position. The lookups then scan that short array from the front, either by tag or by position.
// Jumps forward past the last run fall back to the last index added, and jumps back stop at the
// first run.
void TagOrderTable::Reset() {
    m_count = 0;
    std::memset(m_entries, 0, sizeof m_entries);
    m_lastIndex = 0;
}

// Packs the first character's bytes into a zero-padded integer; a null name or one with no first
// character gives 0.
uint32_t TagOrderTable::ExtractTag(const char* name) {
    unsigned length = 0;
    if (!name || !String::GetUtf8Character(name, length) || length == 0) return 0;
    if (length > 4) length = 4;
    uint32_t tag = 0;
    std::memcpy(&tag, name, length);
    return tag;
}

// Tags are compared as text, because their integer order would depend on the machine's byte order.
// The fifth byte keeps a four-byte character terminated.
int TagOrderTable::CompareTag(const uint32_t& a, const uint32_t& b) {
    char textA[5] = {}, textB[5] = {};
    std::memcpy(textA, &a, 4);
    std::memcpy(textB, &b, 4);
    return Utf8StrNCaseCmp(textA, textB, -1);
}

bool TagOrderTable::AddTag(unsigned index, const char* name) {
    if (m_count >= kMaxEntries) return false;
    // Moves on inside a run too, so it ends as the position of the last name.
    m_lastIndex = index;
    const uint32_t tag = ExtractTag(name);
    if (m_count && CompareTag(tag, m_entries[m_count - 1].tag) == 0) return true;
    m_entries[m_count++] = {index, tag};
    return true;
}

const TagOrderTable::Entry* TagOrderTable::GetNextTag(uint32_t tag) const {
    for (unsigned i = 0; i < m_count; ++i)
        if (CompareTag(m_entries[i].tag, tag) > 0) return &m_entries[i];
    return nullptr;
}

uint32_t TagOrderTable::GetNextTagIndex(uint32_t tag) const {
    const Entry* entry = GetNextTag(tag);
    return entry ? entry->index : m_lastIndex;
}

uint32_t TagOrderTable::GetNextTagValue(uint32_t tag) const {
    const Entry* entry = GetNextTag(tag);
    return entry ? entry->tag : GetLastIndexTag();
}

// Finds the last entry below the tag, or the first entry when none is lower: with A, B, C, the tag
// C gives B and A gives A.
const TagOrderTable::Entry* TagOrderTable::GetPrevTag(uint32_t tag) const {
    if (!m_count) return nullptr;
    unsigned i = 0;
    while (i + 1 < m_count && CompareTag(m_entries[i + 1].tag, tag) < 0) ++i;
    return &m_entries[i];
}

uint32_t TagOrderTable::GetPrevTagIndex(uint32_t tag) const {
    const Entry* entry = GetPrevTag(tag);
    return entry ? entry->index : 0;
}

uint32_t TagOrderTable::GetPrevTagValue(uint32_t tag) const {
    const Entry* entry = GetPrevTag(tag);
    return entry ? entry->tag : 0;
}

int TagOrderTable::GetTagIndex(uint32_t tag) const {
    for (unsigned i = 0; i < m_count; ++i)
        if (CompareTag(m_entries[i].tag, tag) == 0) return int(m_entries[i].index);
    return -1;
}

const TagOrderTable::Entry* TagOrderTable::GetNextTagForIndex(unsigned index) const {
    for (unsigned i = 0; i < m_count; ++i)
        if (m_entries[i].index > index) return &m_entries[i];
    return nullptr;
}

uint32_t TagOrderTable::GetNextTagIndexForIndex(unsigned index) const {
    const Entry* entry = GetNextTagForIndex(index);
    return entry ? entry->index : m_lastIndex;
}

uint32_t TagOrderTable::GetNextTagValueForIndex(unsigned index) const {
    const Entry* entry = GetNextTagForIndex(index);
    return entry ? entry->tag : GetLastIndexTag();
}

// With runs at 0, 5 and 9, position 7 gives the run at 5, and position 5 gives the run at 0.
const TagOrderTable::Entry* TagOrderTable::GetPrevTagForIndex(unsigned index) const {
    if (!m_count) return nullptr;
    unsigned i = 0;
    while (i + 1 < m_count && m_entries[i + 1].index < index) ++i;
    return &m_entries[i];
}

uint32_t TagOrderTable::GetPrevTagIndexForIndex(unsigned index) const {
    const Entry* entry = GetPrevTagForIndex(index);
    return entry ? entry->index : 0;
}

uint32_t TagOrderTable::GetPrevTagValueForIndex(unsigned index) const {
    const Entry* entry = GetPrevTagForIndex(index);
    return entry ? entry->tag : 0;
}

// The test is <= here, so a run's first position belongs to that run: with runs at 0, 5 and 9,
// both 5 and 7 give 5.
int TagOrderTable::GetTagIndexForIndex(unsigned index) const {
    if (!m_count || index > m_lastIndex) return -1;
    unsigned i = 0;
    while (i + 1 < m_count && m_entries[i + 1].index <= index) ++i;
    return int(m_entries[i].index);
}
