// The media database records and registry: byte layout, entry-metadata hashes, orders and
// searches, the rebuild protocol, compaction and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "library_fixture.h"

using librarytest::AddComics;
using librarytest::BlockStore;
using librarytest::Comic;
using librarytest::FileNames;

namespace {

// The registry works inside the block of a store it gets by pointer, so the store is declared
// first and outlives it. SetUp runs before each test, which therefore starts with an empty
// registry.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registry.Initialise(&store); }
    // Room for eight records: a 12-byte header and 8 records of 560 bytes, 4492 bytes together.
    BlockStore store{8};
    DatabaseRegistry registry;
};

// The fields are written through DatabaseRecord and read back by byte number, so a member that
// moves or changes its width fails here. Stored databases depend on these offsets.
TEST(DatabaseRecordTest, FieldsLandAtTheirImageOffsets) {
    // The record needs 8-byte alignment for its 64-bit fields, and the zeroes let SetValid and the
    // genre mask be compared as exact values.
    alignas(8) unsigned char bytes[sizeof(DatabaseEntry)] = {};
    auto* entry = reinterpret_cast<DatabaseEntry*>(bytes);
    DatabaseRecord record(entry);
    // Blanks and tabs at both ends are dropped before the name is stored; the plain "a.lodex" is
    // expected at offset 0.
    record.SetFileInfo("  a.lodex \t", 0x1122334455667788ull, 7, 0xAABBCCDD);
    record.SetIssueNum(70000);
    // The rating field is one byte wide, so 0x1F2 loses its upper part and is read below as 0xF2.
    record.SetAgeRating(0x1F2);
    // The language has bytes 480 to 487, the last one for the terminator. Without that terminator
    // the text read below would run on into the issue number at 488.
    record.SetLanguage("en-GB-extra");
    record.SetType("METADATA_DOCTYPE_MANGA");
    record.AddGenre("metadata_genre_Horror");
    record.AddGenre("no such genre");
    record.SetValid();

    EXPECT_STREQ(reinterpret_cast<char*>(bytes), "a.lodex");
    // The value is copied out with memcpy rather than read through a cast pointer, which keeps the
    // check free of alignment and aliasing rules.
    uint64_t creation;
    std::memcpy(&creation, bytes + 80, 8);
    EXPECT_EQ(creation, 0x1122334455667788ull);
    uint32_t size;
    std::memcpy(&size, bytes + 96, 4);
    EXPECT_EQ(size, 0xAABBCCDDu);
    // 70,000 - 65,536 = 4,464, which is 0x1170; the low byte 0x70 is at 488 and the high byte 0x11
    // at 489.
    EXPECT_EQ(bytes[488] | bytes[489] << 8, 4464);  // 70,000 keeps its low 16 bits
    EXPECT_EQ(bytes[490], 0xF2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 480)), "en-GB-e");  // 7 bytes
    EXPECT_EQ(bytes[140], 3);                                                 // manga, any case
    uint64_t genres;
    std::memcpy(&genres, bytes + 144, 8);
    EXPECT_EQ(genres, (1ull << 24) | (1ull << 6));  // an unknown genre is unclassified
    EXPECT_EQ(bytes[492], 1);

    // The same cut to 16 bits turns -1 into 0xFFFF, so a negative issue reads back as the largest
    // one.
    record.SetIssueNum(-1);
    EXPECT_EQ(record.GetIssueNum(), 65535u);
}

// One call stores the position and raises two flags, and clearing has to undo all three. A
// position left behind by a clear would still be written out with the block.
TEST(DatabaseRecordTest, PositionSetsBothFlagsAndClearingZeroesIt) {
    DatabaseEntry entry;
    // The local entry starts with indeterminate bytes; without this the flags could already be set
    // before the position is stored.
    ZeroEntry(entry);
    DatabaseRecord record(&entry);
    DatabaseEntry::Position position{};
    position.time = 99;
    position.launchDataId = 0x10001;
    position.position.spreadIndex = 5;
    record.SetLastPositionInfo(position);
    EXPECT_TRUE(record.HasLastPositionInfo());
    EXPECT_TRUE(record.IsLastRead());
    DatabaseEntry::Position out{};
    ASSERT_TRUE(record.GetLastPositionInfo(out));
    EXPECT_EQ(std::memcmp(&out, &position, sizeof out), 0);

    // After the clear GetLastPositionInfo must refuse by its return value, and the stored bytes
    // themselves must be zero, not merely hidden by the flags.
    record.ClearLastPositionInfo();
    EXPECT_FALSE(record.HasLastPositionInfo() || record.IsLastRead());
    EXPECT_FALSE(record.GetLastPositionInfo(out));
    const DatabaseEntry::Position zero{};
    EXPECT_EQ(std::memcmp(&entry.lastPosition, &zero, sizeof zero), 0);

    // A record may wrap a null entry, as a failed search gives one. Its getters answer with an
    // empty text, null or false, and its setters do nothing.
    DatabaseRecord none(nullptr);
    EXPECT_STREQ(none.GetArchiveName(), "");
    EXPECT_EQ(none.GetArchiveInfo(), nullptr);
    EXPECT_FALSE(none.CheckNeedUpdate(1, 2, 3));
    none.SetIssueNum(3);  // ignored
}

// A metadata field has 164 bytes. A short text leaves bytes 160 to 163 for its hash; a longer one
// uses them for characters. The rows stand on both sides of that limit: 158 characters are hashed,
// 159 are not.
TEST(DatabaseRecordTest, EntryMetadataHashesOnlyTextsThatLeaveRoomForIt) {
    struct Row {
        size_t length;
        bool hashed;
    } rows[] = {{0, true}, {158, true}, {159, false}, {163, false}, {200, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        char field[164];
        // The filler makes omissions visible: a missing terminator gives a length of 164, and hash
        // bytes that were not written read 0x55555555 instead of 0.
        std::memset(field, 0x55, sizeof field);
        const std::string text(row.length, 'x');
        DatabaseRecord::SetEntryMetadata(field, text.c_str());
        // At most 163 characters are kept, so the text of 200 is cut there and still ends in a
        // terminator.
        EXPECT_EQ(strnlen(field, 164), std::min<size_t>(row.length, 163));
        uint32_t hash;
        std::memcpy(&hash, field + 160, 4);
        const std::string stored(field, strnlen(field, 164));
        // There are three cases. Up to 158 characters the hash of the stored text is expected, at
        // 159 a zero, and from 160 on the four bytes belong to the text, so nothing is asked of
        // them.
        if (row.hashed)
            EXPECT_EQ(hash, FwHashedString(stored.c_str()).GetHash());
        else if (row.length < 160) {
            EXPECT_EQ(hash, 0u);
        }
    }
}

TEST(DatabaseRecordTest, SameEntryMetadataUsesHashesThenCaseBlindText) {
    // Both texts are cut to 163 characters, so byte 163 is the terminator. Read as a little-endian
    // number, bytes 160 to 163 then have a top byte of 0, which marks the hash as absent and leads
    // to the text comparison.
    const std::string longA(170, 'a'), longUpper(170, 'A');
    struct Row {
        std::string a, b;
        bool same;
    } rows[] = {
        {"Night Harbour", "Night Harbour", true},
        {"Night Harbour", "night harbour", false},  // both hashed: the hash sees the case
        {"  Night Harbour ", "Night Harbour", true},
        {"Night Harbour", "Day Harbour", false},
        {longA, longUpper, true},  // no hashes: the text comparison ignores case
        {longA, "a", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.a.substr(0, 20) + " / " + row.b.substr(0, 20));
        char a[164], b[164];
        // Both sides go through SetEntryMetadata because the comparison relies on the trimming and
        // the hash bytes it writes; a plain string copy would leave those bytes undefined.
        DatabaseRecord::SetEntryMetadata(a, row.a.c_str());
        DatabaseRecord::SetEntryMetadata(b, row.b.c_str());
        // A hash whose top byte is 0 counts as absent; the rows avoid it.
        EXPECT_EQ(DatabaseRecord::IsSameEntryMetadata(a, b), row.same);
    }
}

// A block of exactly 12 + 560 = 572 bytes is refused and only a larger one is taken. The second
// half shows that a taken block has its header checked again at each Initialise.
TEST(DatabaseRegistryBlockTest, AdoptsOnlyBlocksLargerThanOneRecord) {
    BlockStore exact(1);  // 572 bytes
    DatabaseRegistry registry;
    registry.Initialise(&exact);
    // Without a block the registry reports itself full and hands out no record, so callers are
    // stopped by the same answers as at capacity. Even a forced Save returns false.
    EXPECT_TRUE(registry.IsFull());
    EXPECT_EQ(registry.GetEntry(0), nullptr);
    MetadataInfo metadata;
    EXPECT_FALSE(registry.Add("a.lodex", 1, 2, 3, ArchiveInfo(), metadata));
    EXPECT_FALSE(registry.Save(FwHashedString("id"), true));

    BlockStore larger(1, 1);
    registry.Initialise(&larger);
    EXPECT_FALSE(registry.IsFull());
    // Initialise has written the version text into the header, after the four bytes of the id and
    // before the count at offset 8.
    EXPECT_EQ(std::string(larger.GetBuffer() + 4), "0.3");
    EXPECT_TRUE(registry.Add("a.lodex", 1, 2, 3, ArchiveInfo(), metadata));
    EXPECT_TRUE(registry.IsFull());
    EXPECT_FALSE(registry.Add("b.lodex", 1, 2, 3, ArchiveInfo(), metadata));

    // A count beyond the block's capacity (from a file of another capacity) empties it.
    const uint32_t count = 2;
    // The block has room for one record, so a count of 2 would make the registry read beyond its
    // end.
    std::memcpy(larger.GetBuffer() + 8, &count, sizeof count);
    registry.Initialise(&larger);
    EXPECT_EQ(registry.GetNumEntries(), 0u);
    EXPECT_EQ(registry.GetEntry(0), nullptr);
}

// The capacity is (largest - 12) / 560 rounded down, with 1000 as the limit. 560011 gives 559999 /
// 560 = 999, and one more byte gives 1000. Sizes below the header's 12 bytes must give 0 and not
// wrap around in the unsigned subtraction.
TEST(DatabaseRegistryBlockTest, CapacityComesFromTheLargestFreeBlock) {
    struct Row {
        unsigned largest, capacity;
    } rows[] = {{0, 0},        {12, 0},        {571, 0},        {572, 1},
                {560011, 999}, {560012, 1000}, {1u << 30, 1000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.largest);
        EXPECT_EQ(DatabaseStore::CapacityForBlock(row.largest), row.capacity);
    }
}

TEST_F(RegistryTest, SearchesFindValidRecordsInBothOrders) {
    AddComics(registry, {{"c.lodex", "Night Harbour", "en", 2},
                         {"a.lodex", "night harbour", "fr", 1},
                         {"b.lodex", "Night Harbour", "en", 1},
                         {"d.lodex", "Amber", "", 7}});
    // Language is weighed before issue: both "en" harbours, issues 1 and 2, come before the "fr"
    // one although that is an issue 1 as well.
    registry.Sort(false);
    EXPECT_EQ(FileNames(registry),
              (std::vector<std::string>{"d.lodex", "b.lodex", "c.lodex", "a.lodex"}));
    // The rows cover trimming and case in series and language, a null language that matches the
    // empty one stored for Amber, an issue and a language that do not exist, and a null series,
    // which finds nothing.
    struct Row {
        const char* series;
        unsigned issue;
        const char* language;
        const char* file;
    } rows[] = {{"Night Harbour", 2, "en", "c.lodex"}, {"NIGHT HARBOUR ", 1, " fr", "a.lodex"},
                {"Night Harbour", 3, "en", nullptr},   {"Amber", 7, nullptr, "d.lodex"},
                {"Amber", 7, "en", nullptr},           {nullptr, 7, "", nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.series ? row.series : "(null)");
        DatabaseEntry* found = registry.FindByCatalogueName(row.series, row.issue, row.language);
        if (row.file) {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->fileName, row.file);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }

    // The file name search goes with the file name order, so the registry is sorted again before
    // it is used.
    registry.Sort(true);
    ASSERT_NE(registry.FindByFileName("  C.LODEX "), nullptr);
    EXPECT_STREQ(registry.FindByFileName("b.lodex")->fileName, "b.lodex");
    EXPECT_EQ(registry.FindByFileName("e.lodex"), nullptr);
    EXPECT_EQ(registry.FindByFileName(nullptr), nullptr);
    DatabaseRecord(registry.FindByFileName("b.lodex")).SetInvalid();
    EXPECT_EQ(registry.FindByFileName("b.lodex"), nullptr);  // only valid records are found
}

TEST_F(RegistryTest, AFileNameTellsApartComicsThatShareACatalogueName) {
    // Three files of one issue in one language (as the build's sample comics are), between
    // neighbours of other issues.
    AddComics(registry, {{"x.lodex", "Samples", "en-GB", 1},
                         {"ltr.lodex", "Samples", "en-GB", 1},
                         {"a.lodex", "Samples", "en-GB", 0},
                         {"rtl.lodex", "Samples", "en-GB", 1},
                         {"b.lodex", "Samples", "en-GB", 2},
                         {"panels.lodex", "Samples", "en-GB", 1}});
    // Sorting puts the four issue 1 records side by side, with issue 0 before and issue 2 after
    // them. The search has to look through that run without leaving it.
    registry.Sort(false);
    struct Row {
        const char* fileName;
        const char* found;  // null: any of the four
    } rows[] = {
        {"ltr.lodex", "ltr.lodex"}, {"rtl.lodex", "rtl.lodex"}, {" panels.lodex", "panels.lodex"},
        {"x.lodex", "x.lodex"},     {"b.lodex", nullptr},       {nullptr, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fileName ? row.fileName : "(none)");
        // The file name is a preference within the run, not a condition. For "b.lodex", which
        // belongs to issue 2, and for null, some record of issue 1 is still returned.
        DatabaseEntry* found = registry.FindByCatalogueName("Samples", 1, "en-GB", row.fileName);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->issue, 1u);
        if (row.found) {
            EXPECT_STREQ(found->fileName, row.found);
        }
    }
    // An invalid record of the run is never the answer and does not hide the valid ones.
    for (const char* gone : {"rtl.lodex", "x.lodex"})
        DatabaseRecord(registry.FindByCatalogueName("Samples", 1, "en-GB", gone)).SetInvalid();
    // The search may answer null or another record of the run here; the one thing checked is that
    // it does not return an invalid record.
    for (const char* file : {"rtl.lodex", "x.lodex"}) {
        SCOPED_TRACE(file);
        DatabaseEntry* found = registry.FindByCatalogueName("Samples", 1, "en-GB", file);
        if (found) {
            EXPECT_TRUE(DatabaseRecord(found).IsValid());
        }
    }
    for (const char* file : {"ltr.lodex", "panels.lodex"}) {
        SCOPED_TRACE(file);
        DatabaseEntry* found = registry.FindByCatalogueName("Samples", 1, "en-GB", file);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->fileName, file);
    }
}

TEST(DatabaseRegistrySortTest, SortsEveryOrderOfManyRecordsAndKeepsThemAll) {
    BlockStore store(400);
    DatabaseRegistry registry;
    registry.Initialise(&store);
    std::vector<Comic> comics;
    std::vector<std::string> files, series;
    // A fixed seed and a generator written out here give the same 400 records on each run and
    // platform; the unsigned arithmetic wraps at 32 bits by definition.
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 400; ++i) {
        // The index makes each file name unique, which the comparison of the name lists and the
        // searches at the end rely on.
        files.push_back("f" + std::to_string(next() % 1000) + "_" + std::to_string(i) + ".lodex");
        series.push_back(std::string(1, char('A' + next() % 4)) + (next() % 2 ? "sh" : "SH"));
    }
    // Comics are built in a second loop, when both vectors are complete. A push_back after a
    // c_str() was taken could move the strings and leave the pointer dangling.
    for (int i = 0; i < 400; ++i)
        comics.push_back(
            {files[i].c_str(), series[i].c_str(), next() % 2 ? "en" : "fr", int(next() % 50)});
    AddComics(registry, comics);
    // The three passes sort from insertion order, then from file name order, then back from
    // catalogue order, so each sort starts from a different arrangement.
    for (bool byFileName : {true, false, true}) {
        SCOPED_TRACE(byFileName);
        registry.Sort(byFileName);
        auto compare = byFileName ? &DatabaseRegistry::CompareByFileName
                                  : &DatabaseRegistry::CompareByCatalogueName;
        // Neighbours may compare equal: four series apart from case, two languages and 50 issues
        // give only 400 keys for 400 records. Hence the test is "not greater" instead of "less".
        for (unsigned i = 1; i < registry.GetNumEntries(); ++i)
            ASSERT_LE(compare(*registry.GetEntry(i - 1), *registry.GetEntry(i)), 0) << i;
        // The order check alone would accept a sort that lost one record and doubled another;
        // comparing the sorted name lists rules that out.
        std::vector<std::string> names = FileNames(registry), expected = files;
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
    // Every record is found again in its own order.
    registry.Sort(true);
    for (const std::string& file : files) ASSERT_NE(registry.FindByFileName(file.c_str()), nullptr);
}

TEST_F(RegistryTest, StampRemovesInvalidRecordsAndRestoresCatalogueOrder) {
    struct Row {
        const char* pattern;  // v = valid, i = invalid, by record index
        std::vector<std::string> survivors;
    } rows[] = {
        {"vivi", {"c.lodex", "a.lodex"}},
        {"iiii", {}},
        {"vvvv", {"d.lodex", "c.lodex", "b.lodex", "a.lodex"}},
        {"iv", {"b.lodex"}},
        {"vi", {"a.lodex"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        // The rows share the fixture's registry, so the records of the previous pattern have to go
        // first.
        registry.Clear();
        std::vector<Comic> comics;
        const char* files[] = {"a.lodex", "b.lodex", "c.lodex", "d.lodex"};
        // The series run against the file names, so records that merely kept their insertion order
        // would not be in catalogue order after Stamp.
        const char* series[] = {"Zed", "Yew", "Xen", "Ash"};
        for (size_t i = 0; i < std::strlen(row.pattern); ++i)
            comics.push_back({files[i], series[i], "en", 1});
        AddComics(registry, comics);
        const unsigned count = registry.GetNumEntries();
        for (unsigned i = 0; i < count; ++i)
            if (row.pattern[i] == 'i') DatabaseRecord(registry.GetEntry(i)).SetInvalid();
        registry.Stamp();
        std::vector<std::string> expected = row.survivors;
        // Survivors are compared as a set here, with both lists sorted; the loop below checks the
        // order in the registry itself.
        std::vector<std::string> names = FileNames(registry);
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected);
        for (unsigned i = 1; i < registry.GetNumEntries(); ++i)
            EXPECT_LE(DatabaseRegistry::CompareByCatalogueName(*registry.GetEntry(i - 1),
                                                               *registry.GetEntry(i)),
                      0);
        if (std::string(row.pattern) == "vivi") {
            // The invalid last record is zeroed; the moved one stays as a stale copy.
            auto* entries = reinterpret_cast<DatabaseEntry*>(store.GetBuffer() + 12);
            EXPECT_EQ(entries[3].fileName[0], 0);
            EXPECT_STREQ(entries[2].fileName, "c.lodex");
        }
    }
}

TEST_F(RegistryTest, RebuildKeepsUnchangedRecordsAndMarksOnlyNewOnesRecentlyAdded) {
    AddComics(registry, {{"a.lodex", "Ash", "en", 1}, {"b.lodex", "Birch", "en", 1}});
    // 0x6 covers bits 1 and 2 and passes if either is set; bit 2, 0x4, is the recently added mark
    // followed through the rest of the test.
    ASSERT_TRUE(registry.GetEntry(0)->genres & 0x6);
    // An empty position is enough to raise the flag, which later proves that the old record was
    // kept and not written anew.
    DatabaseRecord(registry.GetEntry(0)).SetLastPositionInfo(DatabaseEntry::Position{});

    registry.ResetForRebuild();
    // After the reset each old record counts as one to delete until a check or an add of this
    // rebuild sees its file.
    EXPECT_EQ(registry.CountNeedDelete(), 2u);
    // Check only: unchanged, changed size, new file.
    EXPECT_FALSE(registry.CheckAndValidate("a.lodex", 1, 2, 1001));
    // True means that the file has to be read and added. The check appends nothing, so n.lodex
    // leaves no record behind.
    EXPECT_TRUE(registry.CheckAndValidate("b.lodex", 1, 2, 9999));
    EXPECT_TRUE(registry.CheckAndValidate("n.lodex", 1, 2, 3));
    EXPECT_EQ(registry.CountNeedDelete(), 0u);  // the changed record was still marked valid

    // A second reset puts the delete marks back, so the checks above have no influence on the adds
    // that follow.
    registry.ResetForRebuild();
    AddComics(registry, {{"a.lodex", "Ash", "en", 1}});  // unchanged: kept as it was
    // The pointer stays good over the adds below because new records go behind the old ones. It is
    // not used after Stamp, which may move records.
    const DatabaseEntry* kept = registry.FindEntryDuringUpdate("a.lodex");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(DatabaseRecord(const_cast<DatabaseEntry*>(kept)).HasLastPositionInfo());
    EXPECT_TRUE(kept->genres & 0x4);  // an add that reused the record clears nothing

    AddComics(registry, {{"c.lodex", "Cedar", "en", 1}});
    EXPECT_FALSE(kept->genres & 0x4);  // the first real add takes the mark from older records
    EXPECT_EQ(registry.FindEntryDuringUpdate("c.lodex"), nullptr);  // appended behind the old part
    AddComics(registry, {{"d.lodex", "Dune", "en", 1}});
    // A plain scan finds c: FindEntryDuringUpdate looks only at the old part, and the appended
    // records are not in file name order yet.
    const DatabaseEntry* c = &*std::find_if(
        registry.GetEntry(0), registry.GetEntry(0) + registry.GetNumEntries(),
        [](const DatabaseEntry& e) { return std::strcmp(e.fileName, "c.lodex") == 0; });
    EXPECT_TRUE(c->genres & 0x4);  // later adds of the same rebuild keep each other's marks

    registry.Stamp();  // b was not seen
    // The names are compared unsorted, as Stamp leaves the catalogue order Ash, Cedar, Dune.
    EXPECT_EQ(FileNames(registry), (std::vector<std::string>{"a.lodex", "c.lodex", "d.lodex"}));
}

// A copied folder (a backup restored) gives every file a new creation time: an archive whose
// name, size and modification time are unchanged is the same archive and keeps its record, its
// reading position with it.
TEST_F(RegistryTest, AnArchiveWithOnlyANewCreationTimeKeepsItsRecord) {
    struct Row {
        const char* what;
        uint64_t creation, modification;
        uint32_t size;
        bool changed;
    };
    // The first row repeats the values the fixture stores for a.lodex; each further row changes
    // one of them, so a failure names the value responsible.
    const Row rows[] = {{"as stored", 1, 2, 1001, false},
                        {"a new creation time", 77, 2, 1001, false},
                        {"a new modification time", 1, 3, 1001, true},
                        {"a new size", 1, 2, 1002, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AddComics(registry, {{"a.lodex", "Ash", "en", 1}});
        DatabaseRecord(registry.GetEntry(0)).SetLastPositionInfo(DatabaseEntry::Position{});
        registry.ResetForRebuild();
        EXPECT_EQ(registry.CheckAndValidate("a.lodex", row.creation, row.modification, row.size),
                  row.changed);
        // The check may have marked the record as seen. Resetting again makes Add decide from the
        // times and the size alone.
        registry.ResetForRebuild();
        MetadataInfo metadata;
        librarytest::FillMetadata(metadata, {"a.lodex", "Ash", "en", 1});
        ASSERT_TRUE(registry.Add("a.lodex", row.creation, row.modification, row.size, ArchiveInfo(),
                                 metadata));
        // A reused record still has its position, a rewritten one has lost it. Either way the file
        // stays in slot 0.
        EXPECT_EQ(DatabaseRecord(registry.GetEntry(0)).HasLastPositionInfo(), !row.changed);
        registry.ClearDb();
    }
}

TEST_F(RegistryTest, ChangedFileKeepsItsSlotAndIsUnreadAgain) {
    AddComics(registry, {{"a.lodex", "Ash", "en", 1}, {"b.lodex", "Birch", "en", 1}});
    DatabaseRecord(registry.GetEntry(1)).SetLastPositionInfo(DatabaseEntry::Position{});
    registry.ResetForRebuild();
    MetadataInfo metadata;
    librarytest::FillMetadata(metadata, {"b.lodex", "Birch", "en", 2});
    // The times and the size all differ from the stored ones, so Add rewrites the record. It does
    // so in place: the count stays 2 and b is still at index 1.
    ASSERT_TRUE(registry.Add("b.lodex", 5, 6, 7, ArchiveInfo(), metadata));
    EXPECT_EQ(registry.GetNumEntries(), 2u);
    DatabaseRecord b(registry.GetEntry(1));
    EXPECT_STREQ(b.GetArchiveName(), "b.lodex");
    EXPECT_EQ(b.GetIssueNum(), 2u);
    EXPECT_FALSE(b.HasLastPositionInfo());
    EXPECT_TRUE(b.HasGenre(MetadataInfo::kGenreUnread));
}

TEST_F(RegistryTest, RefusedSaveKeepsTheChangeForTheRetry) {
    // Without the force flag, saving an unchanged registry succeeds at once and does not reach the
    // store.
    EXPECT_TRUE(registry.Save(FwHashedString("db"), false));  // clean: nothing written
    EXPECT_EQ(store.saveCalls, 0);
    AddComics(registry, {{"a.lodex", "Ash", "en", 1}});
    store.refuse = true;
    EXPECT_FALSE(registry.Save(FwHashedString("db"), false));
    // The dirty mark may be cleared only after the store has accepted the image; otherwise the
    // unforced retry below would write nothing.
    EXPECT_TRUE(registry.IsDirty());
    store.refuse = false;
    EXPECT_TRUE(registry.Save(FwHashedString("db"), false));
    EXPECT_FALSE(registry.IsDirty());
    // The whole block is saved, unused slots included: 4492 bytes although one record is in use.
    ASSERT_EQ(store.saved.size(), 12u + 8 * 560);
    uint32_t id, count;
    std::memcpy(&id, store.saved.data(), 4);
    std::memcpy(&count, store.saved.data() + 8, 4);
    EXPECT_EQ(id, FwHashedString("db").GetHash());
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(store.saved.data() + 12, "a.lodex");
    // The refused attempt counts as a call and so does the retry; the clean save at the start made
    // none.
    EXPECT_EQ(store.saveCalls, 2);
}

TEST_F(RegistryTest, ClearDbForgetsAPartialScan) {
    AddComics(registry, {{"a.lodex", "Ash", "en", 1}});
    registry.ClearDb();
    EXPECT_EQ(registry.GetNumEntries(), 0u);
    // Clearing also takes back the dirty mark left by the add, so this save succeeds without
    // writing and an earlier stored database is not replaced by an empty one.
    EXPECT_TRUE(registry.Save(FwHashedString("db"), false));
    EXPECT_EQ(store.saveCalls, 0);
}

TEST_F(RegistryTest, AddWithAFolderNeedsTheFileAndAFittingPath) {
    MetadataInfo metadata;
    EXPECT_FALSE(registry.Add("missing.lodex", ArchiveInfo(), metadata, "comics_nowhere"));
    // The folder alone has 1020 characters, and the separator and file name still have to follow;
    // a path that does not fit is refused, not cut.
    const std::string longFolder(1020, 'f');
    EXPECT_FALSE(registry.Add("a.lodex", ArchiveInfo(), metadata, longFolder.c_str()));
    // With a null folder the file is not looked up, so the add succeeds though no a.lodex was
    // made. The count of 1 shows that the two refusals left no record.
    EXPECT_TRUE(registry.Add("a.lodex", ArchiveInfo(), metadata, nullptr));
    EXPECT_EQ(registry.GetNumEntries(), 1u);
}

}  // namespace
