// Writer of packed ".lodex" archives: files cut into deflated blocks, exact layouts for tests,
// and the damaged variants the reader must refuse.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kivlodex {

using Digest = std::array<uint8_t, 16>;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kStoredWhole = 0xFFFFFFFF;

struct Entry {
    Digest digest{};
    uint32_t firstBlock = 0;
    uint64_t size = 0;
    uint64_t offset = 0;  // from the start of the data area, which follows the table
};

// An archive as laid out: the header fields, the TOC entries in order, the block-size table as
// stored (0 is a full 2^(8W) block) and the bytes of the data area.
struct Layout {
    std::string magic = "LODX";
    uint32_t version = 0x00030000;
    std::string compression = "zlib";
    uint32_t entrySize = 30;
    uint32_t blockSize = 65536;
    uint32_t flags = 0;
    std::vector<Entry> entries;
    std::vector<uint64_t> table;
    Bytes data;
};

struct File {
    std::string name;
    Bytes bytes;
    bool store = false;  // uncompressed: whole, or in stored blocks when B is 2^(8W)
};

struct Options {
    uint32_t major = 3;
    uint32_t blockSize = 65536;
    uint32_t entrySize = 30;
    bool upper = false;
    bool sorted = false;
    std::string damage;  // empty, or one of DamageKinds()
};

uint32_t Width(uint32_t blockSize);
Digest NameDigest(const std::string& name, bool upper);
// A zlib stream of the bytes with the given window bits, at the best compression.
Bytes ZlibBlock(const uint8_t* data, size_t size, int windowBits = 13);
// The block padded with zero bytes after its stream to exactly size bytes.
Bytes PaddedBlock(Bytes block, size_t size);

const std::vector<std::string>& DamageKinds();

// An empty layout with the header fields the options give; false for impossible options.
bool StartLayout(const Options& options, Layout* layout, std::string* error);
// Appends one file: its entry under the digest, its blocks to the table and the data area.
bool LayOut(const File& file, const Digest& digest, Layout* layout, std::string* error);
// Lays the files out after a manifest of their names; false with a message when a block does
// not fit its table entry or the damage is unknown or impossible for these files.
bool Build(const std::vector<File>& files, const Options& options, Layout* layout,
           std::string* error);
// The archive's bytes, with the header fields the layout implies.
Bytes Serialize(const Layout& layout);
// Build, Serialize and the damages that act on the bytes.
bool Write(const std::vector<File>& files, const Options& options, Bytes* archive,
           std::string* error);

// The files under a folder, named by their paths with '/', in name order.
bool ReadFolder(const std::string& folder, std::vector<File>* files, std::string* error);

}  // namespace kivlodex
