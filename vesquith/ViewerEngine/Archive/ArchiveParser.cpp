// The packed archive parser: header rules, digest lookups and the block walk.
#include "Archive/ArchiveParser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Archive/MD5.h"

namespace NUK {
namespace Lodex {
namespace {

constexpr uint32_t kMagic = 0x4C4F4458;  // "LODX"
constexpr uint32_t kZlib = 0x7A6C6962;   // "zlib"
constexpr uint32_t kHeaderV1 = 32;

uint32_t Read32(ArchiveHeader const* header, unsigned at) {
    return static_cast<uint32_t>(ReadBigEndian(header->bytes + at, 4));
}

}  // namespace

int compareTOCEntryHashes(void const* left, void const* right) {
    return std::memcmp(left, right, 16);
}

ArchiveParser::ArchiveParser(ArchiveHeader const* header)
    : m_magic(Read32(header, 0)),
      m_version(Read32(header, 4)),
      m_compression(Read32(header, 8)),
      m_tocLength(Read32(header, 12)),
      m_tocEntrySize(Read32(header, 16)),
      m_tocEntryCount(Read32(header, 20)),
      m_blockSize(Read32(header, 24)),
      m_flags(Read32(header, 28)),
      m_tocOffset(kHeaderV1),
      m_tocSize(0) {
    if ((m_version >> 16) < 3) {
        m_tocLength = m_tocLength > kHeaderV1 ? m_tocLength - kHeaderV1 : 0;
    } else {
        m_tocOffset = ReadBigEndian(header->bytes + 32, 8);
        m_tocSize = ReadBigEndian(header->bytes + 40, 8);
    }
    m_width = m_blockSize <= 0x100       ? 1
              : m_blockSize <= 0x10000   ? 2
              : m_blockSize <= 0x1000000 ? 3
                                         : 4;
    m_sorted = (m_flags & kSortedTOC) != 0;
}

bool ArchiveParser::isReadable() const {
    uint32_t major = m_version >> 16;
    return m_magic == kMagic && (major == 1 || major == 3) && m_tocLength != 0 &&
           m_tocEntrySize >= kTOCEntryFields &&
           uint64_t(m_tocEntrySize) * m_tocEntryCount <= m_tocLength && m_blockSize >= 256;
}

bool ArchiveParser::isZlib() const {
    return m_compression == kZlib;
}

uint32_t ArchiveParser::getBlockTableCount() const {
    uint64_t entries = uint64_t(m_tocEntrySize) * m_tocEntryCount;
    return entries > m_tocLength ? 0 : static_cast<uint32_t>((m_tocLength - entries) / m_width);
}

TOCEntry const* ArchiveParser::entryAt(void const* toc, uint32_t index) const {
    return reinterpret_cast<TOCEntry const*>(static_cast<unsigned char const*>(toc) +
                                             uint64_t(index) * m_tocEntrySize);
}

uint64_t ArchiveParser::tableEntry(void const* toc, uint64_t index) const {
    unsigned char const* table =
        static_cast<unsigned char const*>(toc) + uint64_t(m_tocEntrySize) * m_tocEntryCount;
    uint64_t value = ReadBigEndian(table + index * m_width, m_width);
    return value == 0 ? getFullBlockSize() : value;
}

TOCEntry const* ArchiveParser::lookupFileEntry(void const* toc, unsigned char const* digest) const {
    if (!toc) return nullptr;
    if (m_sorted) {
        uint32_t low = 0, high = m_tocEntryCount;
        while (low < high) {
            uint32_t middle = low + (high - low) / 2;
            int order = compareTOCEntryHashes(entryAt(toc, middle)->digest, digest);
            if (order == 0) {
                // The first of equal digests, as the linear scan would give.
                while (middle > 0 && compareTOCEntryHashes(entryAt(toc, middle - 1), digest) == 0)
                    --middle;
                return entryAt(toc, middle);
            }
            if (order < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return nullptr;
    }
    for (uint32_t i = 0; i < m_tocEntryCount; ++i)
        if (compareTOCEntryHashes(entryAt(toc, i)->digest, digest) == 0) return entryAt(toc, i);
    return nullptr;
}

TOCEntry const* ArchiveParser::lookupFileEntry(void const* toc, char const* name) const {
    MD5 digest(name, (m_flags & kUpperCaseNames) != 0);
    return lookupFileEntry(toc, digest.digest());
}

TOCEntry const* ArchiveParser::getManifestEntry(void const* toc) const {
    static const unsigned char kZero[16] = {};
    return lookupFileEntry(toc, kZero);
}

uint64_t ArchiveParser::getFileSize(void const*, TOCEntry const* entry) const {
    return ReadBigEndian(entry->size, 5);
}

uint64_t ArchiveParser::getFileOffset(void const*, TOCEntry const* entry) const {
    return ReadBigEndian(entry->offset, 5);
}

uint32_t ArchiveParser::getFirstBlock(TOCEntry const* entry) const {
    return static_cast<uint32_t>(ReadBigEndian(entry->firstBlock, 4));
}

bool ArchiveParser::getBlockCount(void const* toc, TOCEntry const* entry, uint32_t* count) const {
    uint32_t first = getFirstBlock(entry);
    uint32_t tableCount = getBlockTableCount();
    uint32_t index = static_cast<uint32_t>(
        (reinterpret_cast<unsigned char const*>(entry) - static_cast<unsigned char const*>(toc)) /
        m_tocEntrySize);
    // The next entry with blocks ends this file's run; files stored whole have none.
    uint32_t end = tableCount;
    for (uint32_t i = index + 1; i < m_tocEntryCount; ++i) {
        uint32_t next = getFirstBlock(entryAt(toc, i));
        if (next != kStoredWhole) {
            end = next;
            break;
        }
    }
    if (first > end || end > tableCount) return false;
    *count = end - first;
    return true;
}

bool ArchiveParser::findNthBlockOfFile(void const* toc, TOCEntry const* entry, Context* context,
                                       unsigned int n, unsigned long long* size,
                                       unsigned long long* offset, bool* compressed) const {
    uint32_t index = static_cast<uint32_t>(
        (reinterpret_cast<unsigned char const*>(entry) - static_cast<unsigned char const*>(toc)) /
        m_tocEntrySize);
    uint64_t fileSize = getFileSize(toc, entry);
    if (!context->valid || context->entryIndex != index || context->nextBlock > n) {
        context->valid = true;
        context->entryIndex = index;
        context->nextBlock = 0;
        context->nextOffset = getFileOffset(toc, entry);
        context->lastBlock = fileSize == 0 ? 0 : (fileSize + m_blockSize - 1) / m_blockSize - 1;
        context->remainder = static_cast<uint32_t>(fileSize % m_blockSize);
    }
    uint32_t first = getFirstBlock(entry);
    if (first == kStoredWhole) {
        *compressed = false;
        *size = m_blockSize;
        *offset = getFileOffset(toc, entry) + uint64_t(n) * m_blockSize;
        return true;
    }
    if (uint64_t(first) + n >= getBlockTableCount()) return false;
    for (; context->nextBlock < n; ++context->nextBlock)
        context->nextOffset += tableEntry(toc, uint64_t(first) + context->nextBlock);
    uint64_t raw = ReadBigEndian(static_cast<unsigned char const*>(toc) +
                                     uint64_t(m_tocEntrySize) * m_tocEntryCount +
                                     (uint64_t(first) + n) * m_width,
                                 m_width);
    *size = raw == 0 ? getFullBlockSize() : raw;
    *offset = context->nextOffset;
    *compressed = !(raw == 0 || (n == context->lastBlock && raw == context->remainder));
    return true;
}

void ArchiveParser::sortTOC(void* toc) {
    if (!(m_flags & kSortedTOC) && toc) {
        unsigned char* base = static_cast<unsigned char*>(toc);
        std::vector<unsigned char> copy(base, base + uint64_t(m_tocEntrySize) * m_tocEntryCount);
        std::vector<uint32_t> order(m_tocEntryCount);
        for (uint32_t i = 0; i < m_tocEntryCount; ++i) order[i] = i;
        uint32_t size = m_tocEntrySize;
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return compareTOCEntryHashes(&copy[uint64_t(a) * size], &copy[uint64_t(b) * size]) < 0;
        });
        for (uint32_t i = 0; i < m_tocEntryCount; ++i)
            std::memcpy(base + uint64_t(i) * size, &copy[uint64_t(order[i]) * size], size);
    }
    m_sorted = true;
}

bool ArchiveParser::fileIsUncompressed(void const* toc, TOCEntry const* entry) const {
    (void)toc;
    return m_compression == 0 || isStoredWhole(entry);
}

bool ArchiveParser::fileRegionIsUncompressed(void const* toc, TOCEntry const* entry,
                                             unsigned long long offset,
                                             unsigned long long length) const {
    uint64_t fileSize = getFileSize(toc, entry);
    if (offset > fileSize || offset + length > fileSize || offset + length < offset) return false;
    if (fileIsUncompressed(toc, entry) || length == 0) return true;
    Context context;
    for (uint64_t n = offset / m_blockSize; n <= (offset + length - 1) / m_blockSize; ++n) {
        unsigned long long size, at;
        bool compressed;
        if (!findNthBlockOfFile(toc, entry, &context, static_cast<unsigned>(n), &size, &at,
                                &compressed) ||
            compressed)
            return false;
    }
    return true;
}

}  // namespace Lodex
}  // namespace NUK
