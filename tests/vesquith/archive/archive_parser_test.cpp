// The packed archive format: header rules, the block walk, lookups, the name digest and the
// inflate glue.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>

#include "Archive/ArchiveParser.h"
#include "Archive/MD5.h"
#include "Archive/ZlibGlue.h"
#include "archive_test_data.h"

using namespace NUK::Lodex;
using archive_test::Noise;
using archive_test::Text;

namespace {

// A parser over an archive's bytes and the TOC inside them.
struct Parsed {
    explicit Parsed(kivlodex::Bytes archive) : bytes(std::move(archive)) {
        bytes.resize(std::max<size_t>(bytes.size(), kHeaderSize), 0);
        parser =
            std::make_unique<ArchiveParser>(reinterpret_cast<ArchiveHeader const*>(bytes.data()));
        toc = bytes.data() + parser->getTOCOffset();
    }
    TOCEntry const* Entry(char const* name) const { return parser->lookupFileEntry(toc, name); }
    kivlodex::Bytes bytes;
    std::unique_ptr<ArchiveParser> parser;
    unsigned char const* toc;
};

kivlodex::Bytes Header(uint32_t version, uint32_t tocLength, uint32_t entrySize, uint32_t count,
                       uint32_t blockSize) {
    kivlodex::Layout layout;
    layout.version = version;
    kivlodex::Bytes bytes = kivlodex::Serialize(layout);
    bytes.resize(kHeaderSize, 0);
    auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    put(12, tocLength);
    put(16, entrySize);
    put(20, count);
    put(24, blockSize);
    return bytes;
}

TEST(LodexHeader, ReadabilityAndBlockSizeWidth) {
    struct Case {
        uint32_t version, tocLength, entrySize, count, blockSize;
        bool readable;
        uint32_t width, keptLength;
    } cases[] = {
        {0x00010004, 200, 30, 2, 65536, true, 2, 168},
        {0x00020000, 200, 30, 2, 65536, false, 2, 168},
        {0x00040000, 200, 30, 2, 65536, false, 2, 200},
        {0x00010000, 32, 30, 0, 65536, false, 2, 0},
        {0x00030000, 200, 30, 2, 255, false, 1, 200},
        {0x00030000, 200, 30, 2, 256, true, 1, 200},
        {0x00030000, 200, 30, 2, 65537, true, 3, 200},
        {0x00030000, 200, 29, 2, 65536, false, 2, 200},
        {0x00030000, 200, 32, 2, 65536, true, 2, 200},
        {0x00030000, 60, 32, 2, 65536, false, 2, 60},
        // 256 × 0x01000001 wraps to 256 in 32 bits.
        {0x00030000, 300, 256, 0x01000001, 65536, false, 2, 300},
        {0x00030000, 0, 30, 0, 65536, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.version << std::dec << " length " << c.tocLength << " entry "
                     << c.entrySize << " B " << c.blockSize);
        Parsed parsed(Header(c.version, c.tocLength, c.entrySize, c.count, c.blockSize));
        EXPECT_EQ(parsed.parser->isReadable(), c.readable);
        EXPECT_EQ(parsed.parser->getBlockSizeWidth(), c.width);
        EXPECT_EQ(parsed.parser->getTOCLength(), c.keptLength);
        EXPECT_EQ(parsed.parser->getTOCOffset(), (c.version >> 16) < 3 ? 32u : 48u);
    }
}

TEST(LodexHeader, WriterOptionsGiveReadableArchivesWithTheirTableCount) {
    struct Case {
        uint32_t major, blockSize, entrySize;
    } cases[] = {{1, 65536, 30}, {3, 65536, 30}, {3, 256, 32}, {3, 100000, 40}, {1, 1000, 64}};
    std::vector<kivlodex::File> files = {{"a.bin", Text(150000)}, {"b.bin", Text(10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "v" << c.major << " B " << c.blockSize << " entry " << c.entrySize);
        kivlodex::Options options;
        options.major = c.major;
        options.blockSize = c.blockSize;
        options.entrySize = c.entrySize;
        Parsed parsed(archive_test::Archive(files, options));
        ASSERT_TRUE(parsed.parser->isReadable());
        EXPECT_TRUE(parsed.parser->isZlib());
        ASSERT_NE(parsed.parser->getManifestEntry(parsed.toc), nullptr);
        uint32_t blocks = (150000 + c.blockSize - 1) / c.blockSize + 1 + 1;  // + b.bin + manifest
        EXPECT_EQ(parsed.parser->getBlockTableCount(), blocks);
        TOCEntry const* b = parsed.Entry("b.bin");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(parsed.parser->getFileSize(parsed.toc, b), 10u);
    }
}

// The 100,000-byte file of two blocks: 30,000 bytes deflated (padded), then 34,464 stored.
kivlodex::Layout HundredThousand(kivlodex::Bytes const& content) {
    kivlodex::Layout layout;
    layout.entries.push_back({kivlodex::Digest{}, 0, 0, 0});
    kivlodex::Entry file{kivlodex::NameDigest("big.bin", false), 0, 100000, 0};
    layout.entries.push_back(file);
    kivlodex::Bytes first =
        kivlodex::PaddedBlock(kivlodex::ZlibBlock(content.data(), 65536), 30000);
    layout.table = {30000, 34464};
    layout.data = first;
    layout.data.insert(layout.data.end(), content.begin() + 65536, content.end());
    return layout;
}

TEST(LodexBlocks, WalkOfTheHundredThousandByteFileAndOthers) {
    kivlodex::Bytes content = Text(100000);
    ASSERT_LT(kivlodex::ZlibBlock(content.data(), 65536).size(), 30000u);
    Parsed parsed(kivlodex::Serialize(HundredThousand(content)));
    ASSERT_TRUE(parsed.parser->isReadable());
    TOCEntry const* big = parsed.Entry("big.bin");
    ASSERT_NE(big, nullptr);
    uint64_t start = parsed.parser->getFileOffset(parsed.toc, big);
    uint32_t count = 0;
    ASSERT_TRUE(parsed.parser->getBlockCount(parsed.toc, big, &count));
    EXPECT_EQ(count, 2u);
    struct Block {
        unsigned n;
        uint64_t size, offset;
        bool compressed;
    } blocks[] = {{0, 30000, start, true},
                  {1, 34464, start + 30000, false},
                  {0, 30000, start, true}};  // walking back restarts the cursor
    ArchiveParser::Context context;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.n);
        unsigned long long size = 0, offset = 0;
        bool compressed = false;
        ASSERT_TRUE(parsed.parser->findNthBlockOfFile(parsed.toc, big, &context, b.n, &size,
                                                      &offset, &compressed));
        EXPECT_EQ(size, b.size);
        EXPECT_EQ(offset, b.offset);
        EXPECT_EQ(compressed, b.compressed);
    }
    // The manifest entry is empty: no blocks, last-block index 0.
    TOCEntry const* manifest = parsed.parser->getManifestEntry(parsed.toc);
    ASSERT_TRUE(parsed.parser->getBlockCount(parsed.toc, manifest, &count));
    EXPECT_EQ(count, 0u);
}

TEST(LodexBlocks, LastBlockStoredOrCompressedByItsEntryAndStoredWhole) {
    // B = 1000: a 1,500-byte file's last block holds 500 bytes.
    kivlodex::Options options;
    options.blockSize = 1000;
    std::vector<kivlodex::File> files = {{"text", Text(1500)},
                                         {"noise", Noise(1500)},
                                         {"whole", Noise(2500), true},
                                         {"after", Text(10)}};
    Parsed parsed(archive_test::Archive(files, options));
    struct Case {
        char const* name;
        unsigned n;
        bool compressed;
        uint64_t size;
    } cases[] = {{"text", 1, true, 0},
                 {"noise", 1, false, 500},
                 {"noise", 0, true, 0},
                 {"whole", 2, false, 1000},
                 {"after", 0, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " block " << c.n);
        TOCEntry const* entry = parsed.Entry(c.name);
        ASSERT_NE(entry, nullptr);
        ArchiveParser::Context context;
        unsigned long long size = 0, offset = 0;
        bool compressed = true;
        ASSERT_TRUE(parsed.parser->findNthBlockOfFile(parsed.toc, entry, &context, c.n, &size,
                                                      &offset, &compressed));
        EXPECT_EQ(compressed, c.compressed);
        if (c.size) {
            EXPECT_EQ(size, c.size);
        }
        if (std::string(c.name) == "whole") {
            EXPECT_EQ(offset, parsed.parser->getFileOffset(parsed.toc, entry) + 2000);
        }
    }
    // The file after a stored-whole one still counts its blocks from the right neighbours.
    uint32_t count = 0;
    ASSERT_TRUE(parsed.parser->getBlockCount(parsed.toc, parsed.Entry("noise"), &count));
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(parsed.parser->fileIsUncompressed(parsed.toc, parsed.Entry("whole")));
    EXPECT_FALSE(parsed.parser->fileIsUncompressed(parsed.toc, parsed.Entry("noise")));
}

TEST(LodexBlocks, BadIndicesAreRefused) {
    kivlodex::Options options;
    options.damage = "bad-indices";
    Parsed parsed(archive_test::Archive({{"a", Text(70000)}, {"b", Text(100)}}, options));
    uint32_t count = 0;
    EXPECT_FALSE(parsed.parser->getBlockCount(parsed.toc,
                                              parsed.parser->getManifestEntry(parsed.toc), &count));
    TOCEntry const* a = parsed.Entry("a");
    EXPECT_FALSE(parsed.parser->getBlockCount(parsed.toc, a, &count));
    ArchiveParser::Context context;
    unsigned long long size, offset;
    bool compressed;
    EXPECT_FALSE(
        parsed.parser->findNthBlockOfFile(parsed.toc, a, &context, 0, &size, &offset, &compressed));
}

TEST(LodexBlocks, Regions) {
    kivlodex::Bytes content = Text(100000);
    Parsed parsed(kivlodex::Serialize(HundredThousand(content)));
    TOCEntry const* big = parsed.Entry("big.bin");
    struct Case {
        uint64_t offset, length;
        bool uncompressed;
    } cases[] = {{65536, 34464, true}, {70000, 100, true}, {0, 10, false},    {65000, 1000, false},
                 {99999, 2, false},    {100001, 0, false}, {100000, 0, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
        EXPECT_EQ(parsed.parser->fileRegionIsUncompressed(parsed.toc, big, c.offset, c.length),
                  c.uncompressed);
    }
}

TEST(LodexLookups, UpperCaseSortedAndDuplicates) {
    std::vector<kivlodex::File> files;
    for (int i = 0; i < 40; ++i) files.push_back({"file" + std::to_string(i) + ".bin", Text(5, i)});
    files.push_back({"comic.bin", Text(5)});
    struct Case {
        bool upper, sorted;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "upper " << c.upper << " sorted " << c.sorted);
        kivlodex::Options options;
        options.upper = c.upper;
        options.sorted = c.sorted;
        Parsed parsed(archive_test::Archive(files, options));
        EXPECT_EQ(parsed.parser->isSorted(), c.sorted);
        for (const kivlodex::File& file : files)
            EXPECT_NE(parsed.Entry(file.name.c_str()), nullptr) << file.name;
        EXPECT_EQ(parsed.Entry("COMIC.BIN") != nullptr, c.upper);
        EXPECT_EQ(parsed.Entry("Comic.Bin") != nullptr, c.upper);
        EXPECT_EQ(parsed.Entry("/comic.bin"), nullptr);
        EXPECT_EQ(parsed.Entry("missing"), nullptr);
        EXPECT_EQ(parsed.parser->lookupFileEntry(nullptr, "comic.bin"), nullptr);
    }
    // Twin digests: the first entry in TOC order wins.
    kivlodex::Options twins;
    twins.damage = "twin-digests";
    Parsed parsed(archive_test::Archive({{"one", Text(3, 1)}, {"two", Text(4, 2)}}, twins));
    TOCEntry const* found = parsed.Entry("one");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(parsed.parser->getFileSize(parsed.toc, found), 3u);
    // sortTOC orders the entries by digest and switches to binary search.
    kivlodex::Bytes unsortedBytes = archive_test::Archive(files);
    Parsed unsorted(unsortedBytes);
    unsorted.parser->sortTOC(const_cast<unsigned char*>(unsorted.toc));
    EXPECT_TRUE(unsorted.parser->isSorted());
    for (uint32_t i = 1; i < unsorted.parser->getTOCEntryCount(); ++i)
        EXPECT_LT(compareTOCEntryHashes(unsorted.toc + 30 * (i - 1), unsorted.toc + 30 * i), 0);
    EXPECT_NE(unsorted.Entry("comic.bin"), nullptr);
}

std::string Hex(unsigned char const* digest) {
    std::string text;
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

TEST(LodexMD5, RfcVectorsLibcryptoAndTheUpperCaseRule) {
    struct Vector {
        char const* text;
        char const* digest;
    } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(Hex(MD5(v.text, false).digest()), v.digest);
    }
    EXPECT_EQ(Hex(MD5("ABC", false).digest()), Hex(MD5("abc", true).digest()));
    EXPECT_EQ(Hex(MD5(nullptr, false).digest()), vectors[0].digest);
    // Updates of every split and length against libcrypto; updates after finalize are ignored.
    kivlodex::Bytes data = Noise(1000, 9);
    for (unsigned length : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        for (unsigned split : {0u, 1u, 63u, 64u}) {
            if (split > length) continue;
            SCOPED_TRACE(testing::Message() << length << " split " << split);
            MD5 md5;
            md5.update(data.data(), split);
            md5.update(data.data() + split, length - split);
            md5.finalize();
            md5.update(data.data(), 10);
            unsigned char reference[16];
            unsigned int size = 0;
            EVP_Digest(data.data(), length, reference, &size, EVP_md5(), nullptr);
            EXPECT_EQ(Hex(md5.digest()), Hex(reference));
        }
    }
}

TEST(LodexInflate, BoundedByTheBlockAndTheRoom) {
    kivlodex::Bytes content = Text(20000);
    kivlodex::Bytes block = kivlodex::ZlibBlock(content.data(), content.size());
    kivlodex::Bytes out(content.size() + 100, 0xEE);
    unsigned produced = 0;
    ASSERT_EQ(
        zlib_inflate(nullptr, block.data(), block.size(), out.data(), content.size(), &produced),
        0);
    EXPECT_EQ(produced, content.size());
    EXPECT_EQ(0, std::memcmp(out.data(), content.data(), content.size()));
    EXPECT_EQ(out[content.size()], 0xEE);

    kivlodex::Bytes far = archive_test::FarRepeat();
    kivlodex::Bytes wide = kivlodex::ZlibBlock(far.data(), far.size(), 15);
    struct Case {
        char const* what;
        kivlodex::Bytes source;
        unsigned room;
    } cases[] = {
        {"room short by one", block, unsigned(content.size() - 1)},
        {"block cut short", kivlodex::Bytes(block.begin(), block.begin() + block.size() / 2),
         unsigned(content.size())},
        {"under three bytes", kivlodex::Bytes(block.begin(), block.begin() + 2), 100},
        {"garbage", kivlodex::Bytes{0x78, 0xDA, 0xFF, 0xFF, 0xFF, 0xFF}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kivlodex::Bytes room(c.room);
        EXPECT_NE(
            zlib_inflate(nullptr, c.source.data(), c.source.size(), room.data(), c.room, &produced),
            0);
        EXPECT_LE(produced, c.room);
    }
    // A block inflates in one call into the caller's room, so a reference further back than
    // 8 KiB still lands inside the output and is resolved from it.
    kivlodex::Bytes wideOut(far.size());
    EXPECT_EQ(
        zlib_inflate(nullptr, wide.data(), wide.size(), wideOut.data(), far.size(), &produced), 0);
    EXPECT_EQ(wideOut, far);
    EXPECT_EQ(zlib_getZlibJobContextSize(true), 65536u);
    EXPECT_EQ(zlib_getZlibJobContextSize(false), 0u);
    // The glue's own deflate round-trips.
    kivlodex::Bytes packed(30000);
    ASSERT_EQ(zlib_deflate(content.data(), content.size(), packed.data(), packed.size(), &produced),
              0);
    unsigned back = 0;
    EXPECT_EQ(zlib_inflate(nullptr, packed.data(), produced, out.data(), content.size(), &back), 0);
    EXPECT_EQ(back, content.size());
}

}  // namespace
