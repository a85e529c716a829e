// Media item and resume thumbnail gadgets: loads start only while shown, one load per archive,
// a replaced archive's late completion is dropped, started loads are waited for, and the
// thumbnail goes when there is nothing to resume.
#include "Frontend/MediaitemGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FakeBookmarks;
using ui_fakes::FakeLoader;
using ui_fakes::FrontendFixture;

const char kItems[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="x" type="int"/></sockets><gadgets>
  <gadget id="screenTop" type="view"><gadget id="thumb" type="media" level="kFull"/>
    <gadget id="thumbResume" type="resumethumbnail"/></gadget></gadgets>
  <renderers><renderer id="rtop" type="view" gadgetid="screenTop"><init/></renderer>
  <renderer id="rthumb" type="test" gadgetid="thumb"><init/></renderer></renderers></uisystem>)";

class MediaItemTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // Just these two archives have a cover; "comics/bare.mnb" is left out on purpose for the
        // case without one.
        loader.covers = {{"comics/a.mnb", true}, {"comics/b.mnb", true}};
        ASSERT_EQ(Parse(kItems), 0);
        item = As<MediaitemGadget>("thumb");
        ASSERT_NE(item, nullptr);
    }
    // The fixture goes down first, taking the gadgets with it. After that no media item may be
    // left alive, so each test here also checks for leaks.
    void TearDown() override {
        FrontendFixture::TearDown();
        EXPECT_EQ(loader.live, 0);
    }
    void Show(GadgetBase* gadget) { gadget->HandoffEvent(nullptr, kShow); }

    FakeLoader loader;
    MediaitemGadget* item = nullptr;
};

TEST_F(MediaItemTest, AHiddenItemLoadsOnlyOnceShown) {
    item->SetArchive("comics/a.mnb", 7);
    EXPECT_EQ(item->GetMediaState(), MediaitemGadget::kArchiveSet);
    // A frame passes while the item is hidden, and the archive merely stays noted: no load is
    // queued until an Update after kShow.
    item->Update();
    EXPECT_EQ(loader.Pending(), 0u);
    Show(item);
    item->Update();
    ASSERT_EQ(loader.Pending(), 1u);
    EXPECT_EQ(loader.loadTypes, std::vector<int>{0}) << "level kFull loads in full";
    // Completion only brings the state to kLoaded; the cover is taken up by the next Update, which
    // moves it on to kLoadedWithCover.
    loader.Complete(item->GetTaskId());
    EXPECT_EQ(item->GetMediaState(), MediaitemGadget::kLoaded);
    item->Update();
    EXPECT_EQ(item->GetMediaState(), MediaitemGadget::kLoadedWithCover);
    char name[64];
    EXPECT_TRUE(item->GetDisplayName(name, sizeof name));
    EXPECT_STREQ(name, "comics/a.mnb");
    EXPECT_EQ(item->GetArchiveId(), 7u);
}

TEST_F(MediaItemTest, ASecondArchiveReplacesAQueuedLoad) {
    Show(item);
    item->SetArchive("comics/a.mnb", 1);
    item->Update();
    item->SetArchive("comics/b.mnb", 2);
    // Setting the same archive twice must not count as another replacement: one cancel and one
    // pending load are expected below.
    item->SetArchive("comics/b.mnb", 2);
    item->Update();
    // The first load was queued but never started, so it could be cancelled outright.
    EXPECT_EQ(loader.cancelled, 1);
    ASSERT_EQ(loader.Pending(), 1u);
    EXPECT_EQ(loader.loads.begin()->second.item->GetPath(), std::string("comics/b.mnb"));
}

TEST_F(MediaItemTest, AStartedLoadKeepsItsItemAndItsLateCompletionIsDropped) {
    Show(item);
    item->SetArchive("comics/a.mnb", 1);
    item->Update();
    const unsigned first = item->GetTaskId();
    // Once started, a load can't be cancelled, so its media item has to live on until the loader
    // reports back, even though the gadget has moved to another archive.
    loader.Start(first);
    item->SetArchive("comics/b.mnb", 2);
    item->Update();
    const unsigned second = item->GetTaskId();
    // The gadget tells a late result from a current one by its task id, so the two loads must not
    // share one.
    ASSERT_NE(second, first);
    // The old load finishes while the new one is running, which is the order that could put the
    // wrong cover on show.
    loader.Complete(first);
    EXPECT_EQ(item->GetMediaState(), MediaitemGadget::kLoading) << "the stale result is dropped";
    EXPECT_EQ(loader.live, 1) << "the replaced item went with its completion";
    loader.Complete(second);
    item->Update();
    EXPECT_EQ(item->GetMediaState(), MediaitemGadget::kLoadedWithCover);
}

TEST_F(MediaItemTest, DestructionWaitsForAStartedLoad) {
    Show(item);
    item->SetArchive("comics/a.mnb", 1);
    item->Update();
    loader.Start(item->GetTaskId());
    // Shutdown destroys the gadget while its load is running. It has to wait for that load, which
    // still uses the media item, before the item can go.
    ui.Shutdown();
    EXPECT_EQ(loader.waited, 1);
    EXPECT_EQ(loader.live, 0);
}

TEST_F(MediaItemTest, FailuresEndEmpty) {
    const struct {
        const char* name;
        const char* path;
        bool deleted;
    } cases[] = {{"no cover", "comics/bare.mnb", false}, {"file deleted", "comics/a.mnb", true}};
    // One shown item serves both cases, so the second also starts from the empty state the first
    // one left.
    Show(item);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        item->SetArchive(c.path, 1);
        // LoadThumbnail reports whether there is a cover to load: false for bare.mnb, true for
        // a.mnb, whose file disappears afterwards.
        EXPECT_EQ(item->LoadThumbnail(), !std::strcmp(c.path, "comics/a.mnb"));
        item->Update();
        if (c.deleted) {
            // The file goes missing after the load was accepted; hiding and showing the item makes
            // it look again and give the archive up.
            loader.missing.insert(c.path);
            item->HandoffEvent(nullptr, kHide);
            item->HandoffEvent(nullptr, kShow);
        }
        EXPECT_EQ(item->GetMediaState(), MediaitemGadget::kEmpty);
        loader.missing.clear();
    }
}

TEST_F(MediaItemTest, NothingToResumeHidesTheThumbnail) {
    // Holds no resume archive, which is the situation under test.
    FakeBookmarks bookmarks;
    GadgetBase* resume = G("thumbResume");
    Show(resume);
    ui_fakes::PlacedRenderer* top = Placed("screenTop", 0);
    top->known = {"OffsetLeft"};
    // The slide must be running beforehand, or the last check, that the thumbnail's Update stopped
    // it, would prove nothing.
    top->TriggerAnimation(const_cast<char*>("OffsetLeft"), nullptr, nullptr);
    resume->Update();
    EXPECT_FALSE(resume->IsVisible());
    EXPECT_EQ(bookmarks.resume.archive[0], '\0') << "the resume bookmark is cleared";
    EXPECT_FALSE(top->IsAnimating(const_cast<char*>("OffsetLeft")));
}

}  // namespace
