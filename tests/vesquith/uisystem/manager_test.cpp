// The UI manager: pointer axes, input routing in both control models, contexts, Suspend,
// repeated parses and Reset.
#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::Joined;
using ui_test::Log;
using ui_test::RecordingListener;
using ui_test::UiFixture;

// Bounds give the centre of a box, and the 480 x 272 canvas leaves the numbers unscaled. The box
// of "play" thus spans x 80 to 120 and y 40 to 60, the one of "quit" x 280 to 320 at the same
// height. "main" is a nanny, "dialog" is not, and "busy" stands outside the context rules; the
// tests below depend on these differences.
const char kScreens[] = R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>
  <gadget id="screens" type="group">
    <gadget id="main" type="group" nanny="yes">
      <gadget id="play" type="button"/><gadget id="quit" type="button"/></gadget>
    <gadget id="busy" type="button" contextual="no"/></gadget>
  <gadget id="layer" type="group">
    <gadget id="dialog" type="group"><gadget id="ok" type="button"/></gadget></gadget>
</gadgets><renderers>
  <renderer id="rplay" type="test" gadgetid="play"><bounds x="100" y="50" w="40" h="20"
    mode="kHotspot"/></renderer>
  <renderer id="rquit" type="test" gadgetid="quit"><bounds x="300" y="50" w="40" h="20"
    mode="kHotspot"/></renderer>
</renderers></uisystem>)";

// Both contexts exist from the start but neither is switched to, so a test begins without a
// current context.
class ManagerTest : public UiFixture {
protected:
    // The base SetUp comes first because Parse needs an initialised manager, and the contexts come
    // last because they name gadgets that Parse creates.
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(Parse(kScreens), 0);
        // The first id names the root gadget of the context, the second the gadget that gets the
        // focus by default.
        mainContext = ui.CreateContext("main", "play");
        dialogContext = ui.CreateContext("dialog", "ok");
        ASSERT_NE(mainContext, nullptr);
        ASSERT_NE(dialogContext, nullptr);
    }
    // Contexts are dropped while the manager still has its gadgets, so the base TearDown comes
    // last. A test that has dropped one itself sets the pointer to null, and DropContext then
    // receives null.
    void TearDown() override {
        ui.DropContext(mainContext);
        ui.DropContext(dialogContext);
        UiFixture::TearDown();
    }
    UiContext* mainContext = nullptr;
    UiContext* dialogContext = nullptr;
};

// The rows share one pointer, so each starts where the last one left it. A single x action leaves
// it at (100, 50). Two x actions count as two: the last value, 310, wins and the missing y becomes
// 0. Three axis actions change nothing. In the last row the button is not counted and the order of
// the axes does not matter, which gives (300, 50).
TEST_F(ManagerTest, OnlyExactlyTwoAxisActionsMoveThePointer) {
    ui.SetControlModel(kControlModelPointer);
    const struct {
        const char* name;
        std::vector<std::pair<Action, float>> actions;
        float x, y;
    } rows[] = {
        {"x and y", {{9, 100}, {10, 50}}, 100, 50},
        {"x only", {{9, 300}}, 100, 50},
        {"two x", {{9, 300}, {9, 310}}, 310, 0},
        {"three", {{9, 1}, {10, 2}, {9, 3}}, 310, 0},
        {"y then x with a button", {{10, 50}, {0, 1}, {9, 300}}, 300, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<InputAction> storage;
        // All actions are stored before the next loop takes their addresses; mixing the two steps
        // would leave dangling pointers when the vector grows.
        for (const auto& a : row.actions) storage.emplace_back(a.first, a.second);
        InputActions actions;
        for (InputAction& a : storage) actions.PushBack(&a);
        ui.HandleInput(actions);
        float x, y, z;
        ui.GetPointer().GetPosition(x, y, z);
        EXPECT_FLOAT_EQ(x, row.x);
        EXPECT_FLOAT_EQ(y, row.y);
    }
}

// The position comes from the axis actions of the same list, so one HandleInput call moves the
// pointer, finds the gadget, focuses or selects it and then delivers what is in the list.
TEST_F(ManagerTest, PointerFocusesTheGadgetUnderItThenDeliversTheActions) {
    ASSERT_TRUE(ui.SwitchContext(mainContext));
    G("main")->HandoffEvent(nullptr, kShow);
    ui.SetControlModel(kControlModelPointer);
    RecordingListener spy("quit", {kActionPrimary});
    G("quit")->AddListener(&spy);
    // (300, 50) is the centre of the "quit" box. Action 0 is the one the spy consumes as
    // kActionPrimary.
    InputAction x(9, 300), y(10, 50), primary(0, 0.5f);
    InputActions actions;
    actions.PushBack(&x);
    actions.PushBack(&y);
    actions.PushBack(&primary);
    ui.HandleInput(actions);
    EXPECT_TRUE(G("main")->IsFocused()) << "the nanny took the focus request";
    EXPECT_TRUE(G("quit")->IsSelected());
    EXPECT_EQ(UiManager::GetPrimaryFocusGadget(), G("main"));
    // HandleInput takes consumed actions out of the caller's list: three went in, and the two axis
    // actions remain.
    EXPECT_EQ(actions.Size(), 2u) << "quit consumed the primary action";
    // Nothing under the pointer: nothing delivered.
    Log().clear();
    // (470, 260) lies outside both boxes, so the primary action stays in the list although the spy
    // is still attached.
    InputAction x2(9, 470), y2(10, 260);
    InputActions miss;
    miss.PushBack(&x2);
    miss.PushBack(&y2);
    miss.PushBack(&primary);
    ui.HandleInput(miss);
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(miss.Size(), 3u);
    // The spy lives on the stack of this test while the gadget lives until TearDown, so it has to
    // be detached here.
    G("quit")->RemoveListener(&spy);
}

// Whether an action was consumed shows only in the size of the list. Nothing takes `right` out of
// it, so the same list serves every step.
TEST_F(ManagerTest, FocusModelDeliversToThePrimaryFocus) {
    InputAction right(15, 1);
    InputActions actions;
    actions.PushBack(&right);
    ui.HandleInput(actions);
    EXPECT_EQ(actions.Size(), 1u) << "no context: not delivered";
    ASSERT_TRUE(ui.SwitchContext(mainContext));
    EXPECT_TRUE(G("play")->IsVisible());
    EXPECT_FALSE(G("play")->IsFocused()) << "nannied: the menu took the focus";
    EXPECT_TRUE(G("main")->IsFocused());
    EXPECT_EQ(UiManager::GetPrimaryFocusGadget(), G("main"));
    // "dialog" is no nanny, so its default focus "ok" takes the focus itself, unlike "play" under
    // "main".
    ASSERT_TRUE(ui.SwitchContext(dialogContext));
    EXPECT_TRUE(G("ok")->IsFocused());
    EXPECT_TRUE(G("main")->IsFocused()) << "keeps its focus for when its context returns";
    ui.Suspend();
    ui.HandleInput(actions);
    EXPECT_EQ(actions.Size(), 1u) << "suspended";
    ui.Resume();
    ui.HandleInput(actions);
    EXPECT_EQ(actions.Size(), 1u) << "a button does not consume navigation";
    // A model value that is neither focus nor pointer leaves the input undelivered.
    ui.SetControlModel(static_cast<ControlModel>(5));
    ui.HandleInput(actions);
    EXPECT_EQ(actions.Size(), 1u);
}

// Contexts form a stack with the current one on top, and a context can be on it only once. Events
// to a contextual gadget outside the current context are stopped before they change its state.
TEST_F(ManagerTest, ContextsStackSwallowAndComeBack) {
    ASSERT_TRUE(ui.SwitchContext(mainContext));
    ASSERT_TRUE(ui.SwitchContext(dialogContext));
    EXPECT_EQ(UiManager::ms_currentContext, dialogContext);
    EXPECT_FALSE(ui.SwitchContext(mainContext)) << "already on the stack, even below the top";
    EXPECT_EQ(UiManager::ms_currentContext, dialogContext);
    // True means that the event was stopped, not that it was carried out: "play" stays visible.
    // For "busy" below, false goes together with an event that did take effect.
    EXPECT_TRUE(G("play")->HandoffEvent(nullptr, kHide)) << "out of context: swallowed";
    EXPECT_TRUE(G("play")->IsVisible());
    EXPECT_FALSE(G("busy")->HandoffEvent(nullptr, kShow)) << "non-contextual stays live";
    EXPECT_TRUE(G("busy")->IsVisible());
    // Cancelling the context below the top removes it and makes the front current again.
    EXPECT_TRUE(ui.CancelContext(mainContext));
    // Its gadgets are out of context: only kDeactivate of the default focus's parent gets in.
    EXPECT_TRUE(G("main")->IsFocused());
    EXPECT_FALSE(G("main")->IsActive());
    EXPECT_FALSE(G("play")->IsActive());
    EXPECT_TRUE(G("main")->IsVisible());
    // The first cancel took the context off the stack, so the second finds nothing to remove and
    // leaves the dialog current.
    EXPECT_FALSE(ui.CancelContext(mainContext));
    EXPECT_EQ(UiManager::ms_currentContext, dialogContext);
    EXPECT_TRUE(G("ok")->IsInCurrentUiContext());
    // With the last context gone there is neither a current context nor a primary focus, although
    // gadgets may still carry their focused state.
    EXPECT_TRUE(ui.CancelContext(dialogContext));
    EXPECT_EQ(UiManager::ms_currentContext, nullptr);
    EXPECT_EQ(UiManager::GetPrimaryFocusGadget(), nullptr);
}

// The dialog is on top when it is dropped, so the drop has to make "main" current again. Otherwise
// ms_currentContext would keep pointing at a context that no longer exists.
TEST_F(ManagerTest, DroppingAStackedContextTakesItOffFirst) {
    ASSERT_TRUE(ui.SwitchContext(mainContext));
    ASSERT_TRUE(ui.SwitchContext(dialogContext));
    ui.DropContext(dialogContext);
    // Keeps TearDown from dropping the same context twice.
    dialogContext = nullptr;
    EXPECT_EQ(UiManager::ms_currentContext, mainContext);
    EXPECT_TRUE(ui.CancelContext(mainContext));
    // An id that matches no gadget gives no context at all.
    EXPECT_EQ(ui.CreateContext("nobody", nullptr), nullptr);
}

TEST_F(ManagerTest, SuspendStopsUpdatesButNotRendering) {
    *G("play")->GetState() |= kStateVisible;
    // The visible flag is written straight into the state, without an event, and the log is
    // emptied afterwards. It then holds only what Update and Render add.
    Log().clear();
    ui.Suspend();
    ui.Update(nullptr);
    ui.Render();
    EXPECT_EQ(Joined(), "render rplay render rquit");
}

// Parses and shuts down 100 times on one manager. A single block left behind per round would raise
// the net count by 100.
TEST(UiManagerPool, RepeatedParsesAndShutdownsLeaveThePoolUnchanged) {
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    ui_test::TestRendererFactory renderers;
    UiManager ui;
    // Taken once the manager exists but before its first Initialise, so the comparison covers
    // exactly what the rounds allocate and free.
    const unsigned before = pool.GetPool()->GetNetAllocatedCount();
    for (int i = 0; i < 100; ++i) {
        ui.Initialise(pool, nullptr, kControlModelFocus);
        // Parse takes a writable buffer, so every round gets its own copy of the constant text.
        // The size passed leaves out the terminating zero.
        std::vector<char> buffer(kScreens, kScreens + sizeof kScreens);
        ASSERT_EQ(ui.Parse(buffer.data(), sizeof kScreens - 1, &renderers, nullptr), 0);
        ui.Shutdown();
    }
    EXPECT_EQ(pool.GetPool()->GetNetAllocatedCount(), before);
    EXPECT_EQ(renderers.live, 0);
}

}  // namespace

namespace {

// Reset is followed by a Shutdown and a full second round on the same manager, which shows that no
// stale pointer is left in its members.
TEST(UiManagerPool, ResetForgetsEverythingThatLivedInThePool) {
    Memory::MemoryPoolID pool(0xFFFFFFFDu);
    ui_test::TestRendererFactory renderers;
    UiSystem::UiManager ui;
    ui.Initialise(pool, nullptr, UiSystem::kControlModelFocus);
    std::vector<char> buffer(kScreens, kScreens + sizeof kScreens);
    ASSERT_EQ(ui.Parse(buffer.data(), sizeof kScreens - 1, &renderers, nullptr), 0);
    UiSystem::UiContext* context = ui.CreateContext("main", nullptr);
    ASSERT_TRUE(ui.SwitchContext(context));
    // Collected before Reset, because afterwards the node tree can no longer be walked. The roots
    // are enough here: neither renderer of kScreens has children.
    std::vector<UiSystem::IGadgetRenderer*> made;
    for (UiSystem::RendererNode* node : ui.GetParser().GetRendererRoots())
        made.push_back(node->renderer);
    ui.Reset();
    EXPECT_EQ(ui.GetRoot(), nullptr);
    EXPECT_EQ(ui.FindGadget("main"), nullptr);
    EXPECT_EQ(ui.GetDataBag().GetFirstHeader(), nullptr);
    // The current context is a static member, so it would outlive the manager's own state if Reset
    // did not clear it.
    EXPECT_EQ(UiSystem::UiManager::ms_currentContext, nullptr);
    ui.Shutdown();  // safe on the constructed state
    // The renderers are the application's: the pool reset does not destroy them.
    for (UiSystem::IGadgetRenderer* renderer : made) renderers.DestroyGadgetRenderer(renderer);
    ui.Initialise(pool, nullptr, UiSystem::kControlModelFocus);
    std::vector<char> again(kScreens, kScreens + sizeof kScreens);
    EXPECT_EQ(ui.Parse(again.data(), sizeof kScreens - 1, &renderers, nullptr), 0);
    EXPECT_NE(ui.FindGadget("main"), nullptr);
    ui.Shutdown();
    // Covers both rounds: the renderers destroyed by hand after Reset and those that the last
    // Shutdown gives back.
    EXPECT_EQ(renderers.live, 0);
}

}  // namespace
