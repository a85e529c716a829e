// Byte images of the reader's save files, built from values, and the damage kinds that tests
// and fuzz seeds apply to them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kivsave {

using Bytes = std::vector<uint8_t>;

constexpr size_t kOptionsSize = 32500;
constexpr size_t kRel1Size = 92;
constexpr size_t kHeaderSize = 24;

// The key of a name: the CRC-32 register without its final inversion.
uint32_t KeyOf(const std::string& name);

// "OPTDATA.DAT": (key, value) pairs from the start, zero after them.
Bytes BuildOptions(const std::vector<std::pair<uint32_t, int32_t>>& pairs);
// The first-release file: the mark and the eleven values, the rest zero.
Bytes BuildRel1(uint32_t mark, const std::vector<int32_t>& values);

struct SysmType {
    std::string name;  // stored cut to 7 bytes
    uint32_t size = 0;
    uint8_t fill = 0;  // the block's bytes
};
// "SYSM.DAT": id, count, the type table, then the blocks.
Bytes BuildSysm(uint32_t id, const std::vector<SysmType>& types);

// "HEADER": version, then the sizes of COUNTRY, BANNERS, FEED0, FEED1 and BINMETA.
Bytes BuildHeader(uint32_t version, const uint32_t sizes[5]);

struct BinMetaEntry {
    std::string url;
    uint32_t size = 0;
};
// "BINMETA": version, count (the entries' number unless given), the entries padded to 4 bytes.
Bytes BuildBinMeta(uint32_t version, const std::vector<BinMetaEntry>& entries, int64_t count = -1);

// Damage kinds: "truncate" (the last byte goes), "extend" (a zero byte more), "half" (the
// second half goes), "zero" (every byte 0), "flip" (the first byte inverted). False for an
// unknown kind.
bool Damage(Bytes& bytes, const std::string& kind);

uint32_t ReadWord(const uint8_t* p);
void AppendWord(Bytes& out, uint32_t value);

}  // namespace kivsave
