// QOMAMetadataInfoParserV2: reads the metadata elements of a comic archive's "metadata.xml"
// into a metadata record, from the "internal" element on.
#pragma once

#include "App/IMetadataInfoParser.h"

class QOMAMetadataInfoParserV2 : public IMetadataInfoParser {
public:
    using IMetadataInfoParser::IMetadataInfoParser;

    // The parser stands on the first metadata element; true when no element failed.
    bool Parse(MetadataInfo& metadata, Memory::MemoryPool* pool) override;

    bool ParseLaunch(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseThumbs(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseType(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseItem(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseGenre(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseSeries(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseArc(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseSummary(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseAgeRating(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseLanguage(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseChapter(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseCredit(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParseExtra(MetadataInfo& metadata, Memory::MemoryPool* pool);
    bool ParsePublish(MetadataInfo& metadata, Memory::MemoryPool* pool);

    // The document frame of "metadata.xml" (container "comicinfo", or "metadata" with
    // "iteminfo"), the elements, the document's own locale and the series name cache.
    static bool ParseDocument(char* data, unsigned size, MetadataInfo& metadata,
                              Memory::MemoryPool* pool);

private:
    // Copies the current element's attribute into the field; false when missing or too long.
    bool CopyAttribute(const char* name, char* field, unsigned size) const;
    bool ParseEntry(MetadataInfo::IterableElement*& list, Memory::MemoryPool* pool);
};
