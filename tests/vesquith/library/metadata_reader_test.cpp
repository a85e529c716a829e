// The "metadata.xml" reader: both document forms, the item's own locale, and a row per element
// that is kept or fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "App/LocaleManager.h"
#include "App/QOMAMetadataInfoParserV2.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"

namespace {

// A document with something to settle in many of its elements: an image of unknown quality, a
// negative age rating, a series name with blanks around it, and a genre text, "Knitting", outside
// the fixed table. Type, title, series and genres are given as keys, whose texts stand in the five
// entries of the locale table at the end.
const char kFormB[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<metadata><iteminfo>
<internal version="0.21" sdkversion="1.0"/>
<launch data="comic:night.lodex/media1.bin"/>
<thumb><image name="cover_sd.dxt3" quality="sd" tile_width="256" tile_height="256" img_width="180"/>
<image name="cover_xx.dxt3" quality="xx" tile_width="1" tile_height="1" img_width="1"/></thumb>
<item typetag="type_comic" displaytag="title_night"/>
<series tag="series_night" number="4" shownum="1"/>
<genre tag="genre_scary"/><genre tag="genre_other"/>
<agerating data="-5"/><language data="fr-FR"/>
<chapter tag="ch_one" data="comic:night.lodex/media1.bin?page=3"/>
<publish name="Harbour Press" day="1" month="6" year="2026"/>
</iteminfo>
<localisation><languages supported="en-GB" num="1" keys="5"/><table lang="en-GB">
<entry key="title_night" value="The Long Night"/><entry key="series_night" value=" Night Harbour "/>
<entry key="type_comic" value="Manga"/><entry key="genre_scary" value="Horror"/>
<entry key="genre_other" value="Knitting"/>
</table></localisation></metadata>)";

class MetadataReaderTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the locale manager is a plain pointer:
    // that lets it be created after the memory and thread set-up.
    MetadataReaderTest() {
        FwMem::Initialise(nullptr, true);
        Thread::InitialiseEnvironment();
        locales = new LocaleManager;
    }
    // Undoes the set-up backwards. The record goes first, as it may still hold list nodes and a
    // locale; the manager follows, and the memory under both goes last.
    ~MetadataReaderTest() override {
        metadata.Clear(nullptr);
        delete locales;
        FwMem::Shutdown();
    }
    // Takes the document by value because ParseDocument is given a writable pointer; the parser
    // works on this copy and the caller's text stays as it was.
    bool Read(std::string document) {
        return QOMAMetadataInfoParserV2::ParseDocument(document.data(), unsigned(document.size()),
                                                       metadata, nullptr);
    }
    std::string Display() {
        char buffer[256] = {};
        String out(buffer, sizeof buffer);
        metadata.MakeDisplayName(out);
        return buffer;
    }
    LocaleManager* locales;
    MetadataInfo metadata;
};

// Follows one document from text to record: plain values are copied, keys are resolved through the
// document's own locale, and the names and ids are then built from the result.
TEST_F(MetadataReaderTest, FormBFillsTheRecordAndItsLocale) {
    ASSERT_TRUE(Read(kFormB));
    EXPECT_TRUE(metadata.m_isValid);
    EXPECT_STREQ(metadata.m_launchData, "comic:night.lodex/media1.bin");
    ASSERT_NE(metadata.m_thumbs, nullptr);
    EXPECT_EQ(metadata.m_thumbs->next, nullptr);  // the "xx" image is dropped
    EXPECT_EQ(metadata.GetThumbImageWidth("cover_sd"), 180u);
    EXPECT_STREQ(metadata.m_seriesName, "Night Harbour");  // resolved and trimmed
    EXPECT_EQ(metadata.m_seriesNumber, 4);
    EXPECT_EQ(metadata.m_ageRating, 18u);  // negative given
    EXPECT_STREQ(metadata.m_language, "fr-FR");
    EXPECT_STREQ(metadata.m_publisher, "Harbour Press");
    EXPECT_EQ(metadata.m_publishDate.m_year, 2026);
    // The locale turned the archive's own type and genre texts into the fixed tags.
    EXPECT_EQ(MetadataInfo::GetTypeFlagByTag(metadata.m_typeTag), 3u);
    EXPECT_STREQ(static_cast<const char*>(metadata.GetElementData(MetadataInfo::kElementGenre, 0)),
                 "metadata_genre_Horror");
    // "Knitting" has no fixed tag, so the genre becomes Unclassified but keeps its place in the
    // list.
    EXPECT_STREQ(static_cast<const char*>(metadata.GetElementData(MetadataInfo::kElementGenre, 1)),
                 "metadata_genre_Unclassified");
    // The number shows because of shownum="1", and the item's title, found through its key,
    // follows the colon.
    EXPECT_EQ(Display(), "Night Harbour #4 : The Long Night");
    // Chapter index 0, kind 1: 0 << 16 | 1 = 1.
    EXPECT_EQ(metadata.GetLaunchDataId("comic:night.lodex/media1.bin?page=3"), 1u);
}

TEST_F(MetadataReaderTest, FormAHasNoLocaleSoOnlyTheEmptyCacheRemains) {
    ASSERT_TRUE(Read(R"(<doc><comicinfo><internal version="1" sdkversion="1"/>
        <series tag="series_x" number="2"/></comicinfo></doc>)"));
    EXPECT_STREQ(metadata.m_seriesName, "");
    EXPECT_EQ(metadata.GetLocale(), nullptr);
    EXPECT_EQ(Display(), " #2");  // the empty cache, then the shown issue number
}

TEST_F(MetadataReaderTest, EachElementIsKeptOrFailsTheRead) {
    const std::string head = R"(<metadata><iteminfo><internal version="0.21" sdkversion="1.0"/>)";
    const std::string tail = "</iteminfo></metadata>";
    // Eighty characters are too many for the launch data and twenty for a display or arc tag. Such
    // a text fails the read; it is not cut to fit.
    const std::string long80(80, 'k'), long20(20, 'k');
    struct Row {
        const char* name;
        std::string elements;
        bool ok;
    } rows[] = {
        {"launch without data", R"(<launch/>)", false},
        {"launch too long", "<launch data=\"" + long80 + "\"/>", false},
        {"thumb without a complete image", R"(<thumb><image name="a" quality="sd"/></thumb>)",
         false},
        {"type", R"(<type tag="t"/>)", true},
        {"item typetag, display too long", "<item typetag=\"t\" displaytag=\"" + long20 + "\"/>",
         false},
        {"item without typetag or tag", R"(<item displaytag="d"/>)", false},
        {"genre without tag", R"(<genre/>)", false},
        {"series without number", R"(<series tag="s"/>)", false},
        {"series without key", R"(<series number="1"/>)", false},
        {"arc without attributes", R"(<arc/>)", true},
        {"arc tag too long", "<arc tag=\"" + long20 + "\"/>", false},
        {"summary without tag", R"(<summary/>)", false},
        {"agerating without data", R"(<agerating/>)", true},
        {"language without data", R"(<language/>)", true},
        {"credit without data", R"(<credit tag="c"/>)", false},
        {"extra", R"(<extra tag="e" data="comic:x"/>)", true},
        {"publish without year", R"(<publish name="P" day="1" month="2"/>)", false},
        {"unknown element", R"(<mystery a="b"/>)", true},
    };
    // The same record takes row after row without being cleared in between, so a read has to set
    // m_isValid both ways: true after an earlier failure, and false after an earlier success.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Read(head + row.elements + tail), row.ok);
        EXPECT_EQ(bool(metadata.m_isValid), row.ok);
    }
    // Defaults of the elements that never fail.
    ASSERT_TRUE(Read(head + R"(<arc/><agerating/>)" + tail));
    // An arc without attributes still counts as shown, with number 0. A missing age rating gives
    // 18, the same value a negative one gives.
    EXPECT_TRUE(metadata.m_showArcNumber);
    EXPECT_EQ(metadata.m_arcNumber, 0);
    EXPECT_EQ(metadata.m_ageRating, 18u);
}

// The frame is the root, the item block and its internal element. In order the rows have no text,
// an unclosed root, an unknown root, two item blocks without the internal element, the second
// despite a valid launch, and an internal element without sdkversion.
TEST_F(MetadataReaderTest, BrokenFramesFail) {
    const char* documents[] = {
        "",
        "<metadata>",
        "<other/>",
        "<metadata><iteminfo/></metadata>",
        "<metadata><iteminfo><launch data=\"x\"/></iteminfo></metadata>",
        "<metadata><iteminfo><internal version=\"1\"/></iteminfo></metadata>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        EXPECT_FALSE(Read(document));
    }
}

}  // namespace
