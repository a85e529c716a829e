// Fixtures of the media database tests: an engine memory manager, a store over a block of any
// size whose saves can be refused, and records filled in one call.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "App/DatabaseRegistry.h"
#include "App/DatabaseStore.h"
#include "engine_memory_fixture.h"

namespace librarytest {

// A store over a caller-sized block that records what it is asked to write.
class BlockStore : public DatabaseStore {
public:
    explicit BlockStore(unsigned capacity, unsigned extraBytes = 0)
        : m_block(sizeof(DatabaseHeader) + capacity * sizeof(DatabaseEntry) + extraBytes) {
        m_buffer = m_block.data();
        m_bufferSize = unsigned(m_block.size());
        m_capacity = capacity;
    }
    ~BlockStore() override { m_buffer = nullptr; }  // the vector owns the block

    bool Save(char* buffer, unsigned size) override {
        ++saveCalls;
        if (refuse) return false;
        saved.assign(buffer, buffer + size);
        return true;
    }
    unsigned Load(char* buffer, unsigned size) override {
        if (saved.size() != size) return 0;
        std::memcpy(buffer, saved.data(), size);
        return size;
    }

    bool refuse = false;
    int saveCalls = 0;
    std::vector<char> saved;

private:
    std::vector<char> m_block;
};

struct Comic {
    const char* file;
    const char* series;
    const char* language;
    int issue;
};

inline void FillMetadata(MetadataInfo& metadata, const Comic& comic) {
    std::snprintf(metadata.m_seriesName, sizeof metadata.m_seriesName, "%s", comic.series);
    std::snprintf(metadata.m_language, sizeof metadata.m_language, "%s", comic.language);
    std::snprintf(metadata.m_publisher, sizeof metadata.m_publisher, "Harbour Press");
    std::snprintf(metadata.m_typeTag, sizeof metadata.m_typeTag, "metadata_doctype_Manga");
    metadata.m_seriesNumber = comic.issue;
    metadata.m_ageRating = 12;
}

// Adds the comics as a scan would (file values from the issue number).
inline void AddComics(DatabaseRegistry& registry, const std::vector<Comic>& comics) {
    for (const Comic& comic : comics) {
        MetadataInfo metadata;
        FillMetadata(metadata, comic);
        ArchiveInfo info;
        ASSERT_TRUE(registry.Add(comic.file, 1, 2, 1000u + unsigned(comic.issue), info, metadata))
            << comic.file;
    }
}

inline std::vector<std::string> FileNames(const DatabaseRegistry& registry) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < registry.GetNumEntries(); ++i)
        names.push_back(registry.GetEntry(i)->fileName);
    return names;
}

}  // namespace librarytest
