// The packed archive's stored records: the raw header, a table-of-contents entry, and the
// big-endian field readers over them.
#pragma once

#include <cstdint>

namespace NUK {
namespace Lodex {

constexpr unsigned kHeaderSize = 48;
constexpr unsigned kTOCEntryFields = 30;       // bytes of an entry that carry fields
constexpr uint32_t kStoredWhole = 0xFFFFFFFF;  // first-block index of a file without blocks
// The largest file or stored size accepted: its buffer, raised to 64 bytes, still fits 32 bits.
constexpr uint64_t kLargestFileSize = 0xFFFFFFC0;

struct ArchiveHeader {
    unsigned char bytes[kHeaderSize];
};

struct TOCEntry {
    unsigned char digest[16];
    unsigned char firstBlock[4];
    unsigned char size[5];
    unsigned char offset[5];
};
static_assert(sizeof(TOCEntry) == kTOCEntryFields, "stored entry layout");

inline uint64_t ReadBigEndian(unsigned char const* bytes, unsigned count) {
    uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace Lodex
}  // namespace NUK
