// The pad device over the host's controller: bit translation, masks, locks, the handler and a
// failing read.
#include "misc/inputdevice/pad.h"

#include <gtest/gtest.h>

#include <vector>

#include "host_input.h"
#include "misc/inputdevice/inputdevice.h"

namespace {

namespace pad = quv::inputdevice::pad;
using quv_ui_test::HostFrame;
using D = pad::Data;

// Runs the pad device one host frame at a time and compares the bits it reports. Frame feeds the
// host commands, lets the host take a sample, then reads it through pad::Update, so a test sees
// what a program would see in that frame. Record is the device handler that SetUp installs, and it
// appends to g_handled, which the handler test compares. The masks, locks and held buttons live in
// the pad module and not in the fixture, so SetUp and TearDown start and end the module around
// each test.
std::vector<uint32_t> g_handled;
void Record(const pad::Data* d) {
    g_handled.push_back(d->paddata);
}

class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        kivTestReset();
        pad::InitParam param;
        ASSERT_EQ(pad::Init(param), 0);
        pad::SetDeviceHandler(&Record);
        // The vector is global, so without this the calls of an earlier test would still be in it.
        g_handled.clear();
    }
    // Locks are counted, so the loop unlocks until none is left; a test that stops between Lock
    // and Unlock would otherwise pass its lock on.
    void TearDown() override {
        pad::SetDeviceHandler(nullptr);
        while (pad::IsLocked()) pad::Unlock();
        pad::End();
        kivTestReset();
    }
    // One frame: host commands, a sample, the pad's read; the reported bits.
    uint32_t Frame(std::initializer_list<const char*> commands = {}) {
        HostFrame(commands);
        const pad::Data *cur = nullptr, *prev = nullptr;
        EXPECT_EQ(pad::Update(0.0f, &cur, &prev), 0);
        return cur->paddata;
    }
};

TEST_F(PadTest, TranslatesPlatformBitsAndSticks) {
    EXPECT_EQ(Frame({"press circle", "press up", "press volup"}),
              D::PAD_ENTER | D::PAD_UP | D::PAD_VOL_PLUS);
    EXPECT_EQ(Frame({"release circle", "release up", "release volup", "press l", "press select"}),
              D::PAD_L | D::PAD_SELECT);
}

TEST_F(PadTest, MaskedButtonsStayHiddenUntilReleased) {
    // A set_mask of 0 leaves the mask as it is, since the loop calls SetMask only for other
    // values. The rows form one sequence, and each depends on the buttons held by the rows before.
    struct Step {
        std::initializer_list<const char*> commands;
        uint32_t set_mask;
        uint32_t reported;
    } steps[] = {
        {{"press circle", "press up"}, 0, D::PAD_ENTER | D::PAD_UP},
        {{}, D::PAD_ENTER, D::PAD_UP},
        // Still held: a mask bit ends only when its own button changes.
        {{}, 0, D::PAD_UP},
        {{}, 0, D::PAD_UP},
        {{"release up"}, 0, 0},
        {{}, 0, 0},
        {{"release circle"}, 0, 0},
        {{"press circle"}, 0, D::PAD_ENTER},
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(frame++);
        if (s.set_mask) pad::SetMask(s.set_mask);
        EXPECT_EQ(Frame(s.commands), s.reported);
    }
    // The release of circle ended the last mask bit, which is why the final press was reported.
    EXPECT_EQ(pad::GetMask(), 0u);
    EXPECT_EQ(pad::SetMask(0), 0u);
}

TEST_F(PadTest, ButtonsHeldThroughALockComeBackOnlyAsNewPresses) {
    EXPECT_EQ(Frame({"press cross"}), D::PAD_ESCAPE);
    pad::Lock();
    pad::Lock();
    // Right goes down while locked and cross was down before, so both count as held through the
    // lock.
    EXPECT_EQ(Frame({"press right"}), 0u);
    pad::Unlock();
    EXPECT_TRUE(pad::IsLocked());
    pad::Unlock();
    pad::Unlock();  // below zero changes nothing
    EXPECT_FALSE(pad::IsLocked());
    EXPECT_EQ(Frame(), 0u);  // both still held: no press at Unlock
    EXPECT_EQ(Frame({"release cross"}), 0u);
    // Right was never released, so it stays hidden here and only the new press of cross is
    // reported.
    EXPECT_EQ(Frame({"press cross"}), D::PAD_ESCAPE);
}

TEST_F(PadTest, HandlerSeesChangesAndHeldButtonsOnly) {
    Frame();
    Frame({"press square"});
    Frame();
    Frame({"release square"});
    Frame();
    // The five frames are idle, press, held, release and idle. The press and the held frame each
    // give PAD_DISPLAY, the release gives 0 because the bits changed, and the idle frames call
    // nothing.
    EXPECT_EQ(g_handled, (std::vector<uint32_t>{D::PAD_DISPLAY, D::PAD_DISPLAY, 0}));
}

TEST_F(PadTest, AFailingReadKeepsLastFrameAndTheLayerStillRunsListeners) {
    EXPECT_EQ(Frame({"press start"}), D::PAD_START);
    struct Counting : quv::inputdevice::InputListener {
        int calls = 0;
        uint32_t seen = 0;
        void OnUpdate(const quv::inputdevice::Data* d) override {
            ++calls;
            // The current bits go in the low half and the previous ones 16 higher, so one
            // comparison checks both.
            seen = d->m_pad_data->paddata | d->m_pad_data_pre->paddata << 16;
            ASSERT_NE(d->m_touch_data, nullptr);
            ASSERT_NE(d->m_motion_data, nullptr);
        }
    };
    auto* counting = new Counting;
    quv::inputdevice::InputListenerPtr listener(counting);
    ASSERT_EQ(quv::inputdevice::AddInputListener(listener), 0);
    EXPECT_EQ(quv::inputdevice::AddInputListener(listener), -1);
    kivTestSetPadReadError(-5);
    HostFrame({"release start"});
    EXPECT_NE(quv::inputdevice::Update(0.0f), 0);
    EXPECT_EQ(counting->calls, 1);
    // The release reached the host but the read failed, so current and previous both still show
    // start.
    EXPECT_EQ(counting->seen, D::PAD_START | D::PAD_START << 16);
    kivTestSetPadReadError(0);
    HostFrame();
    quv::inputdevice::Update(0.0f);
    EXPECT_EQ(counting->calls, 2);
    // With the read working again the release arrives: current is 0 and previous is the frame that
    // was kept.
    EXPECT_EQ(counting->seen, 0u | D::PAD_START << 16);
    EXPECT_EQ(quv::inputdevice::DelInputListener(listener), 0);
    EXPECT_EQ(quv::inputdevice::DelInputListener(listener), -1);
}

}  // namespace
