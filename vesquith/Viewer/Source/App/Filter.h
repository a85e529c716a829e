// Filter: one condition of the library browser (recently added, unread, a type, genre,
// publisher or series, or the list of those values), pushed into the media manager while the
// filter exists, with the number of entries the media manager reports under it.
#pragma once

#include <cstdint>

#include "App/MetadataInfo.h"

class Filter {
public:
    enum Kind : uint32_t {
        kKindVirtual = 1,     // recently added, unread or all items
        kKindEmptyValue = 2,  // lists the values of the element
        kKindValue = 3,       // the items having the value
    };
    static constexpr unsigned kValueSize = 1024;

    // Pushes the condition and counts.
    Filter(MetadataInfo::Element element, const char* value);
    // Takes the condition out of the media manager.
    ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    void OnPush();
    void OnPop();
    // Counts again; -2 while the database is busy.
    void Update();

    bool IsEmptyValue() const { return m_value[0] == '\0'; }
    Kind GetKind() const { return m_kind; }
    MetadataInfo::Element GetElement() const { return m_element; }
    const char* GetValue() const { return m_value; }
    int GetCount() const { return m_count; }
    Filter* GetNext() const { return m_next; }
    void SetNext(Filter* next) { m_next = next; }

private:
    Kind m_kind;
    MetadataInfo::Element m_element;
    char m_value[kValueSize];
    int32_t m_count = -2;
    Filter* m_next = nullptr;
};
