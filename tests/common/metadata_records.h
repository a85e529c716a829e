// Metadata records filled the way the metadata readers fill them, for doubles of the library:
// list nodes from the record's own allocator, thumbnails, series names and list entries.
#pragma once

#include <cstdio>

#include "App/MetadataInfo.h"

namespace metadata_records {

// Appends a zeroed node to one of the record's lists (freed by MetadataInfo::Clear(nullptr)).
template <class T>
T* AppendNode(T*& head) {
    T** link = &head;
    while (*link) link = &(*link)->next;
    *link = static_cast<T*>(MetadataInfo::AllocateNode(sizeof(T), nullptr));
    return *link;
}

inline void AddThumb(MetadataInfo& record, const char* name, unsigned imageWidth) {
    if (MetadataInfo::Thumb* thumb = AppendNode(record.m_thumbs)) {
        std::snprintf(thumb->name, sizeof thumb->name, "%s", name);
        thumb->imageWidth = imageWidth;
    }
}

// A chapter, credit or extra: its key (a credit's role key) and its data.
inline void AddEntry(MetadataInfo::IterableElement*& list, const char* tag, const char* data) {
    if (MetadataInfo::IterableElement* entry = AppendNode(list)) {
        std::snprintf(entry->tag, sizeof entry->tag, "%s", tag);
        std::snprintf(entry->data, sizeof entry->data, "%s", data);
    }
}

// A series without a locale key shows its stored name; a negative issue shows no number.
inline void SetSeries(MetadataInfo& record, const char* name, int issue) {
    std::snprintf(record.m_seriesName, sizeof record.m_seriesName, "%s", name);
    record.m_seriesNumber = issue;
    record.m_showSeriesNumber = issue >= 0;
}

}  // namespace metadata_records
