// The packed archive writer: block layout, manifest, header and the damaged variants.
#include "lodex_writer.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kivlodex {
namespace {

// Appends the low `count` bytes of the value, highest first: Put(out, 0x1234, 3) adds 00 12 34.
// Bits above that are dropped, so callers choose a count that holds the value.
void Put(Bytes& out, uint64_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites four bytes in the same big-endian order as Put; they must already exist, as nothing
// is grown here.
void Patch(Bytes& out, size_t at, uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * (3 - i)));
}

// The smallest size that no longer fits a table entry: 65536 for a block size of 4096 (2-byte
// entries), 256 for one of 256.
uint64_t FullBlock(uint32_t blockSize) {
    return uint64_t(1) << (8 * Width(blockSize));
}

// Appends one file's blocks to the layout; false when a block cannot be represented.
bool LayOutFile(const File& file, Layout& layout, int windowBits, bool storeFirstBlock,
                std::string* error) {
    const uint64_t full = FullBlock(layout.blockSize);
    const uint64_t size = file.bytes.size();
    // The caller has already pushed this entry with its digest. The offset set here counts from
    // the start of the data area; Serialize makes it absolute.
    Entry& entry = layout.entries.back();
    entry.size = size;
    entry.offset = layout.data.size();
    entry.firstBlock = static_cast<uint32_t>(layout.table.size());
    // A stored file normally bypasses the block table. At a block size of exactly 2^(8W) it goes
    // through the loop instead, since there a full block can be stored too.
    if (file.store && layout.blockSize != full) {
        entry.firstBlock = kStoredWhole;
        layout.data.insert(layout.data.end(), file.bytes.begin(), file.bytes.end());
        return true;
    }
    // Rounded up; an empty file has 0 blocks and adds nothing to table or data.
    const uint64_t blocks = (size + layout.blockSize - 1) / layout.blockSize;
    for (uint64_t k = 0; k < blocks; ++k) {
        const uint8_t* begin = file.bytes.data() + k * layout.blockSize;
        const uint64_t length = std::min<uint64_t>(layout.blockSize, size - k * layout.blockSize);
        const bool last = k + 1 == blocks;
        // Compressed separately from its neighbours, so a block can be unpacked without those
        // before it.
        Bytes packed = ZlibBlock(begin, length, windowBits);
        // A stored last block is recognised by its entry equal to the size modulo B; a stored
        // block of 2^(8W) bytes by its entry 0.
        bool storable = (last && length == size % layout.blockSize) || length == full;
        // With B = 4096 and 10000 bytes, only the last block (1808 bytes) is storable; the two
        // before it stay compressed even if they grow. A tie is stored, because a last block's
        // entry equal to its length would be read as stored anyway. A packed size of `full` or
        // more does not fit the entry.
        bool store = file.store || (storeFirstBlock && k == 0) ||
                     (storable && packed.size() >= length) || packed.size() >= full;
        if (store && !storable) {
            *error = "a block of " + file.name + " cannot be stored at this block size";
            return false;
        }
        if (store) {
            layout.table.push_back(length == full ? 0 : length);
            layout.data.insert(layout.data.end(), begin, begin + length);
        } else {
            layout.table.push_back(packed.size());
            layout.data.insert(layout.data.end(), packed.begin(), packed.end());
        }
    }
    return true;
}

}  // namespace

// The limits are inclusive because a block of exactly 2^(8W) bytes is entered as 0: 65536 needs 2
// bytes, 65537 needs 3.
uint32_t Width(uint32_t blockSize) {
    return blockSize <= 0x100 ? 1 : blockSize <= 0x10000 ? 2 : blockSize <= 0x1000000 ? 3 : 4;
}

// Upper-casing touches ASCII letters only, and other bytes are hashed as they are. Entries carry
// no name, so a lookup must fold case the same way.
Digest NameDigest(const std::string& name, bool upper) {
    std::string text = name;
    if (upper)
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

// Positive window bits give a zlib stream with header and checksum; 13 means an 8 KiB window.
// There is a single deflate call, so the buffer must take the whole stream before it is cut to
// total_out.
Bytes ZlibBlock(const uint8_t* data, size_t size, int windowBits) {
    Bytes out(compressBound(size) + 64);
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Zero-fills up to `size` and does not shorten: 10 bytes become 16, but 20 stay 20 when 16 is
// asked for.
Bytes PaddedBlock(Bytes block, size_t size) {
    block.resize(std::max(block.size(), size), 0);
    return block;
}

// Build refuses a kind not listed here, so a new one needs an entry as well as its code in Build
// or Write.
const std::vector<std::string>& DamageKinds() {
    static const std::vector<std::string> kinds = {
        "bad-magic",   "version-2",   "version-4",       "toc-length-32", "block-size-255",
        "not-zlib",    "no-manifest", "short-toc",       "bad-indices",   "count-overflow",
        "bad-deflate", "window-32k",  "stored-mid-file", "size-40bit",    "twin-digests"};
    return kinds;
}

bool StartLayout(const Options& options, Layout* layout, std::string* error) {
    // The fixed fields take 16 + 4 + 5 + 5 = 30 bytes; Serialize pads the rest and subtracts 30
    // without a check.
    if (options.entrySize < 30) {
        *error = "entry size below 30";
        return false;
    }
    *layout = Layout();
    layout->version = options.major << 16;
    layout->blockSize = options.blockSize;
    layout->entrySize = options.entrySize;
    layout->flags = (options.upper ? 1 : 0) | (options.sorted ? 4 : 0);
    return true;
}

// The entry is pushed first because LayOutFile fills in the last one.
bool LayOut(const File& file, const Digest& digest, Layout* layout, std::string* error) {
    layout->entries.push_back(Entry{digest});
    return LayOutFile(file, *layout, 13, false, error);
}

// Lays out manifest and files and applies the damages that need entries or blocks. Those that just
// alter finished bytes are left to Write.
bool Build(const std::vector<File>& files, const Options& options, Layout* layout,
           std::string* error) {
    const std::string& damage = options.damage;
    if (!damage.empty() &&
        std::find(DamageKinds().begin(), DamageKinds().end(), damage) == DamageKinds().end()) {
        *error = "unknown damage " + damage;
        return false;
    }
    if (!StartLayout(options, layout, error)) return false;

    File manifest;
    // Names keep the order of `files`, even when the entries are sorted below.
    for (const File& file : files) {
        manifest.bytes.insert(manifest.bytes.end(), file.name.begin(), file.name.end());
        manifest.bytes.push_back('\n');
    }
    struct Item {
        Digest digest;
        const File* file;
    };
    std::vector<Item> items;
    if (damage != "no-manifest") items.push_back({Digest{}, &manifest});
    for (const File& file : files) items.push_back({NameDigest(file.name, options.upper), &file});
    // Done before sorting, so the twins end up adjacent; the stable sort keeps their order.
    if (damage == "twin-digests" && items.size() > 2)
        items.back().digest = items[items.size() - 2].digest;
    if (options.sorted)
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.digest < b.digest; });

    bool midStored = false;
    for (const Item& item : items) {
        layout->entries.push_back(Entry{item.digest});
        // Taken by the first item longer than a block, whose first block is therefore not its
        // last. Such a block can only be stored as entry 0, hence the block size test.
        bool storeFirst = damage == "stored-mid-file" && !midStored &&
                          item.file->bytes.size() > options.blockSize;
        midStored = midStored || storeFirst;
        if (storeFirst && options.blockSize != FullBlock(options.blockSize)) {
            *error = "stored-mid-file needs a block size of 2^(8W)";
            return false;
        }
        if (!LayOutFile(*item.file, *layout, damage == "window-32k" ? 15 : 13, storeFirst, error))
            return false;
    }
    if (damage == "stored-mid-file" && !midStored) {
        *error = "stored-mid-file needs a file of more than one block";
        return false;
    }
    // The first file (not the manifest) with compressed blocks takes the entry damages.
    Entry* victim = nullptr;
    for (Entry& entry : layout->entries)
        if (entry.digest != Digest{} && entry.firstBlock != kStoredWhole && entry.size > 0) {
            // The pointer stays valid because no entry is added after this.
            victim = &entry;
            break;
        }
    if (damage == "bad-indices" || damage == "size-40bit" || damage == "bad-deflate") {
        if (!victim) {
            *error = damage + " needs a non-empty file in blocks";
            return false;
        }
        // bad-deflate leaves the block's first two bytes, the zlib header, and overwrites up to
        // eight behind them, so the error shows up during inflation.
        if (damage == "bad-indices")
            victim->firstBlock = 0x7FFFFFF0;
        else if (damage == "size-40bit")
            victim->size = 0xFFFFFFFF00ull;
        else
            std::fill_n(layout->data.begin() + victim->offset + 2,
                        std::min<uint64_t>(8, layout->table[victim->firstBlock] - 2), 0xFF);
    }
    return true;
}

Bytes Serialize(const Layout& layout) {
    const uint32_t width = Width(layout.blockSize);
    const bool v3 = (layout.version >> 16) >= 3;
    // Three 30-byte entries and five 2-byte table values give 100. Data then starts at 148 in
    // version 3 and at 132 in version 1.
    const uint64_t tocLength =
        uint64_t(layout.entrySize) * layout.entries.size() + uint64_t(width) * layout.table.size();
    const uint64_t tocOffset = v3 ? 48 : 32;
    const uint64_t dataStart = tocOffset + tocLength;
    Bytes out;
    out.insert(out.end(), layout.magic.begin(), layout.magic.begin() + 4);
    Put(out, layout.version, 4);
    out.insert(out.end(), layout.compression.begin(), layout.compression.begin() + 4);
    // Before version 3 this length includes the 32-byte header.
    Put(out, v3 ? tocLength : tocLength + 32, 4);
    Put(out, layout.entrySize, 4);
    Put(out, layout.entries.size(), 4);
    Put(out, layout.blockSize, 4);
    Put(out, layout.flags, 4);
    if (v3) {
        Put(out, tocOffset, 8);
        Put(out, tocLength, 8);
    }
    for (const Entry& entry : layout.entries) {
        out.insert(out.end(), entry.digest.begin(), entry.digest.end());
        Put(out, entry.firstBlock, 4);
        Put(out, entry.size, 5);
        // Absolute from the start of the archive, so the table's length must be final before
        // entries are written.
        Put(out, entry.offset + dataStart, 5);
        out.resize(out.size() + layout.entrySize - 30, 0);
    }
    for (uint64_t stored : layout.table) Put(out, stored, width);
    out.insert(out.end(), layout.data.begin(), layout.data.end());
    return out;
}

bool Write(const std::vector<File>& files, const Options& options, Bytes* archive,
           std::string* error) {
    Layout layout;
    if (!Build(files, options, &layout, error)) return false;
    *archive = Serialize(layout);
    const std::string& damage = options.damage;
    Bytes& out = *archive;
    if (damage == "bad-magic")
        out[3] = 'Y';
    else if (damage == "version-2")
        Patch(out, 4, 0x00020000);
    else if (damage == "version-4")
        Patch(out, 4, 0x00040000);
    else if (damage == "toc-length-32") {
        // The version is set to 1 as well, where a length of 32 covers just the header and leaves
        // no room for a table.
        Patch(out, 4, 0x00010000);
        Patch(out, 12, 32);
    } else if (damage == "block-size-255")
        Patch(out, 24, 255);
    else if (damage == "not-zlib")
        std::copy_n("lzma", 4, out.begin() + 8);
    else if (damage == "count-overflow") {
        // 256 × 0x01000001 wraps to 256 in 32 bits.
        Patch(out, 16, 256);
        Patch(out, 20, 0x01000001);
    } else if (damage == "short-toc") {
        // Cuts through the middle of the last entry: four 30-byte entries in version 3 end at 168,
        // and 153 bytes remain.
        size_t tocEnd =
            ((layout.version >> 16) >= 3 ? 48 : 32) + layout.entrySize * layout.entries.size();
        out.resize(tocEnd - layout.entrySize / 2);
    }
    return true;
}

bool ReadFolder(const std::string& folder, std::vector<File>* files, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        *error = folder + " is not a folder";
        return false;
    }
    files->clear();
    // A failed increment sets `code` and ends the loop, so the check behind it reports the error
    // instead of returning a partial list.
    for (fs::recursive_directory_iterator it(folder, code), end; it != end; it.increment(code)) {
        if (code) break;
        if (!it->is_regular_file()) continue;
        File file;
        // Relative, with forward slashes on every platform, so manifest and digests do not depend
        // on where the folder lies.
        file.name = fs::relative(it->path(), folder).generic_string();
        std::ifstream in(it->path(), std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        files->push_back(std::move(file));
    }
    if (code) {
        *error = "cannot read " + folder + ": " + code.message();
        return false;
    }
    // Directory order is unspecified; sorting by name makes the same folder give the same archive.
    std::sort(files->begin(), files->end(),
              [](const File& a, const File& b) { return a.name < b.name; });
    return true;
}

}  // namespace kivlodex
