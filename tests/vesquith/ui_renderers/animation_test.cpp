// Renderer animations as the description declares them: the commands' values over their
// windows, empty windows, reset and reverse runs, ping-pong, double triggers, cancels,
// callbacks that trigger again, and banks cleared while running.
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

// One picture (absolute, or relative when `relative`) with the given anim elements.
std::string Picture(std::string const& anims, bool relative = false) {
    // The init element is left open so that the anims become its children; the last literal closes
    // it. With `relative` the 0.9 and 0.1 are read as fractions, without it as plain positions.
    return std::string(R"(<uisystem><gadgets><gadget id="g" type="group"/></gadgets><renderers>
        <renderer id="p" type="picture" gadgetid="g"><init x="0.9" y="0.1" width="10" height="10" )") +
           (relative ? "useRelativePos=\"1\"" : "") + ">" + anims +
           "</init></renderer></renderers></uisystem>";
}

class AnimationTest : public RendererTest {
protected:
    // Parse has to come first: Bank() dereferences the renderer that this looks up by its gadget
    // id.
    PictureGadgetRenderer* P() { return R<PictureGadgetRenderer>("g"); }
    AnimationBank& Bank() { return P()->Animations(); }
    // Counts entries in the factory's running list, not handlers: a handler triggered twice stands
    // in it twice.
    unsigned Running() { return factory.GetRunningAnimations()->Size(); }
};

// Passed to TriggerAnimation by address, so it has to outlive the run that will call it.
struct Counter : IFunctor {
    void Call() override { ++calls; }
    int calls = 0;
};

TEST_F(AnimationTest, CommandsInterpolateLinearlyInTheirOwnWindows) {
    ASSERT_EQ(Parse(Picture(R"(<anim id="a" t1="0" t2="0.25">
        <pos t1="0" t2="0.25" x1="0.9" y1="0" x2="0.5" y2="1"/>
        <col t1="0" t2="0.125" c1="0xff000000" c2="0xffFFFFFF"/></anim>
        <anim id="fade" t1="0" t2="1"><alpha t1="0" t2="1" a1="0" a2="3"/></anim>
        <anim id="clear" t1="0" t2="1"><col t1="0" t2="1" c1="0xff000000" c2="0x0x0000000"/></anim>)",
                            true)),
              0);
    ASSERT_TRUE(Bank().TriggerAnimation("a", nullptr, nullptr));
    // Half of col's window but only a quarter of pos's: each command measures time against its own
    // t1 and t2, not the anim's.
    Animate(0.0625f);
    EXPECT_EQ(P()->GetColour(), 0xFF808080u) << "127.5 rounds away from zero";
    // Time is now 0.125: pos is halfway, 0.9 + (0.5 - 0.9) x 0.5 = 0.7, while col has just reached
    // its end.
    Animate(0.0625f);
    EXPECT_FLOAT_EQ(P()->GetX(), 0.7f);
    EXPECT_EQ(P()->GetColour(), 0xFFFFFFFFu) << "a passed window keeps writing its end value";

    // The cancel writes the start values back, so the colour is opaque black again. The fade below
    // changes only the alpha and relies on that black.
    Bank().CancelAnimation("a");
    ASSERT_TRUE(Bank().TriggerAnimation("fade", nullptr, nullptr));
    // Halfway from 0 to 3 the alpha is 1.5, which without the clamp would not fit into the
    // colour's top byte.
    Animate(0.5f);
    EXPECT_EQ(P()->GetColour(), 0xFF000000u) << "alpha beyond 1 is clamped to 255";
    ASSERT_TRUE(Bank().TriggerAnimation("clear", nullptr, nullptr));
    // One step covers the whole window, so the animation ends within it. With no reset="no" on the
    // anim, the colour returns to c1.
    Animate(1.0f);
    EXPECT_EQ(P()->GetColour(), 0xFF000000u) << "reset to the start values once it ended";
}

// Drives the colour command directly, without a bank or a handler. In the first row at 0.25 the
// bytes mix apart: 16 to 128 gives 44 (0x2C), 32 to 64 gives 40 (0x28), 64 to 32 gives 56 (0x38)
// and 128 to 16 gives 100 (0x64). A carry between bytes would show up in a neighbour.
TEST_F(AnimationTest, EachColourChannelMixesInItsOwnByteAfterEveryRetarget) {
    ASSERT_EQ(Parse(Picture("")), 0);
    const struct {
        Colour from, to;
        float t;
        Colour expected;
    } rows[] = {
        {0x10204080u, 0x80402010u, 0.25f, 0x2C283864u},
        {0x00FF0001u, 0xFF00FF02u, 0.5f, 0x80808002u},  // 127.5 rounds up, 1.5 too
        {0x10204080u, 0x80402010u, 0.0f, 0x10204080u},
        {0x10204080u, 0x80402010u, 1.0f, 0x80402010u},
    };
    // One animation for every row: each row's target replaces the one before.
    AnimateColour colour;
    // SetTime writes into the bound renderer, so the binding has to come before the loop.
    colour.Bind(P());
    for (auto const& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << row.from << " to " << row.to << " at " << row.t);
        // The window runs from 0 to 1, which makes row.t the mixing fraction itself.
        colour.SetTarget(0, row.from, 1, row.to);
        colour.SetTime(row.t);
        EXPECT_EQ(P()->GetColour(), row.expected);
    }
}

TEST_F(AnimationTest, AnEmptyWindowJumpsToItsEndWithoutNaN) {
    // Dividing by the window's length would give 0 / 0 here. The anim needs reset="no", or the
    // start values would be back before the position is read.
    ASSERT_EQ(Parse(Picture(R"(<anim id="jump" t1="0.5" t2="0.5" reset="no">
        <pos t1="0.5" t2="0.5" x1="0" y1="0" x2="100" y2="50"/></anim>)")),
              0);
    ASSERT_TRUE(Bank().TriggerAnimation("jump", nullptr, nullptr));
    // The step is shorter than t1 = 0.5, yet it ends the run: the handler starts at its own t1,
    // not at 0, and has no length left to play.
    Animate(0.1f);
    EXPECT_FLOAT_EQ(P()->AbsoluteX(), 100);
    EXPECT_FLOAT_EQ(P()->AbsoluteY(), 50);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(AnimationTest, ResetReverseAndPingPongFollowTheTable) {
    ASSERT_EQ(Parse(Picture(R"(
        <anim id="keep" t1="0" t2="1" reset="no"><mod t1="0" t2="1" v1="0" v2="1"/>
          <pos t1="0" t2="1" x1="0" y1="0" x2="10" y2="0"/></anim>
        <anim id="back" t1="0" t2="1" mode="1" reset="no"><pos t1="0" t2="1" x1="0" y1="0" x2="10" y2="0"/></anim>
        <anim id="pp" t1="0" t2="1" pingpong="yes" autostart="yes"><alpha t1="0" t2="1" a1="0" a2="1"/></anim>
        <anim id="empty" t1="0" t2="1"></anim>
        <anim id="unknowns" t1="0" t2="1"><wobble/></anim>
        <anim id="twentybytesanimnames" t1="0" t2="1"><alpha a1="0" a2="1" t1="0" t2="1"/></anim>
        <anim id="morph" t1="0" t2="1"><morph t1="0" t2="1" tlx="1"/></anim>)")),
              0);
    EXPECT_TRUE(Bank().IsAnimating("pp")) << "autostart";
    // An anim without a command the parser knows gets no handler, so a lookup by its id gives
    // null.
    EXPECT_EQ(Bank().GetHandler("empty"), nullptr);
    EXPECT_EQ(Bank().GetHandler("unknowns"), nullptr);
    // The name has 20 characters and is stored without its last one. The lookup does not cut its
    // argument, so only the 19-character form matches.
    EXPECT_EQ(Bank().GetHandler("twentybytesanimnames"), nullptr) << "ids are cut to 19 bytes";
    EXPECT_NE(Bank().GetHandler("twentybytesanimname"), nullptr);
    EXPECT_NE(Bank().GetHandler("morph"), nullptr) << "a picture has corners to morph";

    ASSERT_TRUE(Bank().TriggerAnimation("keep", nullptr, nullptr));
    Animate(1.0f);
    EXPECT_FLOAT_EQ(P()->AbsoluteX(), 10) << "reset=no keeps the end values";
    // A reverse handler stands at t1 the first time: one step ends it there.
    ASSERT_TRUE(Bank().TriggerAnimation("back", nullptr, nullptr));
    Animate(0.25f);
    EXPECT_FALSE(Bank().IsAnimating("back"));
    EXPECT_FLOAT_EQ(P()->AbsoluteX(), 0);
    // This run starts at t2 = 1, and a step of 0.25 leaves it at 0.75, so x is 7.5.
    ASSERT_TRUE(Bank().TriggerAnimation("back", nullptr, nullptr));
    Animate(0.25f);
    EXPECT_FLOAT_EQ(P()->AbsoluteX(), 7.5f) << "later runs go from t2 back to t1";
    // Progress counts the part already played, not the position: a reverse run standing at 0.75
    // has done 0.25.
    EXPECT_FLOAT_EQ(Bank().GetAnimationProgress("back"), 1 - 0.75f);

    // Ping-pong turns at each end and never ends.
    Bank().CancelAnimation("back");
    // Three more seconds on a one-second animation, enough to pass both ends and to finish a run
    // that did not turn.
    for (int i = 0; i < 6; ++i) Animate(0.5f);
    EXPECT_TRUE(Bank().IsAnimating("pp"));
    // The call reports success, but the mode read back is forward: true does not mean that a
    // ping-pong handler took the mode it was given.
    EXPECT_TRUE(Bank().SetAnimationMode("pp", AnimationHandler::kReverse));
    EXPECT_EQ(Bank().GetHandler("pp")->GetMode(), AnimationHandler::kForward);
}

TEST_F(AnimationTest, DoubleTriggersAdvanceTwiceAndCancelRemovesEveryEntry) {
    ASSERT_EQ(
        Parse(Picture(
            R"(<anim id="m" t1="0" t2="1"><pos t1="0" t2="1" x1="0" y1="0" x2="100" y2="0"/></anim>)")),
        0);
    Counter counter;
    ASSERT_TRUE(Bank().TriggerAnimation("m", &counter, nullptr));
    ASSERT_TRUE(Bank().TriggerAnimation("m", &counter, nullptr));
    // Both entries step the same handler by 0.25, so it stands at 0.5 and x is 50.
    Animate(0.25f);
    EXPECT_FLOAT_EQ(P()->AbsoluteX(), 50) << "listed twice: two steps a frame";
    EXPECT_TRUE(Bank().CancelAnimation("m"));
    EXPECT_EQ(Running(), 0u) << "a cancel takes every entry of the handler";
    EXPECT_FLOAT_EQ(P()->AbsoluteX(), 0) << "a cancel writes the start values";
    EXPECT_EQ(counter.calls, 0) << "no callback on a cancel";
    EXPECT_FALSE(Bank().CancelAnimation("m")) << "not running any more";

    ASSERT_TRUE(Bank().TriggerAnimation("m", &counter, nullptr));
    ASSERT_TRUE(Bank().TriggerAnimation("m", &counter, nullptr));
    // The two steps add up to 1.5 and pass t2 = 1 within this frame. One entry leaves with its
    // callback, the other stays for a run of its own.
    Animate(0.75f);
    EXPECT_EQ(counter.calls, 1);
    // A single entry is left, so this frame only reaches 0.75 and the next one ends the run.
    Animate(0.75f);
    Animate(0.75f);
    EXPECT_EQ(counter.calls, 2) << "the second entry plays it once more, with its own callback";
}

TEST_F(AnimationTest, ACallbackThatTriggersAZeroLengthAnimationAgainStepsNextFrame) {
    ASSERT_EQ(
        Parse(Picture(R"(<anim id="z" t1="0" t2="0"><alpha t1="0" t2="0" a1="0" a2="1"/></anim>)")),
        0);
    // Triggers its own animation from inside the update that ended it, so the running list grows
    // while it is being walked.
    struct Again : IFunctor {
        void Call() override {
            ++calls;
            bank->TriggerAnimation("z", this, nullptr);
        }
        AnimationBank* bank = nullptr;
        int calls = 0;
    } again;
    again.bank = &Bank();
    ASSERT_TRUE(Bank().TriggerAnimation("z", &again, nullptr));
    Animate(0.1f);
    EXPECT_EQ(again.calls, 1);
    // The new entry is listed but not yet stepped. Stepping it in the same frame would end it at
    // once and call back again, without end.
    EXPECT_EQ(Running(), 1u);
    Animate(0.1f);
    EXPECT_EQ(again.calls, 2);
}

TEST_F(AnimationTest, DestroyingARendererWhileItAnimatesUnlistsItsHandlers) {
    ASSERT_EQ(
        Parse(Picture(
            R"(<anim id="r" t1="0" t2="1" repeat="yes"><alpha t1="0" t2="1" a1="0" a2="1"/></anim>)")),
        0);
    // A repeating animation does not leave the list by itself, so the empty list below can only
    // come from Clear.
    ASSERT_TRUE(Bank().TriggerAnimation("r", nullptr, nullptr));
    ASSERT_EQ(Running(), 1u);
    Bank().Clear();
    EXPECT_EQ(Running(), 0u);
    // Steps once more after the handlers are gone: an entry left behind would be used here.
    Animate(0.1f);
}

TEST_F(AnimationTest, HandlersInOtherModesStandStillAndEndersLeaveInListOrder) {
    ASSERT_EQ(
        Parse(Picture(R"(<anim id="a" t1="0" t2="0.1"><mod v1="0" v2="1" t1="0" t2="0.1"/></anim>
        <anim id="b" t1="0" t2="0.1"><mod v1="0" v2="1" t1="0" t2="0.1"/></anim>
        <anim id="s" t1="0" t2="0.1" mode="5"><mod v1="0" v2="1" t1="0" t2="0.1"/></anim>)")),
        0);
    std::vector<std::string> order;
    // Both logs write into the one vector by reference, so it records the order of the callbacks
    // across the two animations.
    struct Log : IFunctor {
        Log(std::vector<std::string>& o, std::string n) : out(o), name(std::move(n)) {}
        void Call() override { out.push_back(name); }
        std::vector<std::string>& out;
        std::string name;
    } a(order, "a"), b(order, "b");
    Bank().TriggerAnimation("a", &a, nullptr);
    Bank().TriggerAnimation("b", &b, nullptr);
    Bank().TriggerAnimation("s", nullptr, nullptr);
    // Far past t2 = 0.1, so "a" and "b" end in the same update. Removing "a" must not make the
    // walk skip "b".
    Animate(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Running(), 1u);
    // Mode 5 is neither stepped nor ended: the handler keeps its time and its place in the list
    // until Shutdown empties it.
    EXPECT_FLOAT_EQ(Bank().GetHandler("s")->GetCurrentTime(), 0);
    factory.Shutdown();
    EXPECT_EQ(Running(), 0u);
}

}  // namespace
}  // namespace ui_render_test
