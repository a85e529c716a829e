// The media database stores: the block sized from free memory, the "DTBS.DAT" file replaced
// whole, and the checks an image from save data passes before it is used.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "App/DatabaseRegistry.h"
#include "App/DatabaseStoreSdu.h"
#include "device_folder.h"
#include "engine_memory_fixture.h"
#include "special_files.h"
#include "test_folder.h"

namespace {

// Reads the file byte for byte. A file that cannot be opened gives an empty string, so callers
// check the size or content they expect.
std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreTest : public archive_test::EngineMemoryFixture {
protected:
    void SetUp() override { kivTestReset(); }
};

TEST_F(StoreTest, InitialiseSizesTheBlockForAThousandRecords) {
    DatabaseStore store;
    store.Initialise("comics_db", nullptr);
    EXPECT_EQ(store.GetCapacity(), 1000u);
    // 12 + 1000 * 560 = 560012 bytes, the smallest block that holds the full thousand.
    ASSERT_EQ(store.GetBufferSize(), 560012u);
    EXPECT_STREQ(store.GetPath(), "comics_db");
    DatabaseRegistry registry;
    registry.Initialise(&store);
    EXPECT_EQ(registry.GetNumEntries(), 0u);
    EXPECT_EQ(std::string(store.GetBuffer() + 4), "0.3");
}

// A store on a folder of the test's own, whose registry holds one comic.
class StoreFolderTest : public StoreTest {
protected:
    // The base SetUp resets the test platform first; the store and its folder are used only after
    // that. The unsaved add leaves the registry dirty, so a first unforced Save does write.
    void SetUp() override {
        StoreTest::SetUp();
        store.Initialise(folder.Name().c_str(), nullptr);
        registry.Initialise(&store);
        ASSERT_TRUE(registry.Add("first.lodex", 1, 2, 3, ArchiveInfo(), metadata));
    }

    // The order of the members matters: the folder is made before the store and removed after it,
    // and the store outlives the registry that points to it.
    kivtest::DeviceFolder folder{"library_store"};
    DatabaseStore store;
    DatabaseRegistry registry;
    MetadataInfo metadata;
};

TEST_F(StoreFolderTest, SaveReplacesTheFileWholeAndAFailedWriteKeepsTheOldOne) {
    ASSERT_TRUE(registry.Save(FwHashedString("db"), false));
    const std::string first = ReadHostFile(folder.Host() / "DTBS.DAT");
    ASSERT_EQ(first.size(), store.GetBufferSize());

    // The second comic makes the registry dirty again; without it the unforced save below would
    // return true and never try to write.
    ASSERT_TRUE(registry.Add("second.lodex", 1, 2, 3, ArchiveInfo(), metadata));
    // The temporary file cannot be made: the old file stays as it was.
    std::filesystem::create_directory(folder.Host() / "~DTBS.DAT");
    EXPECT_FALSE(registry.Save(FwHashedString("db"), false));
    // The change is still pending, so the save after the directory is removed needs no force flag.
    EXPECT_TRUE(registry.IsDirty());
    EXPECT_EQ(ReadHostFile(folder.Host() / "DTBS.DAT"), first);

    std::filesystem::remove(folder.Host() / "~DTBS.DAT");
    ASSERT_TRUE(registry.Save(FwHashedString("db"), false));
    // The block is wiped so that the two records counted below can only have come from the file.
    std::memset(store.GetBuffer(), 0, store.GetBufferSize());
    ASSERT_EQ(store.Load(store.GetBuffer(), store.GetBufferSize()), store.GetBufferSize());
    // Load only fills the block; the registry takes up the new content when it is initialised
    // again.
    registry.Initialise(&store);
    EXPECT_EQ(registry.GetNumEntries(), 2u);
    EXPECT_EQ(store.Load(store.GetBuffer(), store.GetBufferSize() - 1),
              0u);  // larger than the block
}

// A link to a file outside, a FIFO or a socket under the temporary's name is removed and the
// save goes on; in the database's own place, they and a database grown to 64 MiB load at once as
// nothing, and the next save replaces them. Nothing is written through or waited on.
TEST_F(StoreFolderTest, WhatStandsInTheDatabasesPlaceIsNeitherWrittenThroughNorWaitedOn) {
    using kivtest::Special;
    kivtest::TestFolder elsewhere("library_outside");
    const std::filesystem::path outside = elsewhere / "own.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // link to it is planted.
    std::ofstream(outside) << "a file of the person's own";
    const struct {
        const char* file;
        Special kind;
    } rows[] = {{"~DTBS.DAT", Special::kLink},   {"~DTBS.DAT", Special::kFifo},
                {"~DTBS.DAT", Special::kSocket}, {"DTBS.DAT", Special::kLink},
                {"DTBS.DAT", Special::kFifo},    {"DTBS.DAT", Special::kSocket},
                {"DTBS.DAT", Special::kGiant}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + ", " + kivtest::SpecialName(row.kind));
        // Each row starts from a good database file. The save is forced because the registry is
        // clean after the first one.
        ASSERT_TRUE(registry.Save(FwHashedString("db"), true));
        const std::filesystem::path at = folder.Host() / row.file;
        ASSERT_TRUE(kivtest::PlantSpecial(row.kind, at, outside));
        const bool temporary = row.file[0] == '~';
        bool saved = false;
        // The start values are the wrong answers, so a call that did not run cannot pass as a save
        // that worked or a load that found nothing.
        unsigned loaded = 1;
        // Opening a FIFO normally blocks until its other end is opened, so the call runs under a
        // helper that is told the path and reports whether it came back by itself.
        EXPECT_TRUE(kivtest::RunsWithoutWaitingOnAFifo(
            [&] {
                if (temporary)
                    saved = registry.Save(FwHashedString("db"), true);
                else
                    loaded = store.Load(store.GetBuffer(), store.GetBufferSize());
            },
            {at}));
        EXPECT_EQ(ReadHostFile(outside), "a file of the person's own");
        if (temporary) {
            EXPECT_TRUE(saved);
            // symlink_status looks at the link itself; a plain exists would follow it and report
            // on the target.
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at)));
        } else {
            EXPECT_EQ(loaded, 0u);
            ASSERT_TRUE(registry.Save(FwHashedString("db"), true));
        }
        // Whichever place was taken, a regular file of the full size must be there again, with the
        // one comic in it.
        EXPECT_EQ(store.Load(store.GetBuffer(), store.GetBufferSize()), store.GetBufferSize());
        registry.Initialise(&store);
        EXPECT_EQ(registry.GetNumEntries(), 1u);
    }
}

TEST_F(StoreTest, StoredImageIsKeptOnlyWhenWholeAndValid) {
    DatabaseStoreSdu store;
    store.Initialise("db", nullptr);
    const unsigned size = store.GetBufferSize();
    // Builds an image directly in the store's block, as if the platform had just loaded it. The
    // count goes into the header as given, but records stop at 1000, so the row with 1001 does not
    // write past the block.
    auto writeImage = [&](uint32_t count, const char* version) {
        std::memset(store.GetBuffer(), 0, size);
        DatabaseHeader header{7, {}, count};
        // Four bytes take the terminator along with the three characters of the version.
        std::memcpy(header.version, version, 4);
        std::memcpy(store.GetBuffer(), &header, sizeof header);
        for (uint32_t i = 0; i < count && i < 1000; ++i) {
            auto* entry = reinterpret_cast<DatabaseEntry*>(store.GetBuffer() + 12 + 560 * i);
            std::snprintf(entry->fileName, sizeof entry->fileName, "c%u.lodex", i);
            entry->flags = DatabaseEntry::kFlagValid;
        }
    };
    struct Row {
        const char* name;
        int byteOffset;
        uint32_t count;
        const char* version;
        bool kept;
    } rows[] = {{"whole", 0, 3, "0.3", true},
                {"one byte short", -1, 3, "0.3", false},
                {"one byte long", 1, 3, "0.3", false},
                {"wrong version", 0, 3, "0.2", false},
                {"count over capacity", 0, 1001, "0.3", false},
                {"full", 0, 1000, "0.3", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeImage(row.count, row.version);
        // The callback gets the number of bytes loaded and the store as an integer. Only the exact
        // block size is accepted: 560011 and 560013 are both refused.
        DatabaseStoreSdu::LoadCb(int(size) + row.byteOffset, reinterpret_cast<intptr_t>(&store));
        DatabaseHeader header;
        ASSERT_TRUE(store.GetHeader(header));
        EXPECT_EQ(header.count, row.kept ? row.count : 0u);
        // The id 7 tells a kept header from a reset one, as a refused image leaves both id and
        // count at 0.
        EXPECT_EQ(header.dbId, row.kept ? 7u : 0u);
    }
}

TEST_F(StoreTest, AcceptedImageGetsTerminatedTextsAndLosesUnsafeNames) {
    DatabaseStoreSdu store;
    store.Initialise("db", nullptr);
    const char* names[] = {"plain.lodex", "../up.lodex",     "dir/x.lodex",
                           "c:\\x.lodex", "bell\a.lodex",    "",
                           "..",          "dots..name.lodex"};
    // Only the first name stays valid. Separators, a drive colon, a control character, an empty
    // name and two dots in a row, even inside a name, each cost the record its valid flag.
    const bool valid[] = {true, false, false, false, false, false, false, false};
    // Eight names and one further record for the unterminated texts make nine.
    const unsigned count = sizeof names / sizeof *names + 1;
    DatabaseHeader header{1, {'0', '.', '3', 0}, count};
    std::memcpy(store.GetBuffer(), &header, sizeof header);
    auto entry = [&](unsigned i) {
        return reinterpret_cast<DatabaseEntry*>(store.GetBuffer() + 12 + 560 * i);
    };
    for (unsigned i = 0; i + 1 < count; ++i) {
        std::strcpy(entry(i)->fileName, names[i]);
        entry(i)->flags = DatabaseEntry::kFlagValid;
    }
    // The last record fills every text field to its end.
    DatabaseEntry* full = entry(count - 1);
    // No field has a terminator now, so a text read before the load check would run on into the
    // next field.
    std::memset(full->fileName, 'n', sizeof full->fileName);
    std::memset(full->series, 's', sizeof full->series);
    std::memset(full->publisher, 'p', sizeof full->publisher);
    std::memset(full->language, 'l', sizeof full->language);
    full->flags = DatabaseEntry::kFlagValid;

    // The check works in place on the same block, so the entry pointers taken above still point to
    // the records.
    DatabaseStoreSdu::LoadCb(int(store.GetBufferSize()), reinterpret_cast<intptr_t>(&store));
    for (unsigned i = 0; i + 1 < count; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(DatabaseRecord(entry(i)).IsValid(), valid[i]);
    }
    // Each field gives up its last byte to the terminator: 80 becomes 79 characters, 164 becomes
    // 163 and 8 becomes 7. The cut alone does not make the record invalid.
    EXPECT_EQ(std::strlen(full->fileName), 79u);
    EXPECT_EQ(strnlen(full->series, 164), 163u);
    EXPECT_EQ(strnlen(full->publisher, 164), 163u);
    EXPECT_EQ(std::strlen(full->language), 7u);
    EXPECT_TRUE(DatabaseRecord(full).IsValid());

    DatabaseRegistry registry;
    registry.Initialise(&store);
    registry.Sort(true);
    // The refused record still has its slot in the block, but the search passes over it because it
    // is no longer valid.
    EXPECT_EQ(registry.FindByFileName("../up.lodex"), nullptr);
    EXPECT_NE(registry.FindByFileName("plain.lodex"), nullptr);
}

}  // namespace
