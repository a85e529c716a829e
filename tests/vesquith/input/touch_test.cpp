// Touch panels and touch tracking: touch space, contacts, listeners, refused input, and the
// tracker's single and pair events.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <vector>

#include "Input/Touch.h"
#include "Input/TouchTracker.h"
#include "fake_panel.h"

namespace {

// Sensor units per touch unit on the fake 1920 x 1088 panels.
constexpr int kUnit = 4;

// Records what a Touch listener is told, "new 3;end 3;post;" and so on.
class RecordingListener : public Touch::Listener {
public:
    // PreUpdate and PostUpdate frame whatever one Update reports, so a "pre;" without a "post;"
    // shows an Update that stopped partway.
    void PreUpdate() override { log += "pre;"; }
    void PostUpdate() override { log += "post;"; }
    // The entry holds the sensor, a colon and the report's id: id 3 on sensor 1 gives "new 1:3;".
    void OnNewTouch(int32_t sensor, Touch::Contact* c) override {
        log += "new " + std::to_string(sensor) + ":" + std::to_string(c->report.id) + ";";
    }
    void OnEndTouch(int32_t sensor, Touch::Contact* c) override {
        log += "end " + std::to_string(sensor) + ":" + std::to_string(c->report.id) + ";";
    }
    std::string log;
};

// Gives each test an initialised Touch over a fake panel. If Initialise fails, gtest skips the
// test body.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_touch.Initialise()); }

    // Declared before m_touch, so the panel is constructed before it and destroyed after it.
    FakePanel m_panel;
    Touch m_touch;
};

TEST_F(TouchTest, ReportsMapToTheYUpTouchSpace) {
    struct Row {
        int x, y;
        int16_t touchX, touchY;
    };
    // Four sensor units make one touch unit and y is flipped, so 544 gives 272 - 136 = 136. In the
    // last row 3 is 0.75 units: x drops to 0, and y is 272 - 0.75 = 271.25, so 271. Dropping the
    // fraction before the flip would give 272.
    const Row rows[] = {{0, 0, 0, 272}, {1920, 1088, 480, 0}, {960, 544, 240, 136}, {3, 3, 0, 271}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        m_panel.Queue(0, {{5, row.x, row.y}});
        ASSERT_TRUE(m_touch.Update());
        EXPECT_TRUE(m_touch.IsActive(0, 5));
        const FwVector p = m_touch.GetTouchPosition(0, 5);
        EXPECT_EQ(p.X(), row.touchX);
        EXPECT_EQ(p.Y(), row.touchY);
    }
    FwVector min, max;
    Touch::GetSensorArea(1, min, max);
    EXPECT_EQ(min.X(), 0.0f);
    EXPECT_EQ(max.X(), 480.0f);
    EXPECT_EQ(max.Y(), 272.0f);
}

// Three samples wait for one Update. The listener hears one pre and one post around all of them,
// and id 1 ends because the third sample no longer reports it.
TEST_F(TouchTest, EveryBufferedSampleIsProcessedInOrder) {
    RecordingListener listener;
    m_touch.SetListener(0, &listener);
    m_panel.Queue(0, {{1, 40, 40}});
    m_panel.Queue(0, {{1, 80, 40}, {2, 400, 400}});
    m_panel.Queue(0, {{2, 400, 408}});
    ASSERT_TRUE(m_touch.Update());
    EXPECT_EQ(listener.log, "pre;new 0:1;new 0:2;end 0:1;post;");
    EXPECT_FALSE(m_touch.IsActive(0, 1));
    // The sample that starts a contact counts as frame 0, so id 2, seen in two samples, has been
    // active for one frame.
    EXPECT_EQ(m_touch.GetNumFramesActive(0, 2), 1);
    // The initial position stays that of the first sample, 272 - 400 / 4 = 172, while the current
    // one follows to 272 - 408 / 4 = 170, although both came in the same Update.
    EXPECT_EQ(m_touch.GetTouchInitialPosition(0, 2).Y(), 172.0f);
    EXPECT_EQ(m_touch.GetTouchPosition(0, 2).Y(), 170.0f);
    EXPECT_EQ(m_touch.GetFirstActive(0), 2);
    EXPECT_EQ(m_touch.GetNextActive(0, 2), -1);
}

TEST_F(TouchTest, ThePressureThresholdDecidesWhetherAContactStarts) {
    struct Row {
        float threshold;
        int force;
        bool starts;
    };
    // The threshold itself is enough: 50 starts a contact and 49 does not. A threshold of 0 lets
    // even a force of 0 start one.
    const Row rows[] = {{0.0f, 0, true}, {50.0f, 49, false}, {50.0f, 50, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.force);
        // The rows share id 7. A contact left over from the row before would mean that this row no
        // longer tests a start.
        m_touch.ResetContacts();
        m_touch.SetPressureThreshold(row.threshold);
        m_panel.Queue(0, {{7, 100, 100, row.force}});
        ASSERT_TRUE(m_touch.Update());
        EXPECT_EQ(m_touch.IsActive(0, 7), row.starts);
    }
}

TEST_F(TouchTest, ReportsBeyondTheTablesAndUnsizedPanelsAreSkipped) {
    RecordingListener listener;
    m_touch.SetListener(0, &listener);
    m_panel.Queue(0, {{130, 100, 100}, {4, 100, 100}});
    ASSERT_TRUE(m_touch.Update());
    EXPECT_EQ(listener.log, "pre;new 0:4;post;") << "id 130 is skipped, id 4 is not";
    listener.log.clear();
    // A skipped sample differs from an empty one: it ends nothing, so id 4 from the Update before
    // is still active below.
    m_panel.Queue(0, {{4, 100, 100}}, 9);  // nine reports claimed, eight fit
    ASSERT_TRUE(m_touch.Update());
    EXPECT_EQ(listener.log, "pre;post;") << "the sample is skipped whole";
    EXPECT_TRUE(m_touch.IsActive(0, 4));

    FakePanel unsized;
    // A panel without a width is not an error: Initialise and Update still succeed, and its report
    // just starts no contact.
    unsized.width[0] = 0;
    Touch touch;  // the other's registration is replaced for this block
    ASSERT_TRUE(touch.Initialise());
    unsized.Queue(0, {{1, 100, 100}});
    EXPECT_TRUE(touch.Update());
    EXPECT_FALSE(touch.IsActive(0, 1));
}

TEST_F(TouchTest, InvalidSensorsAndIdsAnswerNothing) {
    // Only 0 and 1 are sensors, so these are the values just outside on both sides and one further
    // on.
    for (int32_t sensor : {-1, 2, 3}) {
        SCOPED_TRACE(sensor);
        EXPECT_FALSE(m_touch.EnableSensor(sensor));
        EXPECT_FALSE(m_touch.DisableSensor(sensor));
        EXPECT_FALSE(m_touch.IsSensorEnabled(sensor));
        EXPECT_FALSE(m_touch.IsActive(sensor, 0));
        EXPECT_EQ(m_touch.GetFirstActive(sensor), -1);
        EXPECT_EQ(m_touch.GetTouchPressure(sensor, 0), 0.0f);
    }
    // Ids run from 0 to 127. Refused ids get the same answers as an idle contact, zeros and false,
    // so callers cannot tell the two apart.
    for (int32_t id : {-1, 128, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m_touch.IsActive(0, id));
        EXPECT_EQ(m_touch.GetNumFramesActive(0, id), 0);
        EXPECT_EQ(m_touch.GetTouchPosition(0, id).X(), 0.0f);
    }
    EXPECT_EQ(m_touch.GetNextActive(0, 127), -1);
    EXPECT_EQ(m_touch.GetNextActive(0, -5), -1);
}

TEST_F(TouchTest, SensorsListenersAndResets) {
    EXPECT_TRUE(m_touch.IsSensorEnabled(0));
    EXPECT_FALSE(m_touch.IsSensorEnabled(1));
    RecordingListener listeners[5];
    // One listener more than there are slots; the fifth is dropped without an error.
    for (RecordingListener& listener : listeners) m_touch.SetListener(1, &listener);
    ASSERT_TRUE(m_touch.EnableSensor(1));
    m_panel.Queue(1, {{3, 100, 100}});
    ASSERT_TRUE(m_touch.Update());
    EXPECT_EQ(listeners[3].log, "pre;new 1:3;post;");
    EXPECT_EQ(listeners[4].log, "") << "four slots a sensor";

    // Clearing the first listener frees the slot that the fifth needs.
    m_touch.ClearListener(1, &listeners[0]);
    m_touch.SetListener(1, &listeners[4]);
    listeners[0].log = listeners[4].log = "";
    // The registered listeners are told that each active contact ended, even listeners[4], which
    // never heard of its start. The cleared listeners[0] hears nothing.
    m_touch.ResetListener(1);
    EXPECT_EQ(listeners[0].log, "");
    EXPECT_EQ(listeners[4].log, "end 1:3;");
    EXPECT_TRUE(m_touch.IsActive(1, 3)) << "a listener reset keeps the contacts";
    // Unlike ResetListener this drops the contacts, but the listeners stay registered, as the
    // "pre;post;" at the end shows.
    m_touch.Reset();
    EXPECT_FALSE(m_touch.IsActive(1, 3));
    ASSERT_TRUE(m_touch.DisableSensor(1));
    EXPECT_FALSE(m_touch.IsSensorEnabled(1));
    m_panel.Queue(1, {{3, 100, 100}});
    listeners[4].log = "";
    ASSERT_TRUE(m_touch.Update());
    EXPECT_EQ(listeners[4].log, "pre;post;") << "a disabled sensor is not read";
}

TEST_F(TouchTest, AFailedReadSkipsThePostUpdate) {
    RecordingListener listener;
    m_touch.SetListener(0, &listener);
    m_panel.readFails = true;
    EXPECT_FALSE(m_touch.Update());
    EXPECT_EQ(listener.log, "pre;");
    // Initialise is where refused sampling shows, so this needs a new Touch; m_touch was
    // initialised in SetUp.
    m_panel.samplingFails = true;
    Touch refused;
    EXPECT_FALSE(refused.Initialise());
}

TEST(TouchHost, TheHostsPanelsAreReadThroughItsScript) {
    kivTestReset();
    {
        // The inner block destroys the Touch before the host is reset at the end.
        Touch touch;
        ASSERT_TRUE(touch.Initialise());
        ASSERT_EQ(kivTestInput("touch 0 down 1 0 0"), 0);
        kivTestStepVblanks(1);
        ASSERT_TRUE(touch.Update());
        // The id is asked for, not taken from the script's finger number; only -1 would mean no
        // contact.
        const int32_t id = touch.GetFirstActive(0);
        ASSERT_GE(id, 0);
        EXPECT_EQ(touch.GetTouchPosition(0, id).Y(), 272.0f);
        ASSERT_EQ(kivTestInput("touch 0 up 1"), 0);
        kivTestStepVblanks(1);
        ASSERT_TRUE(touch.Update());
        EXPECT_EQ(touch.GetFirstActive(0), -1);
    }
    kivTestReset();
}

// Records the tracker's events: "s2:1" single event 2 of id 1, "d3:1,2" a pair.
class EventLog : public TouchTracker::Listener, public TouchTracker::TapListener {
public:
    // The digit is the tracker's event: 2 a new touch, 3 held, 4 moved, 1 ended as a tap, 0 ended
    // after a longer touch, 5 the same with a last move.
    void OnSingleTouch(int32_t event, const Touch::Contact* c) override {
        log += "s" + std::to_string(event) + ":" + std::to_string(c->report.id) + ";";
    }
    void OnDoubleTouch(int32_t event, const Touch::Contact* a, const Touch::Contact* b) override {
        log += "d" + std::to_string(event) + ":" + std::to_string(a->report.id) + "," +
               std::to_string(b->report.id) + ";";
    }
    void OnTap(const Touch::Contact*) override { log += "tap;"; }
    void OnDoubleTap(const Touch::Contact*, const Touch::Contact*) override { log += "pairtap;"; }
    // Empties the log as it returns it, so each check sees only the events since the last one.
    std::string Take() { return std::exchange(log, std::string()); }
    std::string log;
};

// Chains the parts: the panel feeds m_touch, which tells m_tracker as its listener on sensor 0,
// which tells m_events.
class TrackerTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        m_tracker.SetListener(&m_events);
        m_touch.SetListener(0, &m_tracker);
    }
    // One frame with these reports on the front panel.
    std::string Frame(std::initializer_list<FakeReport> reports) {
        // An empty list still queues a sample, one without reports, so Frame({}) lifts every
        // finger.
        m_panel.Queue(0, reports);
        EXPECT_TRUE(m_touch.Update());
        return m_events.Take();
    }

    TouchTracker m_tracker;
    EventLog m_events;
};

TEST_F(TrackerTest, ATouchEndedWithinTwentyFramesIsATap) {
    struct Row {
        int samples;
        const char* end;
    };
    // The first sample is frame 0, so 21 samples make 20 frames, still a tap, and 22 make 21, too
    // long for one.
    const Row rows[] = {{1, "s1:1;"}, {21, "s1:1;"}, {22, "s0:1;"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.samples);
        EXPECT_EQ(Frame({{1, 100, 100}}), "s2:1;s3:1;") << "a new contact is held at once";
        for (int i = 1; i < row.samples; ++i) EXPECT_EQ(Frame({{1, 100, 100}}), "s3:1;");
        EXPECT_EQ(Frame({}), row.end);
        EXPECT_EQ(m_tracker.GetNumContacts(), 0u);
    }
    // Movement does not matter for a tap; for a longer touch a last move gives event 5.
    Frame({{1, 100, 100}});
    EXPECT_EQ(Frame({{1, 300, 100}}), "s4:1;");
    EXPECT_EQ(Frame({}), "s1:1;");
    Frame({{2, 100, 100}});
    for (int i = 0; i < 21; ++i) Frame({{2, 100, 100}});
    // The move and the lift reach the tracker in one Update, so the move gets no event of its own
    // and shows only in the end event. It is 8 / 4 = 2 touch units, less than a held finger needs
    // for event 4.
    m_panel.Queue(0, {{2, 108, 100}});
    m_panel.Queue(0, {});
    EXPECT_TRUE(m_touch.Update());
    EXPECT_EQ(m_events.Take(), "s5:2;");

    m_tracker.SetTapListener(&m_events);
    m_tracker.SetListener(nullptr);
    Frame({{3, 100, 100}});
    EXPECT_EQ(Frame({}), "tap;");
}

TEST_F(TrackerTest, FingersDownTogetherMakeOnePairEvent) {
    EXPECT_EQ(Frame({{1, 100, 100}, {2, 900, 100}}), "d2:1,2;d3:1,2;");
    EXPECT_EQ(Frame({{1, 100, 100}, {2, 900, 100}}), "d3:1,2;");
    // One finger moving by 16 / 4 = 4 units is enough to make the pair's event a move.
    EXPECT_EQ(Frame({{1, 100, 100}, {2, 916, 100}}), "d4:1,2;");
    EXPECT_EQ(Frame({{1, 100, 100}, {2, 916, 100}}), "d3:1,2;");
    EXPECT_EQ(Frame({}), "d1:1,2;");

    EXPECT_EQ(Frame({{3, 100, 100}}), "s2:3;s3:3;");
    // A finger that joins later starts with its own single event; from then on the two are held as
    // a pair. When one lifts, the other goes on as a single touch.
    EXPECT_EQ(Frame({{3, 100, 100}, {4, 900, 100}}), "s2:4;d3:3,4;");
    EXPECT_EQ(Frame({{4, 900, 100}}), "s1:3;s3:4;");
    EXPECT_TRUE(m_tracker.IsListed(m_touch.GetContact(0, 4)));
    EXPECT_FALSE(m_tracker.IsListed(m_touch.GetContact(0, 3)));

    m_tracker.SetSupportDoubleTouch(false);
    // New touches are reported first, then the held ones in the order they came down, which is
    // also the order of the list below.
    EXPECT_EQ(Frame({{4, 900, 100}, {5, 100, 100}, {6, 300, 100}}), "s2:5;s2:6;s3:4;s3:5;s3:6;");
    EXPECT_EQ(m_tracker.GetNumContacts(), 3u);
    EXPECT_EQ(m_tracker.GetFirstActive()->contact->report.id, 4);
    EXPECT_EQ(m_tracker.GetLastActive()->contact->report.id, 6);
    EXPECT_EQ(TouchTracker::GetNextActive(m_tracker.GetFirstActive())->contact->report.id, 5);
    EXPECT_EQ(TouchTracker::GetPreviousActive(m_tracker.GetFirstActive()), nullptr);
}

TEST_F(TrackerTest, MovesAboveTheThresholdCount) {
    struct Row {
        int dx, dy;  // touch units
        const char* event;
    };
    // Four units on one axis make a move and three do not, in either direction. The -4, 3 row
    // passes on x alone.
    const Row rows[] = {
        {3, 0, "s3:1;"}, {4, 0, "s4:1;"}, {0, -3, "s3:1;"}, {0, -4, "s4:1;"}, {-4, 3, "s4:1;"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + "," + std::to_string(row.dy));
        Frame({{1, 400, 400}});
        // dy is subtracted because sensor y runs down while touch y runs up.
        EXPECT_EQ(Frame({{1, 400 + row.dx * kUnit, 400 - row.dy * kUnit}}), row.event);
        Frame({});
    }
}

TEST_F(TrackerTest, LateTouchesAndTheMaximumAreIgnoredSilently) {
    m_tracker.SetIgnoreLateTouch(true);
    Frame({{1, 100, 100}});
    EXPECT_EQ(Frame({{1, 100, 100}, {2, 900, 100}}), "s3:1;");
    // Finger 2 stays ignored for as long as it is down, even when it is the only one left.
    EXPECT_EQ(Frame({{2, 900, 100}}), "s1:1;");
    EXPECT_EQ(Frame({{2, 916, 100}}), "") << "the late finger stays unheard";
    EXPECT_EQ(Frame({}), "");

    m_tracker.SetIgnoreLateTouch(false);
    m_tracker.SetMaxNumActives(1);
    Frame({{3, 100, 100}});
    EXPECT_EQ(Frame({{3, 100, 100}, {4, 900, 100}}), "s3:3;");
    EXPECT_EQ(m_tracker.GetNumContacts(), 1u);
    EXPECT_EQ(Frame({}), "s1:3;");
}

TEST_F(TrackerTest, PairMeasures) {
    // In touch units the fingers go from x 100 and 200 to 90 and 220, so their distance grows from
    // 100 to 130. The pinch is that 30 over the panel's width of 480.
    Frame({{1, 400, 400}, {2, 800, 400}});
    m_panel.Queue(0, {{1, 360, 400}, {2, 880, 400}});
    m_touch.Update();
    const Touch::Contact* a = m_touch.GetContact(0, 1);
    const Touch::Contact* b = m_touch.GetContact(0, 2);
    const FwVector delta = TouchTracker::GetTouchDelta(a, b);
    EXPECT_FLOAT_EQ(delta.X(), 5.0f);  // (-10 + 20) / 2
    EXPECT_FLOAT_EQ(delta.Y(), 0.0f);
    EXPECT_NEAR(TouchTracker::GetTouchPinch(a, b), 30.0f / 480.0f, 1e-6f);
    EXPECT_EQ(TouchTracker::GetTouchPinchVector(a, b, 10.0f).X(), 30.0f);
    // The distance must exceed the threshold: a change of exactly 30 against 30 gives zero.
    EXPECT_EQ(TouchTracker::GetTouchPinchVector(a, b, 30.0f).X(), 0.0f);
    m_tracker.Reset();
    EXPECT_EQ(m_tracker.GetNumContacts(), 0u);
    EXPECT_FALSE(m_tracker.IsDoubleTouch(TouchTracker::kHeld));
}

}  // namespace
