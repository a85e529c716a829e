// IMetadataInfoParser: the base of the readers that fill a metadata record from the metadata
// block of an archive.
#pragma once

#include "App/MetadataInfo.h"

class FpXmlParser;

class IMetadataInfoParser {
public:
    IMetadataInfoParser(FpXmlParser& parser, char* data, int size)
        : m_parser(parser), m_data(data), m_size(size) {}
    virtual ~IMetadataInfoParser() = default;
    // Lists and entries come from the pool; with none, from the allocation entry (which the
    // memory manager routes to the system pool), so that Clear(nullptr) frees them alike.
    virtual bool Parse(MetadataInfo& metadata, Memory::MemoryPool* pool) = 0;

protected:
    FpXmlParser& m_parser;
    char* m_data;
    int m_size;
};
