// Archive handles: kinds by extension, descriptions of packed archives with and without content,
// file and memory forms, the open flag, and the failures.
#include <cstring>

#include "Archive/ArchiveHandle.h"
#include "Archive/Lodex.h"
#include "archive_fixture.h"

namespace archive_manager_test {
namespace {

// Drives archive handles directly instead of through the manager's ids. The tests build packed
// archives in memory, write them to the device folder or pass the bytes straight in, then compare
// the sizes and offsets the handle reports with that same image. Initialise describes the archive
// and returns 0 or a negative code; its last argument decides whether the archive is opened as
// well. A handle left closed therefore still answers questions about sizes, but has no mounted
// archive until Open is called.
class ArchiveHandleTest : public ArchiveFixture {};

TEST_F(ArchiveHandleTest, InfoKeepsItsStoredLayout) {
    ArchiveInfo info;
    EXPECT_EQ(info.m_type, 3);
    EXPECT_EQ(info.m_format, -1);
    // Four different byte values make the position of each byte visible. In little-endian order
    // 0x04030201 is stored as 01 02 03 04, so byte 0 holds 0x01 and byte 3 holds 0x04.
    info.m_size = 0x04030201;
    info.m_contentOffset = 0x0D0C0B0A;
    unsigned char bytes[40];
    std::memcpy(bytes, &info, 40);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[3], 0x04);
    // The content offset fills the last four of the 40 bytes, 36 to 39.
    EXPECT_EQ(bytes[36], 0x0A);
    EXPECT_EQ(bytes[39], 0x0D);
}

TEST_F(ArchiveHandleTest, KindsAndDescriptionsOfFiles) {
    const std::string plain = Write("plain.lodex", ComicArchive(false));
    const kivlodex::Bytes withContent = ComicArchive(true);
    const std::string upper = Write("BOOK.LODEX", withContent);
    Write("comic.zip", ComicArchive(false));
    struct Case {
        const char* what;
        int server;
        std::string path;
        int result;
        int type;
        bool hasContent;
    } cases[] = {
        {"plain", 0, plain, 0, 0, false},
        {"upper case extension", 0, upper, 0, 1, true},
        {"zip", 0, folder.Name() + "/comic.zip", -1, 3, false},
        {"missing", 0, folder.Name() + "/missing.lodex", -2, 0, false},
        {"cut path", 0, std::string(1030, 'a') + ".lodex", -7, 3, false},
    };
    // The missing .lodex file still reports type 0, the kind of a plain archive, while the zip and
    // the 1,036-character path keep 3, the type a fresh ArchiveInfo starts with.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveHandle handle;
        EXPECT_EQ(handle.Initialise(c.server, c.path.c_str(), nullptr, true), c.result);
        EXPECT_EQ(handle.GetType(), c.type);
        EXPECT_EQ(handle.HasContent(), c.hasContent);
        if (c.result != 0) {
            EXPECT_FALSE(handle.IsOpen());
            continue;
        }
        EXPECT_TRUE(handle.IsOpen());
        EXPECT_EQ(handle.GetFormat(), 1);
        if (!c.hasContent) {
            EXPECT_EQ(handle.GetSize(), ComicArchive(false).size());
            // These values are unsigned, so short of wraparound the sum is 0 only when all four
            // are.
            EXPECT_EQ(handle.GetContentSize() + handle.GetContentOffset() +
                          handle.GetMetadataSize() + handle.GetCoverSize(),
                      0u);
        } else {
            EXPECT_EQ(handle.GetSize(), withContent.size());
            EXPECT_GT(handle.GetContentOffset(), 0u);
            // Everything outside the inner archive counts as metadata, the outer table included.
            EXPECT_EQ(handle.GetMetadataSize(), withContent.size() - handle.GetContentSize());
            EXPECT_EQ(handle.GetCoverSize(), handle.GetMetadataSize());
            // The content offset names the inner archive's first byte.
            EXPECT_EQ(std::memcmp(withContent.data() + handle.GetContentOffset(), "LODX", 4), 0);
        }
    }
}

TEST_F(ArchiveHandleTest, TenMillionBytesWithAStoredContentArchive) {
    // A sparse file: the outer table points at a 9,000,000-byte stored inner archive.
    std::vector<kivlodex::File> inner = {{"big.bin", kivlodex::Bytes(8999000, 'x'), true}};
    kivlodex::Bytes media = Pack(inner);
    // Zero padding brings the packed inner archive to a round size. The 1,000 bytes left above the
    // payload must be enough for its table, or resize would cut the archive instead.
    media.resize(9000000, 0);
    kivlodex::Bytes outer = Pack(
        {{"media.lodex", media, true}, {"filler.bin", kivlodex::Bytes(1000000 - 700, 'f'), true}});
    const std::string path = Write("big.lodex", outer);
    ArchiveHandle handle;
    // With the open flag off the description is still filled in, but there is no mounted archive
    // and no streamer.
    ASSERT_EQ(handle.Initialise(0, path.c_str(), nullptr, false), 0);
    EXPECT_EQ(handle.GetType(), 1);
    EXPECT_EQ(handle.GetContentSize(), 9000000u);
    EXPECT_EQ(handle.GetMetadataSize(), outer.size() - 9000000u);
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_NE(handle.GetArchiveInfo(), nullptr);
    EXPECT_TRUE(handle.GetLodexHandle().IsEmpty());
    EXPECT_EQ(handle.GetStreamer(), nullptr);
}

TEST_F(ArchiveHandleTest, MemoryFormAndSecondHandleOnContent) {
    kivlodex::Bytes image = ComicArchive(true);
    ArchiveHandle handle;
    ASSERT_EQ(handle.Initialise("Ui.lodex", reinterpret_cast<char*>(image.data()),
                                unsigned(image.size()), nullptr, true),
              0);
    EXPECT_EQ(handle.GetFileServerType(), 3);
    EXPECT_EQ(handle.GetType(), 1);
    ASSERT_FALSE(handle.GetLodexHandle().IsEmpty());
    EXPECT_TRUE(handle.GetLodexHandle()->Contains("stored.bin"));

    ArchiveHandle content;
    // Built from the first handle, this one describes the inner archive and needs an Open of its
    // own before it can be read.
    ASSERT_EQ(content.Initialise(handle, nullptr, false), 0);
    EXPECT_FALSE(content.IsOpen());
    ASSERT_EQ(content.Open(true), 0);
    LodexHandle inner = content.GetLodexHandle();
    ASSERT_FALSE(inner.IsEmpty());
    EXPECT_TRUE(inner->Contains("inner.bin"));
    content.Close();
    // The handle lets go of its archive on Close even though the local copy named inner still
    // exists.
    EXPECT_TRUE(content.GetLodexHandle().IsEmpty());

    ArchiveHandle unnamed;
    // The bytes are the same valid archive as before; the name's extension alone makes this fail
    // with -1.
    EXPECT_EQ(unnamed.Initialise("ui.bin", reinterpret_cast<char*>(image.data()),
                                 unsigned(image.size()), nullptr, true),
              -1);
    EXPECT_EQ(unnamed.GetArchiveInfo(), nullptr);
    EXPECT_EQ(unnamed.GetFormat(), -1);
}

TEST_F(ArchiveHandleTest, DamagedArchivesAndBooksFailCleanly) {
    kivlodex::Bytes damaged = ComicArchive(false);
    // Overwrites the "LODX" mark at the start and leaves the rest of the archive intact.
    std::memcpy(damaged.data(), "XXXX", 4);
    const std::string bad = Write("bad.lodex", damaged);
    const std::string book = Write("book.mnb", kivlodex::Bytes(64, 0));
    struct Case {
        const char* what;
        std::string path;
        int result;
    } cases[] = {{"not a packed archive", bad, -5}, {"book that does not parse", book, -31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveHandle handle;
        // The extension picks the parser and with it the error: -5 for a bad .lodex, -31 for a bad
        // .mnb.
        EXPECT_EQ(handle.Initialise(0, c.path.c_str(), nullptr, true), c.result);
        EXPECT_FALSE(handle.IsOpen());
    }
}

}  // namespace
}  // namespace archive_manager_test
