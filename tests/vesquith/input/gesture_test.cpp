// Touch gestures over the fake panels and the virtual clock: taps, long presses, swipes,
// drags, pinches, regions, the cursors and the ownership of regions.
#include <gtest/gtest.h>
#include <kiv/testing.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "Fp/FwMem.h"
#include "Input/Touch.h"
#include "Input/TouchGestureSys.h"
#include "Input/TouchRegion.h"
#include "fake_panel.h"

namespace {

// Frames and gestures run on the virtual clock, moved by hand between frames.
struct VirtualClock {
    // The low init priority builds this object before globals that have none, so the variable is
    // set before their constructors run; the final 1 overwrites any value already in the
    // environment.
    VirtualClock() { setenv("KIV_CLOCK", "virtual", 1); }
} g_virtualClock __attribute__((init_priority(101)));

// Registrations and regions live on the engine's heap.
class EngineHeap : public ::testing::Environment {
public:
    // GoogleTest runs this once before the first test and TearDown after the last, so the heap
    // outlives the objects local to each test.
    void SetUp() override { FwMem::Initialise(nullptr, false); }
    void TearDown() override { FwMem::Shutdown(); }
};
::testing::Environment* const g_engineHeap = ::testing::AddGlobalTestEnvironment(new EngineHeap);

constexpr KivUInt64 kFrameMicros = 16667;
// With the fake panel's 1920 by 1088 sensor units this gives the 480 by 272 touch units used
// throughout the tests.
constexpr int kUnit = 4;  // sensor units per touch unit

using Gestures = TouchGestureSys;

struct Got {
    int32_t id;
    Gestures::GestureParams params;
};

// Drives panel, touch and gestures a frame at a time: a sample is queued, the clock moved, Touch
// updated, and the gestures read by id.
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_touch.Initialise());
        ASSERT_TRUE(m_gestures.Initialise());
        // Registers each kind once without a region, in ascending order from 0, so that id and
        // kind are equal. The tests rely on this when they compare g.id with a kind; whatever a
        // test registers itself gets a different id.
        for (int32_t kind = 0; kind <= Gestures::kSwipeVert; ++kind)
            ASSERT_EQ(m_gestures.RegisterGesture(kind, nullptr), kind);
    }
    void TearDown() override { m_gestures.Terminate(); }

    // One frame of the front panel in touch units (x, y from the bottom); the gestures read.
    std::vector<Got> Frame(std::initializer_list<FakeReport> touchUnits,
                           KivUInt64 micros = kFrameMicros) {
        // The frame's input goes in first; the loop below then takes gestures until a negative id
        // ends it.
        Feed(touchUnits, micros);
        std::vector<Got> got;
        Got g{};
        for (g.id = m_gestures.GetFirstGesture(g.params); g.id >= 0;
             g.id = m_gestures.GetNextGesture(g.params))
            got.push_back(g);
        return got;
    }
    static std::string Kinds(const std::vector<Got>& got) {
        std::string kinds;
        for (const Got& g : got) kinds += std::to_string(g.id) + ";";
        return kinds;
    }
    // One frame without reading the gestures.
    void Feed(std::initializer_list<FakeReport> touchUnits, KivUInt64 micros = kFrameMicros) {
        // The elements of an initializer_list are const, so the reports are copied before scaling.
        std::vector<FakeReport> reports(touchUnits);
        for (FakeReport& r : reports) {
            r.x *= kUnit;
            // Touch y counts from the bottom and sensor y from the top: y = 100 becomes (272 -
            // 100) * 4 = 688.
            r.y = (272 - r.y) * kUnit;
        }
        // Both the sample and the new time must be in place before Update, which works from them.
        QueueReports(reports);
        kivTestAdvanceClock(micros);
        EXPECT_TRUE(m_touch.Update());
    }
    // An initializer_list can't be made from a vector of run-time length, hence one case per size.
    // Reports after the second are dropped.
    void QueueReports(const std::vector<FakeReport>& reports) {
        switch (reports.size()) {
            case 0:
                // An empty sample is still a reading, one with no fingers, and that is how a test
                // lifts them; queueing nothing would leave Read returning 0 samples.
                m_panel.Queue(0, {});
                break;
            case 1:
                m_panel.Queue(0, {reports[0]});
                break;
            default:
                m_panel.Queue(0, {reports[0], reports[1]});
                break;
        }
    }
    // A touch down at (x, y) and up in the next frame: the kinds of both frames.
    std::string Tap(int x, int y) {
        // Kept as its own statement so that the touch-down frame surely runs before the lifting
        // one.
        std::string kinds = Kinds(Frame({{1, x, y}}));
        return kinds + "|" + Kinds(Frame({}));
    }

    // Declaration order matters: the panel installs the platform before Touch is built, and
    // destruction in reverse removes it last.
    FakePanel m_panel;
    Touch m_touch;
    Gestures m_gestures;
};

TEST(TouchGestureSysRules, AddTapAndTheHorizontalThirds) {
    // Each pair is the count before and after a tap. Starting from 0 it runs 1, 2, 1, 2, which
    // gives the alternation of tap and double tap; 4 and -1 fall back to 0.
    const int32_t after[][2] = {{0, 1}, {1, 2}, {2, 1}, {3, 2}, {4, 0}, {-1, 0}};
    for (const auto& row : after) EXPECT_EQ(TouchGestureSys::AddTap(row[0]), row[1]) << row[0];

    struct Row {
        int32_t third, regionSensor;
        float x;
        int32_t sensor;
        bool inside;
    };
    // The borders at 160 and 320 belong to neither neighbour. The last two rows differ in the
    // region's sensor value alone: 0 refuses sensor 1, 3 accepts it.
    const Row rows[] = {
        {TouchRegionHorz::kLeft, 0, 159.9f, 0, true},
        {TouchRegionHorz::kLeft, 0, 160.0f, 0, false},
        {TouchRegionHorz::kCentre, 0, 160.0f, 0, false},
        {TouchRegionHorz::kCentre, 0, 160.1f, 0, true},
        {TouchRegionHorz::kCentre, 0, 319.9f, 0, true},
        {TouchRegionHorz::kCentre, 0, 320.0f, 0, false},
        {TouchRegionHorz::kRight, 0, 320.0f, 0, false},
        {TouchRegionHorz::kRight, 0, 320.1f, 0, true},
        {TouchRegionHorz::kRight, 0, 400.0f, 1, false},
        {TouchRegionHorz::kRight, 3, 400.0f, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.third) + " " + std::to_string(row.x) + " sensor " +
                     std::to_string(row.sensor));
        TouchRegionHorz region(row.third, row.regionSensor);
        EXPECT_EQ(region.TestPosition(FwVector(row.x, 10.0f, 0.0f), row.sensor), row.inside);
    }
}

TEST_F(GestureTest, QuickTapsAlternateBetweenTapAndDoubleTap) {
    // Each touch: began (3) and down (4), then the tap itself on lifting.
    EXPECT_EQ(Tap(100, 100), "3;4;|0;");
    EXPECT_EQ(Tap(100, 100), "3;4;|1;");
    EXPECT_EQ(Tap(100, 100), "3;4;|0;");
    // Without this pause the next tap would continue the alternation and report 1.
    Frame({}, 710000);  // more than 0.7 s without a tap
    EXPECT_EQ(Tap(100, 100), "3;4;|0;");
}

TEST_F(GestureTest, HoldingStillIsOneLongPressAndATapAfterItADoubleTap) {
    Frame({{1, 200, 100}});
    int longPresses = 0;
    for (int i = 0; i < 50; ++i) {
        // 50 frames last about 0.83 s. The 5-unit jitter stays within the 8-unit circle, so the
        // finger still counts as held still.
        const std::vector<Got> got = Frame({{1, 200 + (i % 2) * 5, 100}});
        for (const Got& g : got) longPresses += g.id == Gestures::kLongPress;
    }
    EXPECT_EQ(longPresses, 1);
    Frame({});  // a long touch: released, not a tap
    // The long press takes the place of a first tap, so this quick one completes a double tap.
    EXPECT_EQ(Tap(200, 100), "3;4;|1;");
}

TEST_F(GestureTest, SwipesFollowTheirDirectionAndIgnoreRegions) {
    // The gesture system takes ownership of the region. Every swipe below ends between x = 398 and
    // 430, well outside the left third.
    const int32_t leftOnly = m_gestures.RegisterGesture(
        Gestures::kSwipeHorz, new TouchRegionHorz(TouchRegionHorz::kLeft, 0));
    struct Row {
        int dx, dy;
        int32_t kind;
    };
    // The larger component picks the kind; the equal ones, 12,12 and -12,-12, count as horizontal.
    const Row rows[] = {{20, 0, Gestures::kSwipeHorz},
                        {-5, 20, Gestures::kSwipeVert},
                        {12, 12, Gestures::kSwipeHorz},
                        {-12, -12, Gestures::kSwipeHorz}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + "," + std::to_string(row.dy));
        Frame({{2, 400, 100}});
        Frame({{2, 410, 100}});  // out of the 8-unit circle
        // The swipe's values are measured from the previous frame, not from the touch-down: the
        // first row expects 20 (410 to 430), not 30.
        const std::vector<Got> got = Frame({{2, 410 + row.dx, 100 + row.dy}});
        bool seen = false, seenOutside = false;
        for (const Got& g : got) {
            if (g.id == row.kind) {
                seen = true;
                EXPECT_EQ(g.params.value[0].f, float(row.dx));
                EXPECT_EQ(g.params.value[1].f, float(row.dy));
                EXPECT_EQ(g.params.position.X(), float(410 + row.dx));
            }
            seenOutside |= g.id == leftOnly;
            EXPECT_NE(g.id, row.kind == Gestures::kSwipeHorz ? Gestures::kSwipeVert
                                                             : Gestures::kSwipeHorz);
        }
        EXPECT_TRUE(seen);
        EXPECT_EQ(seenOutside, row.kind == Gestures::kSwipeHorz) << "x is in the right third";
        // Lifts the finger so that the next row begins a new touch.
        Frame({});
    }
}

TEST_F(GestureTest, OneFingerDragCarriesItsDeltaAndAnEndWithoutMoveIsKindFive) {
    Frame({{3, 300, 200}});
    Frame({{3, 300, 200}});
    // The move of 6, -5 is about 7.8 units long, just under the 8 that would make it a swipe.
    std::vector<Got> got = Frame({{3, 306, 195}});
    ASSERT_EQ(Kinds(got), "4;6;") << "down and drag; still inside the 8-unit circle: no swipe";
    EXPECT_EQ(got[1].params.value[0].f, 6.0f);
    EXPECT_EQ(got[1].params.value[1].f, -5.0f);
    // Holds the finger for about 0.42 s more, so that lifting reports the end of the touch and no
    // tap.
    for (int i = 0; i < 25; ++i) Frame({{3, 306, 195}});
    EXPECT_EQ(Kinds(Frame({})), "5;");
}

TEST_F(GestureTest, SpreadingFingersPinchNegativelyWithAStartFlag) {
    // The midpoint of the pair is x = 240, passed as 0.5; compared with a border at 320 it can't
    // lie in the right third.
    const int32_t rightDrag = m_gestures.RegisterGesture(
        Gestures::kDrag, new TouchRegionHorz(TouchRegionHorz::kRight, 0));
    std::vector<Got> got = Frame({{1, 200, 100}, {2, 280, 100}});
    ASSERT_EQ(Kinds(got), "6;7;") << "one pair began and is held: drag and pinch, no singles";
    EXPECT_EQ(got[1].params.value[0].f, 0.0f);
    EXPECT_EQ(got[1].params.value[1].i, 1) << "the first pinch report starts it";
    std::vector<float> pinches;
    std::vector<int32_t> starts;
    for (int step = 1; step <= 3; ++step) {
        // Both fingers move out by the same amount, so the midpoint stays at 240, 100 while the
        // distance grows by 20 a step.
        for (const Got& g : Frame({{1, 200 - 10 * step, 100}, {2, 280 + 10 * step, 100}})) {
            if (g.id == Gestures::kPinch) {
                pinches.push_back(g.params.value[0].f);
                starts.push_back(g.params.value[1].i);
                EXPECT_FLOAT_EQ(g.params.position.X(), 240.0f / 480.0f);
                EXPECT_FLOAT_EQ(g.params.position.Y(), 100.0f / 272.0f);
            }
            EXPECT_NE(g.id, rightDrag) << "regions are asked with the 0..1 midpoint";
        }
    }
    ASSERT_EQ(pinches.size(), 3u);
    EXPECT_LT(pinches[0], 0.0f);
    EXPECT_LT(pinches[2], pinches[1]);
    // The pinch is measured from the starting distance: 80 has grown to 140 by step 3, so -1.5 *
    // 60 / 480 = -0.1875.
    EXPECT_NEAR(pinches[2], -1.5f * 60.0f / 480.0f, 1e-5f);
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 0, 0}));

    // Lifting one finger resets the pinch; the next pair starts afresh.
    Frame({{2, 310, 100}});
    Frame({});
    // The earlier pair ended 140 apart, yet this one, 80 apart, reports 0: it is measured from its
    // own start.
    got = Frame({{4, 200, 100}, {5, 280, 100}});
    ASSERT_EQ(Kinds(got), "6;7;");
    EXPECT_EQ(got[1].params.value[0].f, 0.0f);
    EXPECT_EQ(got[1].params.value[1].i, 1);
}

TEST_F(GestureTest, PeekLeavesGesturesPendingAndGetTakesThem) {
    Frame({{1, 100, 100}});
    // The frame before has read the began gesture away, so the held touch is the one gesture left
    // pending.
    Feed({{1, 100, 100}});
    EXPECT_EQ(m_gestures.PeekFirstGesture(), Gestures::kTouching);
    EXPECT_EQ(m_gestures.PeekNextGesture(), -1);
    // Peeking first again restarts the walk and finds the same gesture, as peeking took nothing.
    EXPECT_EQ(m_gestures.PeekFirstGesture(), Gestures::kTouching);
    Gestures::GestureParams params;
    EXPECT_EQ(m_gestures.GetFirstGesture(params), Gestures::kTouching);
    EXPECT_EQ(params.position.X(), 100.0f);
    EXPECT_EQ(m_gestures.GetNextGesture(params), -1);
    EXPECT_EQ(m_gestures.PeekFirstGesture(), -1);
    Frame({});
}

TEST(TouchGestureSysLife, RegionsAreFreedByTerminateOrByTheDestructor) {
    FakePanel panel;
    Touch touch;
    ASSERT_TRUE(touch.Initialise());
    {
        // The inner block ends the gesture system while Touch lives on, which the update after it
        // depends on.
        TouchGestureSys gestures;
        ASSERT_TRUE(gestures.Initialise());
        for (int i = 0; i < 9; ++i)  // past the first two growths
            EXPECT_EQ(gestures.RegisterGesture(Gestures::kTap,
                                               new TouchRegionHorz(TouchRegionHorz::kLeft, 0)),
                      i);
        gestures.Terminate();
        EXPECT_EQ(gestures.PeekFirstGesture(), -1);
        // This region is registered after Terminate, so freeing it is left to the destructor.
        EXPECT_EQ(gestures.RegisterGesture(Gestures::kTap,
                                           new TouchRegionHorz(TouchRegionHorz::kLeft, 0)),
                  9)
            << "ids go on after Terminate";
    }
    // The destructor freed the last region (the leak checker would say otherwise) and left
    // no listener behind: an update calls nothing that is gone.
    panel.Queue(0, {{1, 100, 100}});
    EXPECT_TRUE(touch.Update());
}

}  // namespace
