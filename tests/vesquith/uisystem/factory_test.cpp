// Gadget factory and built-ins: first registration wins, group navigation and child focus,
// the multistate value, drop order.
#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::Joined;
using ui_test::Log;
using ui_test::UiFixture;

// A button that logs its destruction, to see the drop order.
class LoggedButton : public ButtonGadget {
public:
    // The id is kept in a string of the class's own, so the destructor can log it without asking
    // the base for it. The builder below also adds a group ability, which lets these buttons be
    // nested in the drop order test.
    void Initialise(const char* id, const char* type) override {
        ButtonGadget::Initialise(id, type);
        name = id;
    }
    ~LoggedButton() override { Log().push_back("drop " + name); }
    std::string name;
};
using LoggedButtonBuilder =
    AbilityGadgetBuilder<LoggedButton, IShowableAbility, IActivatableAbility, IFocusableAbility,
                         ISelectableAbility, IGroupAbility>;

using FactoryTest = UiFixture;

TEST_F(FactoryTest, TheFirstRegistrationOfANameWins) {
    UiFactory& factory = ui.GetFactory();
    IGadgetBuilder* builtIn = factory.GetBuilderFromGadgetType("view").builder;
    ASSERT_NE(builtIn, nullptr);
    // The name "view" is already taken, so this builder must not replace the built-in one. The
    // pointer saved above is what the later lookup is compared with.
    factory.RegisterGadgetBuilder("view", PoolNew<LoggedButtonBuilder>(pool));
    // A null builder can be registered without harm to the lookup, which then gives null for that
    // name.
    factory.RegisterGadgetBuilder("logged", nullptr);
    EXPECT_EQ(factory.GetBuilderFromGadgetType("view").builder, builtIn);
    EXPECT_EQ(factory.GetBuilderFromGadgetType("logged").builder, nullptr);
    EXPECT_EQ(factory.CreateGadget("x", "nothing"), nullptr);
    const struct {
        const char* type;
        bool group, resource, data, focus;
    } rows[] = {{"group", true, false, false, true},       {"view", true, true, false, true},
                {"multistate", false, false, false, true}, {"button", false, false, false, true},
                {"data", false, false, true, true},        {"deco", false, false, false, false}};
    // The table fixes which abilities each built-in type is made with. Only "view" can hold
    // resources, only "data" has the data ability, and "deco" has none of the four, though like
    // the rest it can be shown.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        GadgetBase* g = factory.CreateGadget("x", row.type);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Find<IGroupAbility>() != nullptr, row.group);
        EXPECT_EQ(g->Find<IResourceAbility>() != nullptr, row.resource);
        EXPECT_EQ(g->Find<IDataAbility>() != nullptr, row.data);
        EXPECT_EQ(g->Find<IFocusableAbility>() != nullptr, row.focus);
        EXPECT_NE(g->Find<IShowableAbility>(), nullptr);
        factory.DropGadget(g, row.type);
    }
}

TEST_F(FactoryTest, AbilitiesAddedAfterTheBuildAreDroppedWithTheirGadget) {
    UiFactory& factory = ui.GetFactory();
    const struct {
        const char* type;
        int added;
    } rows[] = {{"deco", 1}, {"button", 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        GadgetBase* g = factory.CreateGadget("x", row.type);
        ASSERT_NE(g, nullptr);
        IGadgetAbility* first = nullptr;
        for (int i = 0; i < row.added; ++i) {
            // Neither "deco" nor "button" is built with a resource ability, so whatever Find
            // returns below must come from this loop. Nothing here frees the added abilities:
            // dropping the gadget has to take them along.
            auto* extra = PoolNew<IResourceAbility>(pool, g);
            ASSERT_NE(extra, nullptr);
            g->AddAbility(extra);
            if (!first) first = extra;
        }
        // With three abilities of one type on the button, Find gives the one added first, so later
        // additions do not hide earlier ones.
        EXPECT_EQ(g->Find<IResourceAbility>(), first);
        EXPECT_NE(g->Find<IShowableAbility>(), nullptr) << "the built abilities are kept";
        factory.DropGadget(g, row.type);
    }
}

TEST_F(FactoryTest, GroupNavigationWrapsAndHandsNoEvents) {
    const struct {
        int children;
        unsigned start;
        EventType action;
        unsigned expected;
    } rows[] = {{3, 2, kActionNavigateRight, 0}, {3, 0, kActionNavigateLeft, 2},
                {3, 1, kActionNavigateDown, 2},  {3, 1, kActionNavigateUp, 0},
                {1, 0, kActionNavigateRight, 0}, {0, 0, kActionNavigateLeft, 0}};
    // With three children, right from 2 wraps to 0 and left from 0 wraps to 2; down steps like
    // right and up like left. A group without children must stay at 0, where a plain modulo by the
    // child count would divide by zero.
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.children << " children from " << row.start);
        // Restarting the ui clears the previous row's tree, so the ids "g" and "c0" refer to this
        // row's gadgets only.
        ui.Shutdown();
        ui.Initialise(pool, &resources, kControlModelFocus);
        std::string xml = R"(<uisystem><gadgets><gadget id="g" type="group">)";
        for (int i = 0; i < row.children; ++i)
            xml += "<gadget id=\"c" + std::to_string(i) + "\" type=\"button\"/>";
        ASSERT_EQ(Parse(xml + "</gadget></gadgets></uisystem>"), 0);
        auto* group = static_cast<GroupGadget*>(G("g"));
        group->SetFocusedItemIdx(row.start);
        EXPECT_TRUE(group->HandoffEvent(group, row.action));
        EXPECT_EQ(group->GetFocusedItemIdx(), row.expected);
        for (int i = 0; i < row.children; ++i) {
            GadgetBase* child = G(("c" + std::to_string(i)).c_str());
            // Exactly the child at the new index is selected, even with a single child whose index
            // does not change. Navigation selects and does not activate, hence the check after
            // this one.
            EXPECT_EQ(child->IsSelected(), unsigned(i) == row.expected) << i;
            EXPECT_FALSE(child->IsActive());
        }
    }
}

TEST_F(FactoryTest, DefaultAttributeAndFocusFromAChild) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group" default="2">
        <gadget id="a" type="button"/><gadget id="b" type="button"/></gadget>
        <gadget id="stranger" type="button"/></gadgets></uisystem>)"),
              0);
    auto* group = static_cast<GroupGadget*>(G("g"));
    EXPECT_EQ(group->GetFocusedItemIdx(), 0u) << "parsed before its children were added";
    // A focus request whose source is a child focuses the group and moves its index to that child,
    // here from 0 to 1.
    EXPECT_TRUE(group->HandoffEvent(G("b"), kFocus));
    EXPECT_TRUE(group->IsFocused());
    EXPECT_EQ(group->GetFocusedItemIdx(), 1u);
    // The blur comes first so that the last check speaks for the stranger's request and not for
    // focus left over from "b". That request returns false and the group is focused all the same,
    // so the return value does not tell whether focus was taken.
    group->HandoffEvent(nullptr, kBlur);
    EXPECT_FALSE(group->HandoffEvent(G("stranger"), kFocus)) << "as GadgetBase";
    EXPECT_TRUE(group->IsFocused());
}

TEST_F(FactoryTest, UnconsumedActionsAreOfferedToTheGroupTwice) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group">
        <gadget id="a" type="button"/></gadget></gadgets></uisystem>)"),
              0);
    ui_test::RecordingListener spy("g");
    G("g")->AddListener(&spy);
    InputAction primary(0, 1), right(15, 1);
    // The list holds pointers, as the comparison with &primary shows, so the actions must outlive
    // it.
    InputActions actions;
    actions.PushBack(&primary);
    actions.PushBack(&right);
    G("g")->HandleInput(actions);
    // A listener on a group can hear one press twice when nobody consumes it, so its reaction
    // should not depend on being called once. The consumed navigation does not show up in the log.
    EXPECT_EQ(Joined(), "g:kActionPrimary g:kActionPrimary");
    EXPECT_EQ(actions.Size(), 1u) << "navigation consumed by the group";
    EXPECT_EQ(actions[0], &primary);
    // The spy is a local variable. It has to leave the gadget before the test ends, or the gadget
    // would keep a pointer to a destroyed listener.
    G("g")->RemoveListener(&spy);
}

TEST_F(FactoryTest, MultistateStepsWithinItsBounds) {
    ASSERT_EQ(Parse(R"(<uisystem><sockets><socket id="page" type="int"/></sockets><gadgets>
        <gadget id="m" type="multistate" min="0" max="6" step="2"><plug socket="page" value="4"
          subscribe="yes"/></gadget>
        <gadget id="nostep" type="multistate" min="1" max="3"/>
        <gadget id="bare" type="multistate" min="0" max="6" step="1"/></gadgets></uisystem>)"),
              0);
    auto* m = static_cast<MultistateValueGadget*>(G("m"));
    auto* nostep = static_cast<MultistateValueGadget*>(G("nostep"));
    EXPECT_EQ(nostep->GetMin(), 1);
    EXPECT_EQ(nostep->GetMax(), 3);
    // A missing step attribute reads as 0.
    EXPECT_EQ(nostep->GetStep(), 0);
    const struct {
        Action code;
        int expected;
    } rows[] = {{15, 6}, {15, 6}, {14, 4}, {14, 2}, {14, 0}, {14, 0}};
    // The rows build on each other and must run in this order. From the plug's value 4, code 15
    // adds the step 2 to reach 6 and then stays at the maximum; code 14 goes down through 4 and 2
    // to 0 and stays there.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        InputAction action(row.code, 1);
        InputActions actions;
        actions.PushBack(&action);
        m->HandleInput(actions);
        EXPECT_EQ(actions.Size(), 0u) << "consumed whether or not the value moved";
        EXPECT_EQ(SocketValue<int>(ui.GetDataBag().Find("page")), row.expected);
    }
    InputAction left(14, 1);
    InputActions actions;
    actions.PushBack(&left);
    G("bare")->HandleInput(actions);
    EXPECT_EQ(actions.Size(), 0u) << "without plugs still consumed";
}

TEST_F(FactoryTest, DroppingATreeDestroysTheInnermostFirst) {
    // The type must be registered before Parse, which creates the gadgets by their type names.
    ui.GetFactory().RegisterGadgetBuilder("logged", PoolNew<LoggedButtonBuilder>(pool));
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="outer" type="logged">
        <gadget id="mid" type="logged"><gadget id="inner" type="logged"/></gadget>
        <gadget id="second" type="logged"/></gadget></gadgets></uisystem>)"),
              0);
    Log().clear();
    ui.Shutdown();
    // Children go before their parent and siblings in document order: "inner" leaves before "mid",
    // then "second", and "outer" last. A gadget's parent is therefore still there while it is
    // destroyed.
    EXPECT_EQ(Joined(), "drop inner drop mid drop second drop outer");
    // Leaves ui initialised for the fixture's teardown, as it is at the end of the other tests.
    ui.Initialise(pool, &resources, kControlModelFocus);
}

}  // namespace
