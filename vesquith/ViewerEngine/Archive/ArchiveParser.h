// NUK::Lodex::ArchiveParser: a packed archive's header in host order, and the lookups and
// block walk over its table of contents held in memory.
#pragma once

#include <cstdint>

#include "Archive/ArchiveFormat.h"

namespace NUK {
namespace Lodex {

int compareTOCEntryHashes(void const* left, void const* right);

class ArchiveParser {
public:
    enum Flags : uint32_t { kUpperCaseNames = 1, kSortedTOC = 4 };

    // Cursor of a block walk over one file.
    struct Context {
        bool valid = false;
        uint32_t entryIndex = 0;
        uint32_t nextBlock = 0;
        uint64_t nextOffset = 0;
        uint64_t lastBlock = 0;
        uint32_t remainder = 0;
    };

    explicit ArchiveParser(ArchiveHeader const* header);
    virtual ~ArchiveParser() {}

    bool isReadable() const;

    TOCEntry const* lookupFileEntry(void const* toc, unsigned char const* digest) const;
    TOCEntry const* lookupFileEntry(void const* toc, char const* name) const;
    TOCEntry const* getManifestEntry(void const* toc) const;

    uint64_t getFileSize(void const* toc, TOCEntry const* entry) const;
    uint64_t getFileOffset(void const* toc, TOCEntry const* entry) const;
    uint32_t getFirstBlock(TOCEntry const* entry) const;
    bool isStoredWhole(TOCEntry const* entry) const { return getFirstBlock(entry) == kStoredWhole; }

    // Block n of the entry's file. False only when the block lies outside the block table.
    bool findNthBlockOfFile(void const* toc, TOCEntry const* entry, Context* context,
                            unsigned int n, unsigned long long* size, unsigned long long* offset,
                            bool* compressed) const;

    // Number of blocks of the entry's file from the first-block index of the next entry with
    // blocks; false when the run does not lie inside the block table.
    bool getBlockCount(void const* toc, TOCEntry const* entry, uint32_t* count) const;

    void sortTOC(void* toc);  // the engine never calls it: it breaks next-entry block counts

    bool fileIsUncompressed(void const* toc, TOCEntry const* entry) const;
    bool fileRegionIsUncompressed(void const* toc, TOCEntry const* entry, unsigned long long offset,
                                  unsigned long long length) const;

    uint32_t getMagic() const { return m_magic; }
    uint32_t getVersion() const { return m_version; }
    uint32_t getCompression() const { return m_compression; }
    bool isZlib() const;
    uint32_t getTOCLength() const { return m_tocLength; }
    uint32_t getTOCEntrySize() const { return m_tocEntrySize; }
    uint32_t getTOCEntryCount() const { return m_tocEntryCount; }
    uint32_t getBlockSize() const { return m_blockSize; }
    uint32_t getFlags() const { return m_flags; }
    uint64_t getTOCOffset() const { return m_tocOffset; }
    uint64_t getTOCSize() const { return m_tocSize; }
    uint32_t getBlockSizeWidth() const { return m_width; }
    bool isSorted() const { return m_sorted; }
    // Number of block-size table entries after the TOC entries.
    uint32_t getBlockTableCount() const;
    // Stored size of a block whose table entry is 0: 2^(8W).
    uint64_t getFullBlockSize() const { return uint64_t(1) << (8 * m_width); }

private:
    TOCEntry const* entryAt(void const* toc, uint32_t index) const;
    uint64_t tableEntry(void const* toc, uint64_t index) const;

    uint32_t m_magic;
    uint32_t m_version;
    uint32_t m_compression;
    uint32_t m_tocLength;
    uint32_t m_tocEntrySize;
    uint32_t m_tocEntryCount;
    uint32_t m_blockSize;
    uint32_t m_flags;
    uint64_t m_tocOffset;
    uint64_t m_tocSize;
    uint32_t m_width;
    bool m_sorted;
};

}  // namespace Lodex
}  // namespace NUK
