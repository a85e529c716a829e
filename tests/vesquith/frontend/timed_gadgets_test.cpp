// Timed, busy and track gadgets: the countdown and its repeated timeout, restarts, hides held
// for a fade-out (once), shows that cancel it, and the track notice's texts and stretched life.
#include "Frontend/IndicatorGadgets.h"
#include "Frontend/TimedLifeGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FrontendFixture;
using ui_fakes::PlacedRenderer;
using ui_test::RecordingListener;

const char kTimed[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="text_trackMajor" type="string"/><socket id="text_trackMinor" type="string"/>
  </sockets><gadgets><gadget id="notes" type="group">
    <gadget id="bkmksortmodetimed" type="timedlife" time="3"/>
    <gadget id="atstartTimed" type="timedlife" time="2"/>
    <gadget id="untimed" type="timedlife"/></gadget>
  <gadget id="ViewerSpreadBusy" type="busyicon"/><gadget id="wibble" type="wibbler"/>
  <gadget id="track" type="tracknotify" time="3"><plug socket="text_trackMajor" value=""/>
    <plug socket="text_trackMinor" value=""/></gadget>
  <gadget id="bareTrack" type="tracknotify" time="3"><plug socket="text_trackMajor" value=""/>
    </gadget></gadgets><renderers>
  <renderer id="rsort" type="view" gadgetid="bkmksortmodetimed"><init/></renderer>
  <renderer id="rstart" type="test" gadgetid="atstartTimed"><init/></renderer>
  <renderer id="rbusy" type="view" gadgetid="ViewerSpreadBusy"><init/></renderer>
  <renderer id="rwibble" type="view" gadgetid="wibble"><init/></renderer>
  </renderers></uisystem>)";

class TimedGadgetsTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        if (auto* builder = PoolNew<TrackNotifyGadgetBuilder>(pool))
            ui.GetFactory().RegisterGadgetBuilder("tracknotify", builder);
        ASSERT_EQ(Parse(kTimed), 0);
        Placed("bkmksortmodetimed", 0)->known = {"fadeout"};
        Placed("ViewerSpreadBusy", 0)->known = {"fadeout"};
        Placed("wibble", 0)->known = {"fadedown", "fadeup"};
    }
    // Updates until the first timeout; the update count, or -1 after `limit`.
    int UpdatesToTimeout(GadgetBase* gadget, int limit = 400) {
        RecordingListener timeouts("t", {});
        gadget->AddListener(&timeouts);
        int n = -1;
        for (int i = 1; i <= limit && n < 0; ++i) {
            ui_test::Log().clear();
            gadget->Update();
            if (ui_test::Joined().find("kActionTimeout") != std::string::npos) n = i;
        }
        gadget->RemoveListener(&timeouts);
        return n;
    }
    int Count(PlacedRenderer* r, const std::string& what) {
        int n = 0;
        for (const std::string& a : r->animations) n += a == what;
        return n;
    }
};

TEST_F(TimedGadgetsTest, TimesOutAfterItsLifeAndKeepsTimingOut) {
    manager.frameMs = 16.7f;
    GadgetBase* start = G("atstartTimed");
    EXPECT_FALSE(start->Update()) << "inactive: no countdown";
    start->HandoffEvent(nullptr, kActivate);
    EXPECT_EQ(UpdatesToTimeout(start), 120);
    EXPECT_EQ(UpdatesToTimeout(start), 1) << "again every frame while it stays active";
    start->HandoffEvent(nullptr, kActivate);
    auto* timed = As<TimedLifeGadget>("atstartTimed");
    EXPECT_FLOAT_EQ(timed->GetRemaining(), 2.0f) << "activating it again restarts it";
    G("untimed")->HandoffEvent(nullptr, kActivate);
    EXPECT_EQ(UpdatesToTimeout(G("untimed")), 1) << "no time given: it counts from 0";
}

TEST_F(TimedGadgetsTest, HidingWaitsForTheFadeOnce) {
    GadgetBase* sort = G("bkmksortmodetimed");
    PlacedRenderer* r = Placed("bkmksortmodetimed", 0);
    sort->HandoffEvent(nullptr, kShow);
    sort->HandoffEvent(nullptr, kHide);
    EXPECT_TRUE(sort->IsVisible());
    sort->HandoffEvent(nullptr, kHide);
    EXPECT_EQ(Count(r, "+fadeout"), 1);
    r->Finish("fadeout");
    sort->HandoffEvent(sort, kInternalHide);  // what the renderer hands at the fade's end
    EXPECT_FALSE(sort->IsVisible());

    GadgetBase* start = G("atstartTimed");
    start->HandoffEvent(nullptr, kShow);
    start->HandoffEvent(nullptr, kHide);
    EXPECT_FALSE(start->IsVisible()) << "no fade-out: hidden at once";
}

TEST_F(TimedGadgetsTest, TheBusyIconFadesOutAndShowsAgainAtOnce) {
    GadgetBase* busy = G("ViewerSpreadBusy");
    PlacedRenderer* r = Placed("ViewerSpreadBusy", 0);
    busy->HandoffEvent(nullptr, kHide);
    EXPECT_EQ(Count(r, "+fadeout"), 0) << "already hidden: no fade";
    busy->HandoffEvent(nullptr, kShow);
    busy->HandoffEvent(nullptr, kHide);
    busy->HandoffEvent(nullptr, kHide);
    EXPECT_TRUE(busy->IsVisible());
    EXPECT_EQ(Count(r, "+fadeout"), 1);
    busy->HandoffEvent(nullptr, kShow);
    EXPECT_FALSE(r->IsAnimating(const_cast<char*>("fadeout"))) << "showing cancels the fade";
    EXPECT_TRUE(busy->IsVisible());
}

TEST_F(TimedGadgetsTest, TheWibblerFadesItsBackground) {
    auto* wibble = As<WibblerGadget>("wibble");
    wibble->FadeDown();
    wibble->FadeUp();
    wibble->SetPictureDisplay(true);
    EXPECT_EQ(Placed("wibble", 0)->Animations(), "+fadedown +fadeup");
}

TEST_F(TimedGadgetsTest, ATrackNoticeLivesAsLongAsItsTextScrolls) {
    auto* track = As<TrackNotifyGadget>("track");
    ASSERT_NE(track, nullptr);
    track->UpdateForNewPlaylistItem("Opening", nullptr);
    auto text = [&](const char* socket) {
        return std::string(SocketValue<String>(ui.GetDataBag().Find(socket)).Begin());
    };
    EXPECT_EQ(text("text_trackMajor"), "Opening");
    EXPECT_EQ(text("text_trackMinor"), " ");
    track->HandoffEvent(nullptr, kActivate);
    track->RendererLabelAnimScrollTime(7.5f);
    EXPECT_FLOAT_EQ(track->GetRemaining(), 7.5f);
    track->UpdateForNewPlaylistItem("", "Side B");
    EXPECT_EQ(text("text_trackMajor"), "Opening") << "an empty major line is kept";
    EXPECT_FLOAT_EQ(track->GetLifeTime(), 3.0f);
    As<TrackNotifyGadget>("bareTrack")->UpdateForNewPlaylistItem("A", "B");
    EXPECT_EQ(text("text_trackMinor"), "Side B") << "a notice without its plugs writes nothing";
}

}  // namespace
