// The comic reader over packed sample comics and a recording comic view: the factory, the
// wrappers' guards, launch data and binaries, scripted pad frames, and reading positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "Comic/QOMAReader.h"
#include "Comic/ReaderFactory.h"
#include "Comic/ReaderHelper.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "comic_writer.h"
#include "common/comic_media_item.h"
#include "recording_comic.h"
#include "sample_comics.h"
#include "scripted_input.h"
#include "vesquith/archive_manager/archive_fixture.h"
#include "vesquith/input/fake_panel.h"

namespace {

using comic_test::RecordingComic;
using Calls = std::vector<std::string>;

// Stands in for the reader's host. It answers with the control scheme a test has chosen and logs
// the calls it gets, so a test can compare them in order.
struct RecordingHelper : ReaderHelper {
    unsigned GetControlScheme() const override { return scheme; }
    bool InitialiseSound(int) override {
        log.push_back("InitialiseSound");
        return true;
    }
    void OnReachedStart() override { log.push_back("OnReachedStart"); }
    void OnReachedEnd() override { log.push_back("OnReachedEnd"); }
    unsigned scheme = 0;
    Calls log;
};

// Builds the recording view in memory from the reader's pool and returns null when the pool has
// none left. As the object is placed in pool memory, a plain delete must not be used on it.
Comic* MakeRecordingComic(ReaderHelper*, Memory::MemoryPool* pool) {
    void* memory = pool->MemoryAllocate(sizeof(RecordingComic));
    return memory ? new (memory) RecordingComic : nullptr;
}

kivlodex::Bytes Binary(const std::string& sample, bool v0_20) {
    return kivcomic::WriteComic(kivcomic::SampleComic(sample), v0_20);
}

class QOMAReaderTest : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because the line that picks the pool looks at its manager.
        ArchiveFixture::SetUp();
        // The maker is set for the whole process, so TearDown sets it back to null and later tests
        // do not get the recording view.
        Comic::SetMaker(MakeRecordingComic);
        pool = manager ? MemManager::ms_pSingleton->GetMediaCachePool() : nullptr;
    }
    void TearDown() override {
        // The reader goes before the base fixture because it uses that fixture's manager and pool.
        // Delete nulls the pointer it is given, so a test that has already deleted its reader
        // passes null here.
        ReaderFactory::Delete(reader);
        Comic::SetMaker(nullptr);
        ArchiveFixture::TearDown();
    }
    // Packs the files into an archive of the folder and makes the comic reader for it.
    void MakeReader(const std::string& archive, const std::vector<kivlodex::File>& files) {
        std::string path = Write(archive, archive_manager_test::Pack(files));
        PointAtComic(item, path.c_str());
        ArchiveResult::ErrorConstants error;
        // Only makes the reader; each test calls Initialise itself, with its own launch data and
        // start position.
        reader = ReaderFactory::Create(item, pool, &helper, error);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(error, ArchiveResult::kAllOk);
    }
    // The cast holds only for the comic reader. View depends further on the maker set in SetUp and
    // on an Initialise that got as far as making the comic.
    QOMAReader* Qoma() const { return static_cast<QOMAReader*>(reader); }
    RecordingComic* View() const { return static_cast<RecordingComic*>(Qoma()->GetComic()); }

    Memory::MemoryPool* pool = nullptr;
    MediaItem item;
    // Handed to the reader by address, so it has to outlive it; as a member it lasts until after
    // TearDown.
    RecordingHelper helper;
    Reader* reader = nullptr;
};

TEST_F(QOMAReaderTest, TheFactoryMakesReadersByFormat) {
    struct Row {
        int32_t format;
        bool withPool;
        bool withHelper;
        ArchiveResult::ErrorConstants error;
        bool positions;  // the comic reader's features
    };
    // Format 0 gives a reader without positions and format 1 the comic reader. Formats 2 and 3 get
    // no reader and report kOutOfMemory, while a missing pool or helper is reported as
    // kInvalidParameter.
    const Row rows[] = {
        {0, true, true, ArchiveResult::kAllOk, false},
        {1, true, true, ArchiveResult::kAllOk, true},
        {2, true, true, ArchiveResult::kOutOfMemory, false},
        {3, true, true, ArchiveResult::kOutOfMemory, false},
        {1, false, true, ArchiveResult::kInvalidParameter, false},
        {1, true, false, ArchiveResult::kInvalidParameter, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.format << " " << row.withPool << row.withHelper);
        ArchiveInfo info;
        info.m_format = row.format;
        item.SetArchiveInfo(info);
        // Starts as a value no row expects, so each row proves that Create wrote the error.
        ArchiveResult::ErrorConstants error = ArchiveResult::kUnknown;
        Reader* made = ReaderFactory::Create(item, row.withPool ? pool : nullptr,
                                             row.withHelper ? &helper : nullptr, error);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(made != nullptr, row.error == ArchiveResult::kAllOk);
        if (!made) continue;
        EXPECT_EQ(made->IsFeatureSupported(Reader::kPositions), row.positions);
        // Delete takes the pointer by reference and nulls it. This reader is local to the loop, so
        // TearDown would not free it.
        ReaderFactory::Delete(made);
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(QOMAReaderTest, AnUninitialisedReaderAnswersThroughItsGuards) {
    // The reader is made but not initialised, so each call below has to be answered without a
    // comic.
    MakeReader("guards.lodex", {{"media1.bin", Binary("ltr", false), false}});
    ASSERT_FALSE(reader->IsInitialised());
    comic_test::ScriptedInput pad;
    EXPECT_EQ(reader->Update(&pad), ArchiveResult::kNotAccessible);
    EXPECT_EQ(reader->Render(true), ArchiveResult::kNotAccessible);
    EXPECT_EQ(reader->GetMaxPositionIndex(), 0u);
    EXPECT_EQ(reader->GetNumPages(), 0u);
    EXPECT_EQ(reader->CountCurrentCoverIndex(), -1);
    EXPECT_FLOAT_EQ(reader->GetZoom(), 1.0f);
    EXPECT_FALSE(reader->GotoPositionIndex(0));
    EXPECT_FALSE(reader->IsOpened());
    // Starting values chosen to show what the guard writes: first keeps its 7.
    bool isCover = true;
    unsigned first = 7, count = 7;
    reader->GetCurrentPositionPageInfo(isCover, first, count);
    EXPECT_TRUE(isCover);
    EXPECT_EQ(first, 7u);
    // Pausing has no effect before the reader is initialised, and an action id that was not handed
    // out converts to no action bits.
    reader->Pause();
    EXPECT_FALSE(reader->IsPaused());
    EXPECT_EQ(reader->ConvertAction(12345), 0u);
}

TEST_F(QOMAReaderTest, SamplesOpenFromTheirLaunchData) {
    kivcomic::ComicDesc damaged = kivcomic::SampleComic("panels");
    struct Row {
        const char* name;
        std::vector<kivlodex::File> files;
        const char* launch;
        int result;
        unsigned spreads;
        unsigned navigation;
    };
    // Empty or null launch data opens media1.bin. A name after the slash picks another binary, and
    // a name that is an archive is opened as an inner one, whose binary is then read. Damaged,
    // missing and unparseable input all end in kInvalid.
    const Row rows[] = {
        {"ltr, default binary",
         {{"media1.bin", Binary("ltr", false), false}},
         "",
         ArchiveResult::kAllOk,
         8,
         0},
        {"ltr, null launch data",
         {{"media1.bin", Binary("ltr", false), false}},
         nullptr,
         ArchiveResult::kAllOk,
         8,
         0},
        {"ltr, named binary",
         {{"media1.bin", Binary("ltr", false), false}},
         "comic:ltr.lodex/media1.bin",
         ArchiveResult::kAllOk,
         8,
         0},
        {"rtl, 0.20 inside an inner archive",
         {{"media.lodex", archive_manager_test::Pack({{"Comic.bin", Binary("rtl", true), false}}),
           true}},
         "comic:rtl.lodex/media.lodex",
         ArchiveResult::kAllOk,
         6,
         1},
        {"panels, other name",
         {{"panels.bin", Binary("panels", false), false}},
         "manga:x/panels.bin?page=2",
         ArchiveResult::kAllOk,
         4,
         0},
        {"damaged binary",
         {{"media1.bin", kivcomic::DamagedComic(damaged, false, "cut"), false}},
         "",
         ArchiveResult::kInvalid,
         0,
         0},
        {"missing binary",
         {{"other.bin", Binary("ltr", false), false}},
         "",
         ArchiveResult::kInvalid,
         0,
         0},
        {"unparseable launch data",
         {{"media1.bin", Binary("ltr", false), false}},
         "comic:noslash",
         ArchiveResult::kInvalid,
         0,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MakeReader("sample.lodex", row.files);
        EXPECT_EQ(reader->Initialise(row.launch, true, nullptr), row.result);
        EXPECT_EQ(reader->IsInitialised(), row.result == ArchiveResult::kAllOk);
        EXPECT_EQ(reader->GetMaxPositionIndex(), row.spreads);
        EXPECT_EQ(reader->GetNavigationMode(), row.navigation);
        EXPECT_EQ(reader->IsOpened(), row.result == ArchiveResult::kAllOk);
        // The launch data is kept even when opening fails, and a null one reads back as an empty
        // text.
        EXPECT_STREQ(reader->GetLaunchData(), row.launch ? row.launch : "");
        // Checked for failed rows too: the gestures have their ids whether or not the comic
        // opened.
        EXPECT_NE(reader->GetGestureId(6), -1);
        // The id goes back to a bit whose place is the gesture's number: 1 << 6 is 0x40 and 1 << 9
        // is 0x200.
        EXPECT_EQ(reader->ConvertAction(unsigned(reader->GetGestureId(6))), 0x40u);
        EXPECT_EQ(reader->ConvertAction(unsigned(reader->GetGestureId(9))), 0x200u);
        if (row.result == ArchiveResult::kAllOk) {
            // Making the view is followed first by its Initialise, which carries the id of the
            // opened archive, so the expected text is built from the reader's own answer.
            EXPECT_EQ(View()->log.front(),
                      "Initialise " + std::to_string(reader->GetArchiveId()) + " 0 0 0");
            EXPECT_EQ(helper.log, Calls{"InitialiseSound"});
        }
        ReaderFactory::Delete(reader);
        // The helper is shared by all rows, so without this the next row would find two
        // InitialiseSound entries.
        helper.log.clear();
    }
}

TEST_F(QOMAReaderTest, TheBuildsSampleComicsOpenAndTurn) {
    struct Row {
        const char* path;  // under host0:
        const char* launch;
        int result;
        unsigned spreads;
        Calls calls;  // of one frame with up pulsed
    };
    const Row rows[] = {
        {"comics/ltr.lodex", "", ArchiveResult::kAllOk, 8, {"TransitionToFullScreen 1 0.125"}},
        {"comics/rtl.lodex",
         "comic:rtl.lodex/media.lodex",
         ArchiveResult::kAllOk,
         6,
         {"TransitionToFullScreen 1 0.125"}},
        {"comics/panels.lodex",
         "comic:panels.lodex/media1.bin",
         ArchiveResult::kAllOk,
         4,
         {"TransitionToFullScreen 1 0.125"}},
        {"comics/panels.mnb", "", ArchiveResult::kAllOk, 4, {"TransitionToFullScreen 1 0.125"}},
        {"comics/damaged.lodex", "", ArchiveResult::kInvalid, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        PointAtComic(item, row.path);
        ArchiveResult::ErrorConstants error;
        reader = ReaderFactory::Create(item, pool, &helper, error);
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->Initialise(row.launch, true, nullptr), row.result);
        EXPECT_EQ(reader->GetMaxPositionIndex(), row.spreads);
        if (row.result == ArchiveResult::kAllOk) {
            // Drops the calls made while opening, so that the log holds only what the one frame
            // below causes.
            View()->log.clear();
            comic_test::ScriptedInput pad;
            // Button 2 is up, which asks for the next spread as a full-screen transition.
            pad.pulsed.insert(2);
            EXPECT_EQ(reader->Update(&pad), 1) << "a comic's update answers 1";
            EXPECT_EQ(View()->log, row.calls);
        }
        ReaderFactory::Delete(reader);
    }
}

TEST_F(QOMAReaderTest, TheBuildsComicsCarryEveryTileAndTheirCover) {
    struct Row {
        const char* path;
        const char* sample;
        // Concerns only tile 0, 0 of the first spread's mip 0; the other tiles are expected whole
        // in each archive.
        const char* firstTile;  // "whole", "missing" or "cut"
    };
    const Row rows[] = {{"comics/ltr.lodex", "ltr", "whole"},
                        {"comics/rtl.lodex", "rtl", "whole"},
                        {"comics/missing-tile.lodex", "ltr", "missing"},
                        {"comics/cut-tile.lodex", "ltr", "cut"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Two ids are in play: registered is the outer archive, which holds cover and metadata,
        // and archive is the opened content, from which the tiles come.
        int registered = manager->Register(0, row.path, nullptr, true);
        ASSERT_GT(registered, 0);
        int archive = manager->OpenContent(registered, nullptr);
        ASSERT_GT(archive, 0);
        kivcomic::ComicDesc comic = kivcomic::SampleComic(row.sample);
        // The expected size comes from the sample's own tile dimensions, so a change to the sample
        // carries over to the check.
        unsigned tileBytes = kivcomic::Sdx1TileSize(comic.tileWidth, comic.tileHeight);
        unsigned size = 0;
        void* cover = manager->LoadFile(registered, "cover_sd.dxt3", &size, nullptr);
        EXPECT_NE(cover, nullptr);
        // LoadFile gives the caller a buffer to release, and each one in this test is handed back
        // through the free callback.
        FwMem::CallFreeCallback(cover);
        // The metadata opens with the "internal" element of form B.
        auto* metadata =
            static_cast<char*>(manager->LoadFile(registered, "metadata.xml", &size, nullptr));
        ASSERT_NE(metadata, nullptr);
        // FindChildElement only selects a child and IntoElement steps down to it, so the two
        // alternate on the way from metadata through iteminfo to internal.
        FpXmlParser xml;
        ASSERT_TRUE(xml.SetXmlData(metadata, size, false));
        ASSERT_TRUE(xml.FindElement("metadata"));
        ASSERT_TRUE(xml.FindChildElement("iteminfo"));
        ASSERT_TRUE(xml.IntoElement());
        ASSERT_TRUE(xml.FindChildElement("internal"));
        ASSERT_TRUE(xml.IntoElement());
        ASSERT_TRUE(xml.FindAttribute("version"));
        // The default of 0 differs from the expected version, so an unreadable value fails the
        // check.
        EXPECT_FLOAT_EQ(xml.GetAttributeValueFloat(0.0f), 0.21f);
        // Released only after the last attribute has been read, since the parser was given this
        // buffer to work on.
        FwMem::CallFreeCallback(metadata);
        for (size_t s = 0; s < comic.spreads.size(); ++s)
            for (size_t m = 0; m < comic.spreads[s].mips.size(); ++m) {
                const kivcomic::MipDesc& mip = comic.spreads[s].mips[m];
                for (uint32_t y = 0; y < mip.tilesY; ++y)
                    for (uint32_t x = 0; x < mip.tilesX; ++x) {
                        char name[96];
                        // The name holds spread, mip, column and row, so spread 0, mip 1, column
                        // 2, row 3 is S0M1X2Y3.sdx1.
                        std::snprintf(name, sizeof name, "S%zuM%zuX%uY%u.sdx1", s, m, x, y);
                        // Tiles are read from the content the reader mounts, the inner
                        // archive of a comic that has one; cover and metadata beside it.
                        auto* tile =
                            static_cast<uint8_t*>(manager->LoadFile(archive, name, &size, nullptr));
                        bool first = s == 0 && m == 0 && x == 0 && y == 0;
                        std::string expect = first ? row.firstTile : "whole";
                        if (expect == "missing") {
                            EXPECT_EQ(tile, nullptr) << name;
                            // A missing tile gives null, so there is nothing to inspect or free.
                            continue;
                        }
                        ASSERT_NE(tile, nullptr) << name;
                        // The cut tile has half its bytes but still begins with a whole header, so
                        // the checks of the mark and the width below apply to it as well.
                        EXPECT_EQ(size, expect == "cut" ? tileBytes / 2 : tileBytes) << name;
                        EXPECT_EQ(std::memcmp(tile, "SDX1", 4), 0) << name;
                        uint32_t width;
                        // The width sits after the four bytes of the mark. It is copied out
                        // because the buffer is addressed as bytes, not as an array of integers.
                        std::memcpy(&width, tile + 4, 4);
                        EXPECT_EQ(width, comic.tileWidth) << name;
                        FwMem::CallFreeCallback(tile);
                    }
            }
        // Undone in reverse: the opened content is closed before the registration it came from is
        // removed.
        manager->CloseContent(archive);
        manager->Unregister(registered);
    }
}

TEST_F(QOMAReaderTest, AMissingArchiveIsNotOpened) {
    PointAtComic(item, "comics/nowhere.lodex");
    ArchiveResult::ErrorConstants error;
    reader = ReaderFactory::Create(item, pool, &helper, error);
    ASSERT_NE(reader, nullptr);
    // Create does not look for the archive, so the failure first shows here, as a negative result.
    EXPECT_LT(reader->Initialise("", true, nullptr), 0);
    EXPECT_FALSE(reader->IsInitialised());
    EXPECT_FALSE(reader->IsOpened());
}

TEST_F(QOMAReaderTest, ScriptedFramesGiveControllerCalls) {
    struct Frame {
        std::vector<int32_t> pulsed;
        std::vector<int32_t> held;
    };
    struct Row {
        const char* name;
        const char* sample;
        unsigned scheme;
        std::vector<Frame> frames;
        Calls calls;
    };
    // The pad's button numbers as the scripted input takes them.
    const int32_t up = 2, right = 3, down = 4, rightShoulder = 7;
    // A panel step logs ChangeAnim with 1 for forward and 0 for back. Right therefore gives 1 on a
    // left-to-right comic and 0 on a right-to-left one, and under scheme 1 the same button turns
    // the page.
    const Row rows[] = {
        {"press up", "ltr", 0, {{{up}, {}}}, {"TransitionToFullScreen 1 0.125"}},
        {"press down on the first spread", "ltr", 0, {{{down}, {}}}, {}},
        {"press right: next panel", "ltr", 0, {{{right}, {}}}, {"ChangeAnim 1"}},
        {"press right on a right-to-left comic", "rtl", 0, {{{right}, {}}}, {"ChangeAnim 0"}},
        {"scheme 1: right is next page",
         "ltr",
         1,
         {{{right}, {}}},
         {"TransitionToFullScreen 1 0.125"}},
        {"hold zoom in over two frames",
         "ltr",
         0,
         {{{}, {rightShoulder}}, {{}, {rightShoulder}}},
         {"ZoomIn", "ZoomIn"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bool rtl = std::string(row.sample) == "rtl";
        MakeReader("frames.lodex", {{"media1.bin", Binary(row.sample, false), false}});
        helper.scheme = row.scheme;
        ASSERT_EQ(reader->Initialise("", true, nullptr), ArchiveResult::kAllOk);
        EXPECT_EQ(reader->GetNavigationMode(), rtl ? 1u : 0u);
        View()->log.clear();
        helper.log.clear();
        comic_test::ScriptedInput pad;
        for (const Frame& frame : row.frames) {
            // Pulses and holds belong to one frame only, so the pad is emptied before the next
            // frame is filled in.
            pad.Clear();
            pad.pulsed.insert(frame.pulsed.begin(), frame.pulsed.end());
            pad.held.insert(frame.held.begin(), frame.held.end());
            reader->Update(&pad);
        }
        EXPECT_EQ(View()->log, row.calls);
        // The one row without view calls is the step back from the first spread, which reports the
        // start to the helper. A new row with no calls would be held to the same report.
        bool startReported = row.calls.empty();
        EXPECT_EQ(helper.log, startReported ? Calls{"OnReachedStart"} : Calls{});
        ReaderFactory::Delete(reader);
    }
}

TEST_F(QOMAReaderTest, ScriptedTouchesGiveControllerCalls) {
    // Frames of both panels in touch units (y from the bottom), with an optional pad pulse.
    struct Frame {
        // Port 0 is the front panel and port 1 the rear one.
        int port;
        // Fingers on the panel in this frame, as id, x and y. An empty list lifts them, which is
        // what completes a tap. No more than two are passed on.
        std::vector<FakeReport> reports;
        int32_t pulsed = -1;
    };
    struct Row {
        const char* name;
        const char* sample;
        std::vector<Frame> frames;
        Calls calls;  // exact, or the start of every call when prefixOnly
        bool prefixOnly = false;
    };
    const int32_t up = 2, right = 3;
    // On the 480-wide panel 400 lies in the right third and 60 in the left. The drag's first two
    // frames stand still and log nothing. Then the finger goes 6 right and 5 down, and both are
    // divided by 480: -6 / 480 = -0.0125 and -5 / 480 = -0.0104167.
    const Row rows[] = {
        {"rear tap on the right third", "ltr", {{1, {{1, 400, 136}}}, {1, {}}}, {"ChangeAnim 1"}},
        {"rear tap on the left third", "ltr", {{1, {{1, 60, 136}}}, {1, {}}}, {"ChangeAnim 0"}},
        {"rear tap on a right-to-left comic is not swapped",
         "rtl",
         {{1, {{1, 400, 136}}}, {1, {}}},
         {"ChangeAnim 1"}},
        {"pad next panel on a right-to-left comic is swapped",
         "rtl",
         {{0, {}, right}},
         {"ChangeAnim 0"}},
        {"rear tap with the pad in the same frame",
         "ltr",
         {{1, {{1, 400, 136}}}, {1, {}, up}},
         {"TransitionToFullScreen 1 0.125", "ChangeAnim 1"}},
        {"front drag pans in screen-height units",
         "ltr",
         {{0, {{3, 240, 136}}}, {0, {{3, 240, 136}}}, {0, {{3, 246, 131}}}},
         {"SetMoveX -0.0125 2", "SetMoveY -0.0104167 2"}},
        {"a pinch frame ignores the pad",
         "ltr",
         {{0, {{1, 200, 100}, {2, 280, 100}}, up}, {0, {{1, 190, 100}, {2, 290, 100}}, up}},
         {"SetMove", "SetMove", "SetZoom", "SetMove", "SetMove", "SetZoom"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Panel and touch are set up before the reader and declared outside the frame loop, so
        // they outlive it: the reader is deleted at the end of each row, before they go.
        FakePanel panel;
        Touch touch;
        ASSERT_TRUE(touch.Initialise());
        MakeReader("touch.lodex", {{"media1.bin", Binary(row.sample, false), false}});
        ASSERT_EQ(reader->Initialise("", true, nullptr), ArchiveResult::kAllOk);
        View()->log.clear();
        comic_test::ScriptedInput pad;
        for (const Frame& frame : row.frames) {
            std::vector<FakeReport> reports = frame.reports;
            for (FakeReport& r : reports) {
                // The panel reports four steps per touch unit and counts y from the top, so a
                // touch at 60, 136 is queued as 240, 544.
                r.x *= 4;
                r.y = (272 - r.y) * 4;
            }
            // Queue is given a braced list, whose length is fixed in the source, so each number of
            // fingers needs its own call.
            if (reports.empty())
                panel.Queue(frame.port, {});
            else if (reports.size() == 1)
                panel.Queue(frame.port, {reports[0]});
            else
                panel.Queue(frame.port, {reports[0], reports[1]});
            // Runs before the reader's update, so that the reader sees the contacts of this frame
            // together with this frame's pad.
            ASSERT_TRUE(touch.Update());
            pad.Clear();
            if (frame.pulsed >= 0) pad.pulsed.insert(frame.pulsed);
            reader->Update(&pad);
        }
        Calls calls = View()->log;
        if (row.prefixOnly) {
            // Must stop the test on a mismatch, as the loop below indexes both lists by the same
            // i.
            ASSERT_EQ(calls.size(), row.calls.size()) << ::testing::PrintToString(calls);
            // A search from the end limited to position 0 finds the text only at the start, so
            // this checks how each call begins and leaves its numbers open.
            for (size_t i = 0; i < calls.size(); ++i)
                EXPECT_EQ(calls[i].rfind(row.calls[i], 0), 0u) << calls[i];
        } else {
            EXPECT_EQ(calls, row.calls);
        }
        ReaderFactory::Delete(reader);
    }
}

TEST_F(QOMAReaderTest, PositionsRoundTripAndStoredOnesAreRepaired) {
    MakeReader("positions.lodex", {{"media1.bin", Binary("panels", false), false}});
    ASSERT_EQ(reader->Initialise("", true, nullptr), ArchiveResult::kAllOk);
    RecordingComic* view = View();
    // Puts the view in a state whose saved values differ from the defaults: third spread, free
    // navigation, an off-centre frame and the third animation at its end.
    view->SetSpread(2, true, false, false);
    view->mode = Comic::kFreeNavigation;
    view->frame.SetFromPosAndHeight(0.3f, 0.6f, 0.5f);
    view->animation.state = {2, true, 0};
    MediaPosition saved;
    // Cleared first because the two positions are compared byte by byte below, so bytes that
    // saving does not write must be equal too.
    saved.ClearData();
    ASSERT_TRUE(reader->GetCurrentPosition(saved));
    EXPECT_EQ(saved.kind, uint32_t(MediaPosition::kFreeNavigation));
    EXPECT_EQ(saved.spreadIndex, 2u);
    EXPECT_EQ(saved.firstPage, 3u);
    EXPECT_EQ(saved.pageCount, 1u);
    EXPECT_EQ(saved.animIndex, 2);
    EXPECT_EQ(saved.animAtEnd, 1);

    // Moves the view elsewhere in every respect that was saved, so that equal bytes afterwards can
    // only come from the restore.
    view->SetSpread(0, true, false, false);
    view->mode = Comic::kPanelAnimation;
    view->animation.state = {};
    view->frame.SetFromPosAndHeight(0.1f, 0.1f, 1.0f);
    ASSERT_TRUE(reader->SetCurrentPosition(saved));
    MediaPosition restored;
    restored.ClearData();
    ASSERT_TRUE(reader->GetCurrentPosition(restored));
    EXPECT_EQ(std::memcmp(&restored, &saved, sizeof saved), 0);
    // The restore reaches the free navigation controller as well as the frame, so that further
    // zooming starts from the saved height.
    EXPECT_FLOAT_EQ(view->nav.GetHeight(), 0.5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    float aspect = 768.0f / 1088.0f;
    struct Repair {
        const char* name;
        int32_t animIndex;
        int32_t animMode;
        float x, y, height;
        int32_t expectAnim;
        int32_t expectMode;
        // One unusable value among x, y and height discards all three, and the view falls back to
        // the whole page.
        bool wholePage;
    };
    // The spread has animations 0 to 2, and an index outside them becomes 0. A mode of 3 becomes
    // 1, while 2 is kept. NaN, infinity and heights of zero or less lead to the whole page.
    const Repair repairs[] = {
        {"kept", 1, 2, 0.2f, 0.3f, 0.4f, 1, 2, false},
        {"anim past the spread's three", 3, 0, 0.2f, 0.3f, 0.4f, 0, 0, false},
        {"negative anim", -1, 1, 0.2f, 0.3f, 0.4f, 0, 1, false},
        {"mode 3", 0, 3, 0.2f, 0.3f, 0.4f, 0, 1, false},
        {"NaN x", 0, 1, nan, 0.3f, 0.4f, 0, 1, true},
        {"infinite y", 0, 1, 0.2f, std::numeric_limits<float>::infinity(), 0.4f, 0, 1, true},
        {"zero height", 0, 1, 0.2f, 0.3f, 0.0f, 0, 1, true},
        {"negative height", 0, 1, 0.2f, 0.3f, -2.0f, 0, 1, true},
    };
    for (const Repair& repair : repairs) {
        SCOPED_TRACE(repair.name);
        MediaPosition stored;
        stored.ClearData();
        stored.spreadIndex = 1;
        stored.animIndex = repair.animIndex;
        stored.animMode = repair.animMode;
        stored.x = repair.x;
        stored.y = repair.y;
        stored.height = repair.height;
        // A position that needs repair still counts as set; only the spread index can make the
        // call fail, as shown after the loop.
        ASSERT_TRUE(reader->SetCurrentPosition(stored));
        EXPECT_EQ(view->animation.state.animIndex, repair.expectAnim);
        EXPECT_EQ(view->animation.state.mode, repair.expectMode);
        float x, y, height;
        view->frame.GetAsPosAndHeight(x, y, height);
        // The page is narrower than the screen, so its whole view has height 1 and is centred at
        // 0.353, half of 768 / 1088.
        EXPECT_FLOAT_EQ(x, repair.wholePage ? aspect * 0.5f : repair.x);
        EXPECT_FLOAT_EQ(y, repair.wholePage ? 0.5f : repair.y);
        EXPECT_FLOAT_EQ(height, repair.wholePage ? 1.0f : repair.height);
    }
    MediaPosition beyond;
    beyond.ClearData();
    // The sample has four spreads, so 4 is the first index past the end. It is refused and not
    // repaired.
    beyond.spreadIndex = 4;
    EXPECT_FALSE(reader->SetCurrentPosition(beyond));
    // The last valid index. Going to a spread by index leaves the view in panel mode, whatever
    // mode it was in before.
    EXPECT_TRUE(reader->GotoPositionIndex(3));
    EXPECT_EQ(view->current, 3u);
    EXPECT_EQ(view->mode, Comic::kPanelAnimation);
}

TEST_F(QOMAReaderTest, AStartPositionPastTheLastSpreadGivesMinus7) {
    // The failed start leaves its comic view and allocator to the reader's deletion.
    MakeReader("start.lodex", {{"media1.bin", Binary("ltr", false), false}});
    MediaPosition position;
    position.ClearData();
    // The comic has eight spreads, so 8 is the first bad index and the 7 used further down is the
    // last good one.
    position.spreadIndex = 8;
    EXPECT_EQ(reader->Initialise("", true, &position), ArchiveResult::kInvalidParameter);
    EXPECT_FALSE(reader->IsInitialised());
    EXPECT_FALSE(reader->IsOpened());
    // The view was made before the start position was refused, so it is still there although the
    // reader counts as uninitialised.
    ASSERT_NE(Qoma()->GetComic(), nullptr);
    ReaderFactory::Delete(reader);

    // A new reader over the same archive shows that the failed start left nothing behind that
    // stops a good one.
    MakeReader("start.lodex", {{"media1.bin", Binary("ltr", false), false}});
    position.spreadIndex = 7;
    position.kind = MediaPosition::kFreeNavigation;
    EXPECT_EQ(reader->Initialise("", true, &position), ArchiveResult::kAllOk);
    EXPECT_EQ(View()->current, 7u);
    // The start position also carries the mode, so the reader opens straight into free navigation.
    EXPECT_EQ(View()->mode, Comic::kFreeNavigation);
}

}  // namespace
