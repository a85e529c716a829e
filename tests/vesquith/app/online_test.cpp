// The online client on the network fixtures: the XML grammar, the country and URL, which
// download names are read, the fetch size limit, downloads and their file cache, banners into
// rows with decoded pictures, the save-data cache and its metadata, and a second run.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "App/BannerManager.h"
#include "App/BannersDataSource.h"
#include "App/NetworkImageLoader.h"
#include "App/ServerComms.h"
#include "App/ServerCommsSerialize.h"
#include "App/StoreFeedText.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureDecoder.h"
#include "Textures/TextureManager.h"
#include "app_fixture.h"
#include "save_images.h"

namespace {

using apptest::SaveFixture;
namespace fs = std::filesystem;

// The test environment points KIV_ROOT at a folder of this process and copies the fixtures there.
// Files written or removed here leave the source fixtures alone.
fs::path NetworkFolder() {
    return fs::path(std::getenv("KIV_ROOT")) / "host0" / "network";
}

std::string Countries(const std::string& body) {
    return "<countries>" + body + "</countries>";
}
// A null subdomain leaves that string out altogether, which gives a country with four of its five
// fields.
std::string Country(const char* code, const char* lang, const char* subdomain) {
    std::string text =
        std::string("<country><str name=\"name\">N</str><str name=\"langName\">L</str>") +
        "<str name=\"code\">" + code + "</str><str name=\"langCode\">" + lang + "</str>";
    if (subdomain) text += std::string("<str name=\"subdomain\">") + subdomain + "</str>";
    return text + "</country>";
}

TEST(NetworkXmlTest, CountriesNeedAllFiveFields) {
    // A country lacking a field is dropped and not kept half filled. The third row puts a nameless
    // string ahead of a whole country: substr(9) cuts off the nine characters of "<country>" so
    // that the tag can be written again with the extra string behind it.
    const struct {
        const char* name;
        std::string text;
        size_t count;
    } rows[] = {
        {"two whole", Countries(Country("gb", "en", "uk") + Country("fr", "fr", "fr")), 2},
        {"no subdomain", Countries(Country("gb", "en", nullptr)), 0},
        {"unnamed strings skipped",
         Countries("<country><str>x</str>" + Country("de", "de", "de").substr(9)), 1},
        {"another root", "<lands>" + Country("gb", "en", "uk") + "</lands>", 0},
        {"empty", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CountryList list;
        EXPECT_EQ(
            NetworkXmlParser::ParseCountries(row.text.data(), unsigned(row.text.size()), list),
            row.count > 0);
        EXPECT_EQ(list.size(), row.count);
    }
    CountryList list;
    // Codes hold two characters and longer ones are cut, "gbr" to "gb" and "english" to "en".
    const std::string text = Countries(Country("gbr", "english", "ukx"));
    ASSERT_TRUE(NetworkXmlParser::ParseCountries(text.data(), unsigned(text.size()), list));
    EXPECT_STREQ(list[0].code.text, "gb");
    EXPECT_STREQ(list[0].langCode.text, "en");
}

TEST(NetworkXmlTest, BannersNeedANameAndAPictureAndRegisterTheirPictures) {
    // Not passed to the parser, yet the pictures are registered with it, so it has to exist before
    // ParseBanners runs.
    NetworkImageLoader images;
    // Of the four banners just the first is kept. The others lack a name, lack a picture, or have
    // a name that is empty.
    const std::string text = R"(<banners timeStamp="2026-01-02T03:04:05Z">
      <banner><str name="displayName">Two</str><str name="rating">3</str><str name="location">home</str>
        <str name="imageLink" width="10" height="20">a.png</str><str name="imageLink">b.png</str></banner>
      <banner><str name="imageLink">orphan.png</str></banner>
      <banner><str name="displayName">No picture</str></banner>
      <banner><str name="displayName"></str><str name="imageLink">c.png</str></banner>
    </banners>)";
    BannerList list;
    ASSERT_TRUE(NetworkXmlParser::ParseBanners(text.data(), unsigned(text.size()), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].displayName, "Two");
    EXPECT_EQ(list[0].rating, 3u);
    EXPECT_EQ(list[0].location, 1);
    EXPECT_EQ(images.GetNumImages(list[0].imageId), 2u);
    // The orphan's picture was registered before its banner was dropped.
    EXPECT_EQ(images.GetNumImages(list[0].imageId + 1), 1u);
    DateTime stamp;
    ASSERT_TRUE(NetworkXmlParser::ParseTimeStamp(text.data(), unsigned(text.size()), stamp));
    EXPECT_EQ(stamp.m_year, 2026);
    EXPECT_EQ(stamp.m_second, 5);
    // The length is that of the text, ten characters. An element without a time stamp gives false.
    EXPECT_FALSE(NetworkXmlParser::ParseTimeStamp("<banners/>", 10, stamp));
    EXPECT_EQ(NetworkXmlParser::ParseLocation("home"), 1);
    // A location has to match as a whole word; starting with "home" is not enough and gives 0.
    EXPECT_EQ(NetworkXmlParser::ParseLocation("homestead"), 0);
}

// The Store screen's text of a feed: its items' titles one a line, the unavailable message for
// a feed that could not be read or holds no item, nothing while it is on its way.
TEST(StoreFeedTextTest, TitlesOneALineOrWhyThereAreNone) {
    // The state is what the fetch reported and the XML is what it delivered. An empty item leaves
    // no blank line, and a feed cut off in the middle of a title gives the unavailable message
    // instead of the half title "Kee". That message is expected here as its text key.
    struct Row {
        const char* name;
        int state;
        const char* xml;
        const char* text;
    } rows[] = {
        {"two items", ServerComms::kDataFetched,
         "<feed><item id=\"VX-1\">Night Market #1</item><item id=\"VX-2\">Keeper #1</item></feed>",
         "Night Market #1\nKeeper #1"},
        {"from the cache", ServerComms::kDataCached, "<feed><item>Keeper #3</item></feed>",
         "Keeper #3"},
        {"an empty item is left out", ServerComms::kDataFetched,
         "<feed><item></item><item>Keeper #3</item></feed>", "Keeper #3"},
        {"not fetched yet", ServerComms::kDataNone, "", ""},
        {"not available", ServerComms::kDataUnavailable, "", "store_feed_unavailable"},
        {"no item", ServerComms::kDataFetched, "<feed></feed>", "store_feed_unavailable"},
        {"not a feed", ServerComms::kDataFetched, "<banners/>", "store_feed_unavailable"},
        {"broken text", ServerComms::kDataFetched, "<feed><item>Kee", "store_feed_unavailable"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StoreFeedText::TextOf(row.state, row.xml, unsigned(std::strlen(row.xml))),
                  row.text);
    }
}

TEST(ServerCommsTest, TheConsolesCountryFillsTheUrlAndNoMatchEmptiesIt) {
    ServerComms comms;
    CountryList list;
    // The matching country stands second, so taking the first of the list would give "fr" and
    // fail.
    const std::string text = Countries(Country("fr", "fr", "fr") + Country("gb", "en", "uk"));
    ASSERT_TRUE(NetworkXmlParser::ParseCountries(text.data(), unsigned(text.size()), list));
    comms.UpdateCountryData(list);
    EXPECT_EQ(std::string(comms.GetUrl()).substr(0, 10), "http://uk.");
    EXPECT_STREQ(comms.GetCountryCode().text, "gb");
    // Just France is left. The URL and code from the first update must be emptied, not kept from
    // before.
    list.erase(list.begin() + 1);
    comms.UpdateCountryData(list);
    EXPECT_STREQ(comms.GetUrl(), "");
    EXPECT_TRUE(comms.GetCountryCode() == TwoCharCode::kNull);
    // A number without a name still gives a printable string, while -1 has a name of its own.
    EXPECT_STREQ(ServerComms::GetStateName(3), "<unknown>");
    EXPECT_STREQ(ServerComms::GetStateName(-1), "kStateInvalid");
    EXPECT_FALSE(comms.SaveCache());  // not idle
}

TEST(ServerCommsTest, OnlyAPlainLastNameOfADownloadIsRead) {
    // The name is what follows the last slash. It is refused as a whole, and not repaired, when it
    // is empty, starts with a dot or holds a character such as "?" or a space. In "../x.png" the
    // folder part is dropped and "x.png" remains.
    const struct {
        const char* url;
        const char* name;
    } rows[] = {
        {"http://img.store.example/banners/x.png", "x.png"},
        {"../x.png", "x.png"},
        {"x_1-2.PNG", "x_1-2.PNG"},
        {"http://img/x.png?size=2", ""},
        {"http://img/.hidden", ""},
        {"http://img/..", ""},
        {"http://img/dir/", ""},
        {"a b.png", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(ServerComms::DownloadName(row.url), row.name);
    }
}

TEST(ServerCommsTest, FilesOfTwoMebibytesAreRefused) {
    const struct {
        // The limit itself is excluded: 2097151 bytes are read and 2097152 are not. An empty file
        // still gives a buffer, so callers have to test the pointer and not the size to notice a
        // failure.
        size_t size;
        bool read;
    } rows[] = {{0x200000 - 1, true}, {0x200000, false}, {0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is fetched.
        std::ofstream(NetworkFolder() / "big.bin", std::ios::binary) << std::string(row.size, 'b');
        // Set to a value that no row expects, which shows that the size is written on failure as
        // well.
        unsigned size = 7;
        char* data = ServerComms::FetchFile("big.bin", size);
        EXPECT_EQ(data != nullptr, row.read);
        EXPECT_EQ(size, row.read ? row.size : 0u);
        // The buffer belongs to the caller and goes back through the engine's free callback.
        if (data) FwMem::CallFreeCallback(data);
    }
    fs::remove(NetworkFolder() / "big.bin");
    unsigned size = 7;
    EXPECT_EQ(ServerComms::FetchFile("missing.xml", size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(ServerCommsSerializeTest, BinaryMetadataIsReadOnlyWhenWhole) {
    ServerCommsSerialize cache(ResourcePtr(), ResourcePtr(), "", "", "", 1);
    // The metadata is an 8-byte head and, for each file, a 4-byte size and the URL with its
    // terminator, rounded up to a multiple of 4. "abc" takes 4 bytes, making 16 in all. "abcd"
    // needs 5 and takes 8, making 28. The file's own bytes are not counted.
    cache.AddBinaryData("abc", "x", 1);
    EXPECT_EQ(cache.BinaryMetadataSize(), 8u + 4u + 4u);
    cache.AddBinaryData("abcd", "x", 1);
    EXPECT_EQ(cache.BinaryMetadataSize(), 16u + 4u + 8u);

    auto withTail = kivsave::BuildBinMeta(1, {{"abc", 10}, {"abcd", 20}});
    withTail.resize(withTail.size() + 12, 0);
    // Eight letters and the terminator fill 12 bytes after rounding. Cutting the last 4 takes the
    // terminator away with the padding, and the URL then runs to the very end of the data.
    auto unterminated = kivsave::BuildBinMeta(1, {{"abcdefgh", 5}});
    unterminated.resize(unterminated.size() - 4);
    const struct {
        const char* name;
        kivsave::Bytes data;
        unsigned entries;
    } rows[] = {
        {"two entries", kivsave::BuildBinMeta(1, {{"abc", 10}, {"abcd", 20}}), 2},
        {"a zero tail", withTail, 2},
        {"more counted than held", kivsave::BuildBinMeta(1, {{"abc", 10}}, 2), 0},
        {"another version", kivsave::BuildBinMeta(2, {{"abc", 10}}), 0},
        {"a URL running off the end", unterminated, 0},
        {"too short", kivsave::Bytes{1, 0, 0}, 0},
    };
    // One cache goes through all the rows. The third follows a row that left two entries, so its 0
    // also proves that a refused block clears the old entries. Zero bytes behind the last entry
    // are accepted.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        cache.ProcessBinaryMetadata(row.data.data(), unsigned(row.data.size()));
        EXPECT_EQ(cache.GetNumBinaryFiles(), row.entries);
    }
    // Loaded again because the last row left the cache empty.
    cache.ProcessBinaryMetadata(rows[0].data.data(), unsigned(rows[0].data.size()));
    EXPECT_STREQ(cache.GetBinaryFileUrl(1), "abcd");
    EXPECT_EQ(cache.GetBinaryFileSize(0), 10u);
    // An index past the end gives null and 0, so callers can probe without checking the count.
    EXPECT_EQ(cache.GetBinaryFileUrl(2), nullptr);
    EXPECT_EQ(cache.GetBinaryFileSize(2), 0u);
}

// The engine's texture side for decoding banner pictures.
class OnlineTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        ASSERT_TRUE(decoder.Initialise());
    }
    void TearDown() override {
        // Stopped before the base class takes down the save data and the UI, the reverse of the
        // order in SetUp.
        decoder.Terminate();
        SaveFixture::TearDown();
    }
    // Gives back a client that has finished its start. Init just begins the work; the idle state
    // is reached while Pump runs the main loop's frames, so waiting without them could hang.
    std::unique_ptr<ServerComms> Start() {
        auto comms = std::make_unique<ServerComms>();
        comms->SetSduData(icon, ResourcePtr(), "Vesquith", "Store", "Banners", 1);
        EXPECT_TRUE(comms->Init());
        EXPECT_TRUE(Pump([&] { return comms->GetState() == ServerComms::kStateIdle; }));
        return comms;
    }

    // Members are destroyed in reverse, so the decoder goes first, then the manager, and the cache
    // last.
    TextureCache cache;
    TextureManager textures;
    TextureDecoder decoder;
};

// The fields are atomic because a download may complete on another thread. The call count goes up
// last, so a test that has seen the count can rely on the size and the user value being there.
struct Downloads : FileDownloadListener {
    std::atomic<int> calls{0};
    std::atomic<unsigned> lastSize{0};
    std::atomic<uintptr_t> lastUser{0};
    void OnDownloadComplete(uintptr_t user, const uint8_t*, unsigned size) override {
        lastSize = size;
        lastUser = user;
        ++calls;
    }
};

TEST_F(OnlineTest, TheSameUrlIsFetchedOnceAndBadNamesGiveNoBytes) {
    auto comms = Start();
    const char* url = "http://img.store.example/banners/banner_other.png";
    Downloads first, second, bad;
    comms->QueueDownload(url, &first, 1);
    comms->QueueDownload(url, &second, 2);
    // The last part of this address is "banners?x=banner_other.png", which is refused for its "?".
    // The listener is still called, with a size of 0, so nobody is left waiting.
    comms->QueueDownload("http://img.store.example/../banners?x=banner_other.png", &bad, 3);
    // Each of the three listeners must hear once, even the second one for an address that is
    // already queued.
    ASSERT_TRUE(Pump([&] { return first.calls + second.calls + bad.calls == 3; }));
    EXPECT_GT(first.lastSize, 0u);
    EXPECT_EQ(second.lastSize, first.lastSize);
    EXPECT_EQ(bad.lastSize, 0u);
    unsigned size = 0;
    EXPECT_NE(comms->GetFile(url, size), nullptr);
    EXPECT_EQ(size, first.lastSize);
    // Files are kept under their full address. The same file name on another host is not found,
    // and the size goes back to 0.
    EXPECT_EQ(comms->GetFile("http://elsewhere/banner_other.png", size), nullptr);
    EXPECT_EQ(size, 0u);
    // Two saves write the file twice.
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(comms->SaveCache());
        // A save runs over several frames, and the next may start once the request is gone.
        ASSERT_TRUE(Pump([&] { return !comms->IsSaveRequested(); }));
    }
    // The address has 49 characters; with its terminator that is 50, rounded up to 52. Each save
    // added one entry of 4 + 52 bytes, so the total is 8 + 112 = 120.
    EXPECT_EQ(comms->GetSerialize()->BinaryMetadataSize(), 8u + 2 * (4u + 52u));
    EXPECT_TRUE(fs::exists(Store() / "NETW" / "BIN1"));
    EXPECT_FALSE(fs::exists(Store() / "NETW" / "COUNTRY"));  // fetched texts are not cached
}

TEST_F(OnlineTest, FiveBannersFillThreeRows) {
    // The test overwrites a file that other tests in this process also read, so the old text is
    // kept and written back at the end.
    const std::string original = apptest::ReadFile((NetworkFolder() / "banners.xml").string());
    std::string text = "<banners>";
    for (int i = 0; i < 5; ++i)
        text += "<banner><str name=\"displayName\">B" + std::to_string(i) +
                "</str><str name=\"imageLink\">banner_other.png</str></banner>";
    std::ofstream(NetworkFolder() / "banners.xml") << text << "</banners>";
    NetworkImageLoader images;
    BannerManager banners;
    BannersDataSource rows;
    Banner banner;
    // No client has started yet, so there is no banner to give.
    EXPECT_FALSE(banners.GetBanner(banner, 0));
    // Three is the number of rows that hold data, not the number of banners. The source is set up
    // before the client exists and stays unfilled until Update finds banners.
    rows.Init(3);
    auto comms = Start();
    ASSERT_TRUE(Pump([&] {
        rows.Update();
        return rows.GetState() == BannersDataSource::kFilled;
    }));
    // All five banners are counted although three rows are filled. A row number below this count
    // can therefore still give null, as row 3 does.
    EXPECT_EQ(rows.GetNumRows(), 5);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto* data = static_cast<BannersDataSource::BannerData*>(rows.GetRowDataVoid(row));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->banner.displayName, "B" + std::to_string(row));
    }
    EXPECT_EQ(rows.GetRowDataVoid(3), nullptr);
    EXPECT_EQ(rows.GetRowDataVoid(-1), nullptr);
    std::ofstream(NetworkFolder() / "banners.xml") << original;
}

TEST_F(OnlineTest, TheFixturesBecomeBannerRowsWithPicturesAndTheCacheAndOptionsComeBack) {
    // A value to recognise later: it is saved at the end of the first run and must return in the
    // second.
    options().GetOption(1, "options_cam")->SetValue(8);
    {
        // The objects of the first run live in this block. They are gone before the second run
        // starts, which then has nothing but the stored files to read.
        NetworkImageLoader images;
        BannerManager banners;
        BannersDataSource rows;
        rows.Init(3);
        auto comms = Start();
        EXPECT_EQ(comms->GetBannerState(), ServerComms::kDataFetched);
        EXPECT_EQ(comms->GetFeedState(ServerComms::kFeedWhatsNew), ServerComms::kDataFetched);
        EXPECT_EQ(comms->GetCountryName(), "United Kingdom");
        ASSERT_TRUE(Pump([&] {
            rows.Update();
            return rows.GetState() == BannersDataSource::kFilled;
        }));
        // The rated banner and the one without a picture are not shown.
        ASSERT_EQ(rows.GetNumRows(), 2);
        auto* home = static_cast<BannersDataSource::BannerData*>(rows.GetRowDataVoid(0));
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->banner.displayName, "The Lighthouse Keeper");
        EXPECT_EQ(home->banner.vendrixId, "VX-1001");
        EXPECT_EQ(home->banner.location, BannerManager::kLocationHome);
        EXPECT_EQ(images.GetNumImages(home->banner.imageId), 2u);
        // Room for three rows, but two banners: the third row stays empty.
        EXPECT_EQ(rows.GetRowDataVoid(2), nullptr);
        // The home banner's first image is its second picture, decoded once downloaded.
        ASSERT_TRUE(Pump([&] {
            // Asked for again in each round, as the picture is null or not ready until its
            // download and decoding are done.
            TexturePtr picture = images.GetImage(home->banner.imageId, 0, 0, false);
            return picture && picture->IsReady();
        }));
        TexturePtr picture = images.GetImage(home->banner.imageId, 0, 0, false);
        EXPECT_EQ(picture->GetMetaData().width, 240);
        // The id 0 belongs to no banner and gives an empty pointer.
        EXPECT_FALSE(images.GetImage(0, 0, 0, false));
        unsigned size = 0;
        // The other banner's picture is waited for as well. The second run counts three cached
        // files, so all three pictures have to be in before the save.
        ASSERT_TRUE(Pump([&] {
            return comms->GetFile("http://img.store.example/banners/banner_other.png", size);
        }));
        EXPECT_TRUE(comms->GetFile("http://img.store.example/banners/banner_home_a.png", size));

        ASSERT_TRUE(comms->SaveCache());
        ASSERT_TRUE(Pump([&] { return !comms->IsSaveRequested(); }));
        ASSERT_TRUE(options().Save());
        // The options are saved by the handler over the next frames. Once it has no client the
        // data is written, and a later load finds the handler free.
        ASSERT_TRUE(Pump([&] { return !handler->HasClient(); }));
    }
    EXPECT_EQ(ReadStore("NETW", "HEADER").size(), ServerCommsSerialize::kHeaderSize);

    // The next run: the cache reads back on the online worker's side and the options load.
    ServerCommsSerialize cache(icon, ResourcePtr(), "", "", "", 1);
    std::atomic<bool> read{false};
    // Read waits for the save-data manager, whose Update runs in this thread's frames. Called
    // directly from here it would wait for work that this same thread has to do.
    std::thread reader([&] { read = cache.Read(); });
    // Just a successful read ends the wait; a failed one leaves the flag false until the five
    // seconds are over.
    ASSERT_TRUE(Pump([&] { return reader.joinable() && saveData.IsReady() && read; }, 5));
    reader.join();
    EXPECT_EQ(cache.GetNumBinaryFiles(), 3u);
    std::vector<std::string> urls;
    for (unsigned i = 0; i < cache.GetNumBinaryFiles(); ++i)
        urls.push_back(cache.GetBinaryFileUrl(i));
    // Searched for by address, since the order in which the downloads finished is not fixed.
    EXPECT_NE(
        std::find(urls.begin(), urls.end(), "http://img.store.example/banners/banner_home_b.png"),
        urls.end());
    EXPECT_EQ(cache.GetCountryDataSize(), 0u);

    // Changed away from 8, so finding 8 at the end proves that it came from the store.
    options().GetOption(1, "options_cam")->SetValue(0);
    options().Load();
    ASSERT_TRUE(Pump([&] { return options().IsDataLoaded() && !handler->HasClient(); }));
    // One more frame gives the options another update after the load, before the value is read.
    Frame();
    EXPECT_EQ(Value(1, "options_cam"), 8);
}

TEST_F(OnlineTest, AHeaderOfTwentyBytesNeverLoads) {
    const uint32_t sizes[5] = {};
    auto header = kivsave::BuildHeader(1, sizes);
    // Five zero sizes make a well-formed header, which is then cut to 20 bytes, so its length is
    // the one thing wrong with it.
    header.resize(20);
    WriteStore("NETW", "HEADER", std::string(header.begin(), header.end()));
    ServerCommsSerialize cache(icon, ResourcePtr(), "", "", "", 1);
    // Starts at -1, meaning not finished, because this read is expected to end with false. A plain
    // flag could not tell that from a read still running.
    std::atomic<int> read{-1};
    std::thread reader([&] { read = cache.Read(); });
    ASSERT_TRUE(Pump([&] { return read.load() >= 0; }, 5));
    reader.join();
    EXPECT_EQ(read.load(), 0);
}

}  // namespace
