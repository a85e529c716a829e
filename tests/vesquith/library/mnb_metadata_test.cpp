// Book containers through a media item: the metadata units into the record and its locale,
// covers from the sample descriptions, and the broken sections that fail the whole read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/LocaleManager.h"
#include "App/MediaItem.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "imggen.h"
#include "mnb_writer.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace {

using archive_manager_test::Pack;

// Unit text is stored as big-endian UTF-16, so an ASCII letter takes two bytes. The length limits
// tested below count those bytes, not letters.
kivmnb::Unit TextUnit(uint32_t type, const std::string& text) {
    return {type, 0, 0, kivmnb::Utf16Be(text)};
}

// Returns a value, so it cannot use the ASSERT macros, which need a void function: a failed
// generation is reported and the test goes on with whatever image holds.
kivmnb::Cover PngCover(const char* spec) {
    imggen::Generated image;
    std::string error;
    EXPECT_TRUE(imggen::Generate(spec, &image, &error)) << error;
    return {image.bytes, uint16_t(image.width), uint16_t(image.height)};
}

// One book's units, with several values in a single unit parted by tabs. The empty 0x0A04 unit and
// the unknown 0x7777 unit must both pass without failing the read.
std::vector<kivmnb::Unit> GoodUnits() {
    // 0x011170 is 65536 + 4464 = 70000, too big for 16 bits: a reader that kept only the low half
    // would show issue 4464.
    kivmnb::Unit issue{0x0A0B, 0, 0, {0, 0x01, 0x11, 0x70}};  // 70,000
    return {TextUnit(1, "Night Harbour"),
            TextUnit(6, "A long night \xF0\x9F\x8C\x99 at sea"),  // a surrogate pair
            TextUnit(3, "2026/06/01 ignored"),
            TextUnit(9, "Graphic Novel"),
            TextUnit(14, "Horror\tKnitting\tSea"),
            TextUnit(0x0A02, "12"),
            {0x0A04, 0, 0, {}},
            issue,
            TextUnit(0x0C01, "Harbour Press"),
            TextUnit(0x0C02, "Ann\tBea"),
            TextUnit(0x0C03, "Cy"),
            {0x7777, 0, 0, {1, 2, 3}}};  // unknown: skipped
}

class MnbMetadataTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        textures = std::make_unique<TextureManager>();
        decoder = std::make_unique<TextureDecoder>();
        // A failure here skips the test body, but TearDown still runs; resetting the locale
        // pointer that was not yet filled does nothing.
        ASSERT_TRUE(decoder->Initialise());
        locales = std::make_unique<LocaleManager>();
    }
    // The item is dropped before the managers it was loaded through, the decoder is terminated
    // before it is destroyed, and the base fixture is taken down last.
    void TearDown() override {
        item.reset();
        manager.reset();
        locales.reset();
        decoder->Terminate();
        decoder.reset();
        textures.reset();
        ArchiveFixture::TearDown();
    }
    std::string WriteBook(const std::string& name, std::vector<kivmnb::Unit> units,
                          const std::string& damage = "") {
        kivmnb::Book book;
        book.profile = "BKSF";
        book.units = std::move(units);
        // Order matters: the first picture, 60x80, becomes the sd thumb and the second, 120x160,
        // the hd thumb.
        book.covers = {PngCover("png 60x80 seed=2"), PngCover("png 120x160 seed=3")};
        book.content = Pack({{"page.bin", kivlodex::Bytes(64, 'c'), true}});
        kivmnb::Options options;
        options.damage = damage;
        kivlodex::Bytes bytes;
        std::string error;
        EXPECT_TRUE(kivmnb::Write(book, options, &bytes, &error)) << error;
        return Write(name, bytes);
    }
    // Looks a key up in the locale of the item's own record, so it shows what the book supplied.
    std::string Localised(const char* key) {
        char buffer[256] = {};
        String out(buffer, sizeof buffer);
        locales->Lookup(FwHashedString(key), out, item->GetMetadata().m_locale, kLanguageNone);
        return buffer;
    }

    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<TextureDecoder> decoder;
    std::unique_ptr<LocaleManager> locales;
    std::unique_ptr<MediaItem> item = std::make_unique<MediaItem>();
};

TEST_F(MnbMetadataTest, UnitsFillTheRecordItsLocaleAndTheCoverRange) {
    item->Initialise(WriteBook("night.mnb", GoodUnits()).c_str(), nullptr);
    ASSERT_TRUE(item->LoadMetadata());
    const MetadataInfo& record = item->GetMetadata();
    // The launch data is made from the file's name with "mnb:" in front, not read from a unit.
    EXPECT_STREQ(record.m_launchData, "mnb:night.mnb");
    // Unit texts go into the locale under fixed keys such as "series" and "summary"; the record
    // keeps just the key.
    EXPECT_STREQ(record.m_seriesTag, "series");
    EXPECT_EQ(record.m_seriesNumber, 70000);
    EXPECT_TRUE(record.m_showSeriesNumber);
    // Handing the locale over turns the type and genre keys into the fixed table's tags.
    EXPECT_STREQ(record.m_typeTag, "metadata_doctype_Graphic novels");
    // The tag above was swapped for the fixed one, but the key "doctype" still yields the book's
    // own wording, "Graphic Novel".
    EXPECT_EQ(Localised("doctype"), "Graphic Novel");
    EXPECT_STREQ(record.m_publisher, "Harbour Press");
    EXPECT_EQ(record.m_ageRating, 12u);
    EXPECT_EQ(Localised("series"), "Night Harbour");
    EXPECT_EQ(Localised("summary"), "A long night \xF0\x9F\x8C\x99 at sea");
    std::vector<std::string> genres, credits;
    for (const MetadataInfo::Genre* g = record.m_genres; g; g = g->next) genres.push_back(g->tag);
    // Joins tag, name and role, as in "credit0=Ann/Author". The name is in the node, while the
    // role is the locale text stored under the credit's tag.
    for (const MetadataInfo::IterableElement* c = record.m_credits; c; c = c->next)
        credits.push_back(std::string(c->tag) + "=" + c->data + "/" + Localised(c->tag));
    EXPECT_EQ(genres,
              (std::vector<std::string>{"metadata_genre_Horror", "metadata_genre_Unclassified",
                                        "metadata_genre_Unclassified"}));
    // Two different genres became Unclassified in the record; their own words survive in the
    // locale under numbered keys.
    EXPECT_EQ(Localised("genre1"), "Knitting");
    EXPECT_EQ(Localised("genre2"), "Sea");
    // Numbering runs on across units: Ann and Bea come from one unit as 0 and 1, Cy from the next
    // as 2, with another role.
    EXPECT_EQ(credits, (std::vector<std::string>{"credit0=Ann/Author", "credit1=Bea/Author",
                                                 "credit2=Cy/Artist"}));
    ASSERT_NE(record.m_thumbs, nullptr);
    ASSERT_NE(record.m_thumbs->next, nullptr);
    EXPECT_STREQ(record.m_thumbs->name, "cover_sd.png");
    EXPECT_EQ(record.m_thumbs->imageWidth, 60u);
    EXPECT_EQ(record.m_thumbs->tileHeight, 80u);
    EXPECT_STREQ(record.m_thumbs->next->name, "cover_hd.png");
    EXPECT_EQ(record.m_thumbs->next->quality, 1u);

    // The cover is the first thumb's byte range of the covers section.
    ASSERT_TRUE(item->LoadCover());
    EXPECT_TRUE(item->HasCover());
    // A width of 60 proves the first picture was decoded; the second would give 120.
    EXPECT_EQ(item->GetCover()->GetMetaData().width, 60);
}

TEST_F(MnbMetadataTest, BrokenSectionsFailTheWholeRead) {
    struct Row {
        const char* what;
        std::vector<kivmnb::Unit> units;
    };
    // 0xD83D opens a surrogate pair and needs a unit from 0xDC00 to 0xDFFF after it, but 0x0041,
    // the letter A, follows.
    std::vector<kivmnb::Unit> unpaired = {{1, 0, 0, {0xD8, 0x3D, 0x00, 0x41}}};
    std::vector<kivmnb::Unit> tooLong = {TextUnit(1, std::string(129, 'x'))};  // 258 bytes
    // The value is only 1; the unit fails for its five bytes, not for its size as a number.
    std::vector<kivmnb::Unit> badIssue = {{0x0A0B, 0, 0, {0, 0, 0, 0, 1}}};
    const Row rows[] = {{"a title with an unpaired surrogate", unpaired},
                        {"a title over its 256 bytes", tooLong},
                        {"an issue number over 4 bytes", badIssue}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The good genre unit comes first, so something is already in the record when the failing
        // unit is reached.
        std::vector<kivmnb::Unit> units = {TextUnit(14, "Horror")};
        units.insert(units.end(), row.units.begin(), row.units.end());
        // A fresh item for each row keeps one failure from hiding another, and as a local it is
        // gone before TearDown drops the managers.
        MediaItem book;
        book.Initialise(WriteBook("broken.mnb", units).c_str(), nullptr);
        EXPECT_FALSE(book.LoadMetadata());
        EXPECT_FALSE(book.IsPopulated());
        EXPECT_FALSE(book.LoadCover());  // the cover's place comes from the metadata
        // The genre read before the failing unit stays in the record.
        ASSERT_NE(book.GetMetadata().m_genres, nullptr);
        // Still the key "genre0", not a fixed genre tag: the read failed before the locale was
        // handed over, and that step does the swap.
        EXPECT_STREQ(book.GetMetadata().m_genres->tag, "genre0");
    }
}

}  // namespace
