// Save images: little-endian words, the options pairs, the serialiser table and the cache files.
#include "save_images.h"

#include <zlib.h>

#include <algorithm>

namespace kivsave {

// Assembles each save file by appending little-endian words and raw bytes to a growing buffer,
// then padding the fixed-size kinds with zeros. The builders check little and store counts and
// sizes as given, which lets callers make inconsistent images. KeyOf undoes the final inversion
// zlib's crc32 applies: "123456789" has the CRC 0xCBF43926 and so the key 0x340BC6D9.
uint32_t KeyOf(const std::string& name) {
    if (name.empty()) return 0xFFFFFFFFu;
    return ~uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name.data()), uInt(name.size())));
}

// The caller must ensure that four bytes are readable at p.
uint32_t ReadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendWord(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

Bytes BuildOptions(const std::vector<std::pair<uint32_t, int32_t>>& pairs) {
    Bytes out;
    for (const auto& pair : pairs) {
        // 4062 pairs fit, taking 32,496 bytes; further pairs are dropped and the last 4 bytes stay
        // zero.
        if (out.size() + 8 > kOptionsSize) break;
        AppendWord(out, pair.first);
        AppendWord(out, uint32_t(pair.second));
    }
    out.resize(kOptionsSize, 0);
    return out;
}

Bytes BuildRel1(uint32_t mark, const std::vector<int32_t>& values) {
    Bytes out;
    AppendWord(out, mark);
    for (size_t i = 0; i < values.size() && out.size() < kRel1Size; ++i)
        AppendWord(out, uint32_t(values[i]));
    out.resize(kRel1Size, 0);
    return out;
}

Bytes BuildSysm(uint32_t id, const std::vector<SysmType>& types) {
    Bytes out;
    AppendWord(out, id);
    AppendWord(out, uint32_t(types.size()));
    for (const SysmType& type : types) {
        // At most 7 bytes are copied into the zeroed 8, so the stored name always ends in NUL.
        char name[8] = {};
        std::copy_n(type.name.begin(), std::min<size_t>(type.name.size(), 7), name);
        out.insert(out.end(), name, name + 8);
        AppendWord(out, type.size);
    }
    // The blocks follow the whole table: with two types of sizes 16 and 4 the table ends at 32,
    // and the blocks start at 32 and 48.
    for (const SysmType& type : types) out.insert(out.end(), type.size, type.fill);
    return out;
}

Bytes BuildHeader(uint32_t version, const uint32_t sizes[5]) {
    Bytes out;
    AppendWord(out, version);
    for (int i = 0; i < 5; ++i) AppendWord(out, sizes[i]);
    return out;
}

Bytes BuildBinMeta(uint32_t version, const std::vector<BinMetaEntry>& entries, int64_t count) {
    Bytes out;
    AppendWord(out, version);
    AppendWord(out, uint32_t(count < 0 ? int64_t(entries.size()) : count));
    for (const BinMetaEntry& entry : entries) {
        AppendWord(out, entry.size);
        out.insert(out.end(), entry.url.begin(), entry.url.end());
        // The NUL comes before the padding: "abc" takes 4 + 3 + 1 = 8 bytes with no padding,
        // "abcd" takes 9 and is padded to 12.
        out.push_back(0);
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

bool Damage(Bytes& bytes, const std::string& kind) {
    if (kind == "truncate") {
        if (!bytes.empty()) bytes.pop_back();
    } else if (kind == "extend") {
        bytes.push_back(0);
    } else if (kind == "half") {
        // An odd size rounds down, so 5 bytes become 2.
        bytes.resize(bytes.size() / 2);
    } else if (kind == "zero") {
        std::fill(bytes.begin(), bytes.end(), 0);
    } else if (kind == "flip") {
        if (!bytes.empty()) bytes[0] = uint8_t(~bytes[0]);
    } else {
        return false;
    }
    return true;
}

}  // namespace kivsave
