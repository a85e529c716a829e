// The metadata record: element data, tag tables, names, launch-data ids, and the letter-run
// table of the browse list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "App/MetadataInfo.h"
#include "App/TagOrderTable.h"
#include "Fp/FwMem.h"

namespace {

// List nodes come from the allocation entry when no pool is given: the C heap here.
class HeapTest : public ::testing::Test {
protected:
    // Runs before a derived fixture's members are built, so the heap is up when its MetadataInfo
    // is constructed. Base destructors run last, so the shutdown comes after that record is gone.
    HeapTest() { FwMem::Initialise(nullptr, true); }
    ~HeapTest() override { FwMem::Shutdown(); }
};

// Walks a pointer to the link, not to the node, so an empty list and a longer one take the same
// path: the loop stops at the null link, which may be the head itself, and hangs the node there.
// The node's own next is not set here; the walk relies on AllocateNode handing it back null.
// Appending keeps call order, which the lookups by index depend on.
MetadataInfo::IterableElement* AddElement(MetadataInfo::IterableElement*& head, const char* tag,
                                          const char* data) {
    auto* node = static_cast<MetadataInfo::IterableElement*>(
        MetadataInfo::AllocateNode(sizeof(MetadataInfo::IterableElement), nullptr));
    std::snprintf(node->tag, sizeof node->tag, "%s", tag);
    std::snprintf(node->data, sizeof node->data, "%s", data);
    MetadataInfo::IterableElement** link = &head;
    while (*link) link = &(*link)->next;
    *link = node;
    return node;
}

// Same append for the genre list, whose nodes are filled with a tag only. Call order gives the
// index: the second genre added is index 1.
void AddGenre(MetadataInfo& metadata, const char* tag) {
    auto* node = static_cast<MetadataInfo::Genre*>(
        MetadataInfo::AllocateNode(sizeof(MetadataInfo::Genre), nullptr));
    std::snprintf(node->tag, sizeof node->tag, "%s", tag);
    MetadataInfo::Genre** link = &metadata.m_genres;
    while (*link) link = &(*link)->next;
    *link = node;
}

// String writes into the caller's storage, so the text is read back from buffer and not from out.
// The zero fill leaves an empty text if nothing is written.
std::string DisplayName(const MetadataInfo& metadata) {
    char buffer[256] = {};
    String out(buffer, sizeof buffer);
    metadata.MakeDisplayName(out);
    return buffer;
}

class MetadataTest : public HeapTest {
protected:
    void SetUp() override {
        // Set by hand, as no reader runs here; the launch-data lookups refuse a record without it.
        metadata.m_isValid = 1;
        std::strcpy(metadata.m_launchData, "comic:a.lodex/media1.bin");
        std::strcpy(metadata.m_publisher, "Harbour Press");
        std::strcpy(metadata.m_typeTag, "metadata_doctype_Manga");
        std::strcpy(metadata.m_seriesName, "Night Harbour");
        metadata.m_seriesNumber = 3;
        AddGenre(metadata, "metadata_genre_Horror");
        AddGenre(metadata, "metadata_genre_War");
        // Both chapters share the record's own launch path and differ only in the page part, so a
        // lookup that compared just the path would mix up the three.
        AddElement(metadata.m_chapters, "ch1", "comic:a.lodex/media1.bin?page=4");
        AddElement(metadata.m_chapters, "ch2", "comic:a.lodex/media1.bin?page=9");
        AddElement(metadata.m_extras, "ex1", "comic:a.lodex/extra.bin");
    }
    // Returns the list nodes while FwMem is still up. The null pool matches the null they were
    // allocated with.
    void TearDown() override { metadata.Clear(nullptr); }
    MetadataInfo metadata;
};

TEST_F(MetadataTest, ElementDataFollowsTheElementTable) {
    // Two genres were added, so index 1 is the last one that exists; 2 and -1 lie on either side
    // of the list. The last three rows ask for element numbers that yield no data even at index 0.
    struct Row {
        MetadataInfo::Element element;
        int index;
        const char* text;  // null: no data
    } rows[] = {
        {MetadataInfo::kElementPublisher, 0, "Harbour Press"},
        {MetadataInfo::kElementType, 0, "metadata_doctype_Manga"},
        {MetadataInfo::kElementGenre, 1, "metadata_genre_War"},
        {MetadataInfo::kElementGenre, 2, nullptr},
        {MetadataInfo::kElementGenre, -1, nullptr},
        {MetadataInfo::kElementAll, 0, nullptr},
        {MetadataInfo::Element(6), 0, nullptr},
        {MetadataInfo::Element(19), 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.element));
        const void* data = metadata.GetElementData(row.element, row.index);
        if (row.text)
            EXPECT_STREQ(static_cast<const char*>(data), row.text);
        else
            EXPECT_EQ(data, nullptr);
    }
    // A number comes back as a pointer to the stored int32_t, so the caller must know the
    // element's type before casting.
    EXPECT_EQ(*static_cast<const int32_t*>(
                  metadata.GetElementData(MetadataInfo::kElementSeriesNumber, 0)),
              3);
    // For chapters the whole node is returned, not its text, which lets the caller reach both tag
    // and data.
    auto* second = static_cast<const MetadataInfo::IterableElement*>(
        metadata.GetElementData(MetadataInfo::kElementChapter, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->tag, "ch2");
    EXPECT_EQ(metadata.GetElementData(MetadataInfo::kElementChapter, 2), nullptr);
}

TEST_F(MetadataTest, DisplayNamesUseTheSeriesCacheAndTheFlags) {
    EXPECT_EQ(DisplayName(metadata), "Night Harbour");
    metadata.m_showSeriesNumber = 1;
    EXPECT_EQ(DisplayName(metadata), "Night Harbour #3");
    metadata.m_showLanguage = 1;
    std::strcpy(metadata.m_language, "fr-FR");
    EXPECT_EQ(DisplayName(metadata), "Night Harbour #3 [fr-FR]");
    // A negative number drops the "#" part even though m_showSeriesNumber is still 1.
    metadata.m_seriesNumber = -1;
    metadata.m_showLanguage = 0;
    EXPECT_EQ(DisplayName(metadata), "Night Harbour");

    char buffer[64] = {};
    String out(buffer, sizeof buffer);
    // The catalogue form pads the number to eight digits with no space before it, so text order
    // agrees with number order: 00000042 sorts before 00000100.
    metadata.m_seriesNumber = 42;
    metadata.MakeCatalogueName(out);
    EXPECT_STREQ(buffer, "Night Harbour00000042");
}

// An id holds the kind in its low 16 bits (0 the record's own launch data, 1 a chapter, 2 an
// extra) and the list index above them. The second chapter is index 1, kind 1: 1 << 16 | 1 =
// 65537. The first extra is index 0, kind 2, which is plain 2.
TEST_F(MetadataTest, LaunchDataIdsRoundTripAndNeedAValidRecord) {
    struct Row {
        const char* text;
        uint32_t id;
    } rows[] = {{"comic:a.lodex/media1.bin", 0},
                {"comic:a.lodex/media1.bin?page=9", 1u << 16 | 1},
                {"comic:a.lodex/extra.bin", 2},
                {"comic:other.lodex/media1.bin", MetadataInfo::kLaunchDataNone}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(metadata.GetLaunchDataId(row.text), row.id);
        if (row.id != MetadataInfo::kLaunchDataNone) {
            EXPECT_STREQ(metadata.GetLaunchDataFromId(row.id), row.text);
        }
    }
    EXPECT_EQ(metadata.GetLaunchDataFromId(2u << 16 | 1), nullptr);  // past the chapters
    EXPECT_EQ(metadata.GetLaunchDataFromId(3), nullptr);             // no such kind
    EXPECT_EQ(metadata.GetLaunchDataId(nullptr), MetadataInfo::kLaunchDataNone);
    // Clearing the flag blocks both directions, even for the text and the id 0 that matched in the
    // loop above.
    metadata.m_isValid = 0;
    EXPECT_EQ(metadata.GetLaunchDataId("comic:a.lodex/media1.bin"), MetadataInfo::kLaunchDataNone);
    EXPECT_EQ(metadata.GetLaunchDataFromId(0), nullptr);
}

TEST(MetadataTablesTest, TagsAndFlagsMatchCaseBlindWithDefaults) {
    EXPECT_EQ(MetadataInfo::GetTypeFlagByTag("METADATA_DOCTYPE_MANGA"), 3u);
    // The literal is split because a hex escape takes in as many hex digits as follow: the "e" of
    // "es" would otherwise become part of \xA9.
    EXPECT_EQ(MetadataInfo::GetTypeFlagByTag("metadata_doctype_Bande dessin\xC3\xA9"
                                             "es"),
              4u);
    // An unknown or null type tag falls back to flag 1, an unknown genre to flag 6, so callers get
    // a usable flag and no error value.
    EXPECT_EQ(MetadataInfo::GetTypeFlagByTag("no type"), 1u);
    EXPECT_EQ(MetadataInfo::GetTypeFlagByTag(nullptr), 1u);
    EXPECT_EQ(MetadataInfo::GetGenreFlagByTag("metadata_genre_horror"), 24u);
    EXPECT_EQ(MetadataInfo::GetGenreFlagByTag("no genre"), 6u);
    EXPECT_STREQ(MetadataInfo::GetGenreTagByFlag(53), "metadata_genre_Other (Miscellaneous)");
    // A flag past the table gives an empty string, not null.
    EXPECT_STREQ(MetadataInfo::GetGenreTagByFlag(54), "");
    EXPECT_STREQ(MetadataInfo::GetTypeTagByFlag(7), "metadata_doctype_Graphic novels");
    // Going from flag to tag and back over the whole table also proves that no two genre tags are
    // equal when case is ignored; one of such a pair would return the other's flag.
    for (uint32_t flag = 0; flag < MetadataInfo::kGenreCount; ++flag)
        ASSERT_EQ(MetadataInfo::GetGenreFlagByTag(MetadataInfo::GetGenreTagByFlag(flag)), flag);
}

using MetadataThumbTest = HeapTest;

// Names are compared over the shorter length only, so "cover_sd" finds "cover_sd.dxt3" without its
// extension. "cover_hd" differs at the seventh character and gives 0.
TEST_F(MetadataThumbTest, ThumbWidthMatchesOverTheShorterName) {
    MetadataInfo metadata;
    auto* thumb = static_cast<MetadataInfo::Thumb*>(
        MetadataInfo::AllocateNode(sizeof(MetadataInfo::Thumb), nullptr));
    std::strcpy(thumb->name, "cover_sd.dxt3");
    thumb->imageWidth = 180;
    metadata.m_thumbs = thumb;
    EXPECT_EQ(metadata.GetThumbImageWidth("cover_sd"), 180u);
    EXPECT_EQ(metadata.GetThumbImageWidth("cover_hd"), 0u);
    // The height does not come from a matching thumb: a name that is not in the list still gets
    // 256.
    EXPECT_EQ(metadata.GetThumbImageHeight("anything"), 256u);
    EXPECT_TRUE(metadata.HasCredits());
    // This fixture has no TearDown of its own for the record, so the node is returned here; Clear
    // must also null the head.
    metadata.Clear(nullptr);
    EXPECT_EQ(metadata.m_thumbs, nullptr);
}

// Neighbouring tags with the same first letter, case ignored, form one run. "apple" and "Avocado"
// share a run, so three tags give a count of 2, while the last index stays a list position, 2.
TEST(TagOrderTableTest, RunsOfFirstLettersAndTheirLookups) {
    TagOrderTable table;
    EXPECT_TRUE(table.AddTag(0, "apple"));
    EXPECT_TRUE(table.AddTag(1, "Avocado"));
    EXPECT_TRUE(table.AddTag(2, "banana"));
    ASSERT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.GetLastIndex(), 2u);
    // The result is the list position where the run starts, not the number of the run.
    EXPECT_EQ(table.GetTagIndex(TagOrderTable::ExtractTag("B")), 2);
    EXPECT_EQ(table.GetTagIndex(TagOrderTable::ExtractTag("z")), -1);
    // A two-byte UTF-8 letter is packed with its first byte lowest: 0xC3 | 0xA9 << 8 = 0xA9C3.
    // 0xFF cannot start a UTF-8 character and gives 0.
    EXPECT_EQ(TagOrderTable::ExtractTag("\xC3\xA9t\xC3\xA9"), 0xA9C3u);
    EXPECT_EQ(TagOrderTable::ExtractTag("\xFF"), 0u);

    // Leaves gaps on purpose: run "a" covers 0 to 4, "f" 5 to 8, and "k" 9 to 12, as "kite" joins
    // it. Index 7 therefore belongs to the run at 5, and 13 lies past the last index.
    TagOrderTable positions;
    positions.AddTag(0, "a");
    positions.AddTag(5, "f");
    positions.AddTag(9, "k");
    positions.AddTag(12, "kite");
    struct Row {
        unsigned index;
        int run;
    } rows[] = {{7, 5}, {13, -1}, {0, 0}, {12, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(positions.GetTagIndexForIndex(row.index), row.run);
    }
    // No run follows the one at 9, so the last index, 12, is returned.
    EXPECT_EQ(positions.GetNextTagIndexForIndex(9), 12u);
    EXPECT_EQ(positions.GetPrevTagIndexForIndex(5), 0u);
    // No tag starts with "g", so the search lands on the neighbours: "k" at 9 after it, "f" at 5
    // before it.
    EXPECT_EQ(positions.GetNextTagIndex(TagOrderTable::ExtractTag("G")), 9u);
    EXPECT_EQ(positions.GetPrevTagIndex(TagOrderTable::ExtractTag("g")), 5u);

    TagOrderTable full;
    for (unsigned i = 0; i < 40; ++i) {
        // Gives a to z, then 0 to 9, then 0 to 3 again, so that a name's letter differs from the
        // one just before it. The 41st tag is refused and leaves the last index at 39.
        const char name[2] = {char(i < 26 ? 'a' + i : '0' + (i - 26) % 10), 0};
        ASSERT_TRUE(full.AddTag(i, name)) << i;
    }
    EXPECT_FALSE(full.AddTag(40, "~"));
    EXPECT_EQ(full.GetLastIndex(), 39u);
}

}  // namespace
