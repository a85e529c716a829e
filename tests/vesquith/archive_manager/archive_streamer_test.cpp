// The archive streamer: stored files read through the archive's streamer, translated seeks,
// compressed files that read as empty, and archives that go away.
#include <cstring>

#include "Archive/SyncLodexStreamer.h"
#include "archive_fixture.h"

namespace archive_manager_test {
namespace {

// Reads single files out of a registered archive through a streamer that is given just the
// archive's id. Positions and sizes are those of the packed file, although the bytes come through
// the streamer of the archive around it. The id has to be set before Open, and the archive has to
// stay registered and open for reads and seeks to work; otherwise they return 0 and -1. The
// fixture's TearDown destroys the manager while the streamer member still exists.
class ArchiveStreamerTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        id = manager->Register(0, Write("book.lodex", ComicArchive(true)).c_str(), nullptr, true);
        ASSERT_GT(id, 0);
        streamer.SetArchiveId(id);
    }
    int id = -1;
    SyncLodexStreamer streamer;
    // Same size and seed as "stored.bin" in the fixture's archive, so it holds the expected bytes.
    const kivlodex::Bytes stored = Pattern(3000, 1);
};

TEST_F(ArchiveStreamerTest, ReadsAndSeeksInsideAStoredFile) {
    int size = 0;
    ASSERT_TRUE(streamer.Open(-1, "stored.bin", 0, &size));
    EXPECT_EQ(size, 3000);
    EXPECT_EQ(streamer.GetFileHandle(), -1);
    EXPECT_FALSE(streamer.IsCompressed());
    std::vector<uint8_t> buffer(4000);
    EXPECT_EQ(streamer.Read(buffer.data(), 1000), 1000);
    // 1,000 of the 3,000 bytes are used up, so asking for 3,000 more gives the remaining 2,000.
    EXPECT_EQ(streamer.Read(buffer.data() + 1000, 3000), 2000);  // up to the file's end
    EXPECT_TRUE(std::memcmp(buffer.data(), stored.data(), 3000) == 0);
    EXPECT_EQ(streamer.Read(buffer.data(), 10), 0);
    struct Case {
        const char* what;
        int offset;
        IStreamer::SeekMode mode;
        int position;
        int read;
    } cases[] = {{"from the start", 100, IStreamer::kSeekBegin, 100, 16},
                 {"from the end", -16, IStreamer::kSeekEnd, 2984, 16},
                 {"from here", -10, IStreamer::kSeekCurrent, 2990, 10},
                 {"past the end", 5000, IStreamer::kSeekBegin, 5000, 0}};
    // The order of the cases matters. Seeking to 2984 and reading 16 bytes leaves the position at
    // 3000, from which -10 leads to 2990 with 10 bytes left. A seek past the end is accepted, but
    // the read after it gets nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(streamer.Seek(c.offset, c.mode), c.position);
        uint8_t part[16];
        ASSERT_EQ(streamer.Read(part, 16), c.read);
        if (c.read) {
            EXPECT_TRUE(std::memcmp(part, stored.data() + c.position, c.read) == 0);
        }
    }
    // A seek the archive's streamer refuses leaves the position at -1: nothing is read.
    EXPECT_EQ(streamer.Seek(-100000, IStreamer::kSeekBegin), -1);
    uint8_t part[16];
    EXPECT_EQ(streamer.Read(part, 16), 0);
    // The streamer is read-only: a write reports 0 bytes.
    EXPECT_EQ(streamer.Write(part, 16), 0);
}

TEST_F(ArchiveStreamerTest, CompressedMissingAndGoneArchives) {
    int size = 0;
    ASSERT_TRUE(streamer.Open(0, "packed.bin", 1, &size));
    // Open reports the unpacked size even though reads of a compressed file give 0 bytes.
    EXPECT_EQ(size, 5000);
    EXPECT_TRUE(streamer.IsCompressed());
    uint8_t part[16];
    EXPECT_EQ(streamer.Read(part, 16), 0);
    // A failed Open also drops the file opened before it and sets the size to 0.
    EXPECT_FALSE(streamer.Open(0, "missing.bin", 1, &size));
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(streamer.IsOpen());

    ASSERT_TRUE(streamer.Open(0, "stored.bin", 1, &size));
    // Closes the archive underneath the open streamer, which must notice on its next call.
    manager->CloseArchive(id);
    EXPECT_EQ(streamer.Read(part, 16), 0);
    EXPECT_EQ(streamer.Seek(0, IStreamer::kSeekBegin), -1);
    manager->OpenArchive(id);
    int gone = id;
    manager->Unregister(gone);
    EXPECT_EQ(streamer.Read(part, 16), 0);
    EXPECT_FALSE(streamer.Open(0, "stored.bin", 1, &size));
    // Without SetArchiveId there is no archive to look in, so Open fails.
    SyncLodexStreamer unset;
    EXPECT_FALSE(unset.Open(0, "stored.bin", 1, &size));
}

TEST_F(ArchiveStreamerTest, InnerArchiveOfTheContentPart) {
    const int content = manager->OpenContent(id, nullptr);
    ASSERT_GT(content, 0);
    SyncLodexStreamer reader;
    reader.SetArchiveId(content);
    int size = 0;
    ASSERT_TRUE(reader.Open(0, "inner.bin", 1, &size));
    EXPECT_EQ(size, 700);
    // The fixture packs "inner.bin" without the stored flag, unlike the archive around it.
    EXPECT_TRUE(reader.IsCompressed());
}

}  // namespace
}  // namespace archive_manager_test
