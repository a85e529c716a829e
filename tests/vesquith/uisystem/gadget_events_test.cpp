// Gadgets: event names, the hand-off's order and vetoes, nannies, group routing, contexts,
// abilities and resource lookup up the tree.
#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::Joined;
using ui_test::Log;
using ui_test::RecordingListener;
using ui_test::UiFixture;

TEST(UiEventNames, LookupIsExactAndUnknownNamesGive47) {
    const struct {
        const char* name;
        int expected;
    } rows[] = {
        {"kShow", 0}, {"kActionBack", 34}, {"kActionSecondaryRight", 45}, {"kactionback", 47},
        {"", 47},     {nullptr, 47}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name ? row.name : "null");
        // The match is case-sensitive, and both the empty name and null are accepted and give 47
        // like any other unknown name.
        EXPECT_EQ(GetEventTypeFromName(row.name), row.expected);
    }
    EXPECT_EQ(InputAction(8, 0).GetEvent(), kActionBack);
    // Both codes checked here come out 26 higher as events: 8 gives 34 and 21 gives 47. That is
    // the same number an unknown name gives, so 47 alone does not tell the two cases apart.
    EXPECT_EQ(InputAction(21, 0).GetEvent(), 47) << "gesture codes pass through unnamed";
    // A default action holds -1 because 0 is a real code, the one for the primary action.
    EXPECT_EQ(InputAction().action, -1);
}

TEST(UiAbilityTypes, RecordsNameTheirParent) {
    EXPECT_STREQ(IGroupAbility::ms_Type.name, "IGroupAbility");
    // Type records are told apart by address, so the parent must point at the one static record of
    // the base, not at an equal copy.
    EXPECT_EQ(IGroupAbility::ms_Type.parent, &IGadgetAbility::ms_Type);
    EXPECT_EQ(IGadgetAbility::ms_Type.parent, nullptr);
}

// "menu" is the only nanny, with two buttons to tell a focused child from its sibling. "deco" sits
// beside it under "top" and lacks most abilities, which makes it the counterexample in several
// tests.
const char kTree[] = R"(<uisystem><gadgets>
  <gadget id="top" type="group">
    <gadget id="menu" type="group" nanny="yes">
      <gadget id="a" type="button"/>
      <gadget id="b" type="button"/>
    </gadget>
    <gadget id="deco" type="deco"/>
  </gadget>
</gadgets></uisystem>)";

class GadgetEventsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(Parse(kTree), 0);
    }
    // A listener hears events only from this call on, so tests choose whether to call it before or
    // after their preparation. Events in consumes are reported as consumed, which is how a test
    // plays a veto.
    void Listen(const char* id, std::set<int> consumes = {}) {
        listeners.emplace_back(new RecordingListener(id, std::move(consumes)));
        // The gadget gets a bare pointer while the fixture keeps ownership. The vector is a
        // member, so the listeners outlive TearDown and the pointers stay valid until then.
        G(id)->AddListener(listeners.back().get());
    }
    std::vector<std::unique_ptr<RecordingListener>> listeners;
};

TEST_F(GadgetEventsTest, ShowMakesHiddenAncestorsVisibleAndPostShowArrivesTwice) {
    Listen("a");
    G("a")->HandoffEvent(nullptr, kShow);
    // kPostShow comes twice for one request, so work done on it must bear repeating.
    EXPECT_EQ(Joined(), "a:kShow a:kPreShow a:kPostShow a:kPostShow");
    EXPECT_TRUE(G("a")->IsVisible());
    EXPECT_TRUE(G("menu")->IsVisible());
    EXPECT_TRUE(G("top")->IsVisible());
    // Showing a gadget opens the path above it, "menu" and "top", but does not spread from there
    // to its sibling.
    EXPECT_FALSE(G("b")->IsVisible());
}

TEST_F(GadgetEventsTest, StateEventsReachChildrenFirstAndHideReachesThemAfter) {
    Listen("menu");
    Listen("a");
    G("menu")->HandoffEvent(nullptr, kShow);
    EXPECT_TRUE(G("b")->IsVisible());
    // The events from showing the menu are discarded, so the expected text below covers the hide
    // alone.
    Log().clear();
    G("menu")->HandoffEvent(nullptr, kHide);
    // The group hides itself (with its pre and post steps) before its children hear kHide.
    EXPECT_EQ(Joined(),
              "menu:kHide menu:kPreHide a:kPreHide a:kPostHide menu:kPostHide a:kPostHide "
              "menu:kPostHide a:kPostHide a:kHide a:kPreHide a:kPostHide a:kPostHide");
    EXPECT_FALSE(G("a")->IsVisible());
    EXPECT_FALSE(G("menu")->IsVisible());
}

TEST_F(GadgetEventsTest, AConsumedPreHideVetoesTheChange) {
    G("a")->HandoffEvent(nullptr, kShow);
    Listen("a", {kPreHide});
    Log().clear();
    // Consuming kPreHide stops the change before the state is touched: no kPostHide follows and
    // the gadget stays visible. The hand-off still returns true, so true means the event was dealt
    // with, not that the gadget was hidden.
    EXPECT_TRUE(G("a")->HandoffEvent(nullptr, kHide));
    EXPECT_EQ(Joined(), "a:kHide a:kPreHide");
    EXPECT_TRUE(G("a")->IsVisible());
}

TEST_F(GadgetEventsTest, NannyRedirectsFocusRequestsToTheParent) {
    Listen("menu");
    const struct {
        const char* name;
        IGadget* source;
        const char* expected;
    } rows[] = {
        {"null source: redirected", nullptr, "menu:kFocus"},
        {"from the parent: not redirected", G("menu"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Log().clear();
        // "b" has a nanny as parent, so a focus request from elsewhere goes to "menu" first. A
        // request that comes from "menu" itself has to stay with "b"; otherwise the group could
        // never pass focus to a child without getting it straight back.
        G("b")->HandoffEvent(row.source, kFocus);
        // Only the first entry is compared, because it shows where the request went; anything
        // logged after it is left open. An empty log stands for no redirection.
        std::string first = Log().empty() ? "" : Log()[0];
        EXPECT_EQ(first, row.expected);
    }
    // The group turned the redirected request into focusing itself with "b" selected.
    EXPECT_TRUE(G("menu")->IsFocused());
    EXPECT_TRUE(G("b")->IsSelected());
    EXPECT_FALSE(G("a")->IsSelected());
}

TEST_F(GadgetEventsTest, ActionsReachOnlyTheFocusedChildStateEventsReachAll) {
    Listen("a");
    Listen("b");
    // No focus was set, so the group's index is still 0 and the action goes to "a" alone. The
    // select event below is a state event and reaches both buttons.
    G("menu")->HandoffEvent(G("menu"), kActionPrimary);
    EXPECT_EQ(Joined(), "a:kActionPrimary");
    Log().clear();
    G("menu")->HandoffEvent(G("menu"), kSelect);
    EXPECT_EQ(Joined(), "a:kSelect b:kSelect");
}

TEST_F(GadgetEventsTest, OutsideTheContextOnlyDeactivateIsProcessed) {
    // Activation has to happen while "a" is still in the context, since outside it the event would
    // be swallowed and there would be nothing to deactivate later.
    G("a")->HandoffEvent(nullptr, kActivate);
    ASSERT_TRUE(G("a")->IsActive());
    G("a")->SetInCurrentUiContext(false);
    Listen("a");
    // The swallowed event returns true although nothing was shown, while the deactivation below
    // returns false although it took effect. Check the state, not the return value, to learn what
    // happened.
    EXPECT_TRUE(G("a")->HandoffEvent(nullptr, kShow));
    EXPECT_FALSE(G("a")->IsVisible());
    EXPECT_EQ(Joined(), "") << "swallowed before the listeners";
    EXPECT_FALSE(G("a")->HandoffEvent(nullptr, kDeactivate));
    EXPECT_FALSE(G("a")->IsActive());
}

TEST_F(GadgetEventsTest, ActivationTravelsUpAndBackDownToSiblings) {
    Listen("b");
    G("a")->HandoffEvent(nullptr, kActivate);
    EXPECT_TRUE(G("top")->IsActive());
    EXPECT_TRUE(G("menu")->IsActive());
    EXPECT_TRUE(G("b")->IsActive()) << "the parent passes kActivate down to all children";
    EXPECT_FALSE(G("deco")->IsActive()) << "no activatable ability";
    // "b" was never addressed directly. It hears kActivate because "a" activated its parent, which
    // then passed the event down to its children.
    EXPECT_EQ(Log()[0], "b:kActivate");
}

TEST_F(GadgetEventsTest, NonContextualGadgetsStayInContext) {
    G("deco")->SetIsContextual(false);
    // Leaving the context spreads from "top" to everything below it, and a non-contextual gadget
    // is skipped. The flag must therefore be cleared before this call.
    G("top")->SetInCurrentUiContext(false);
    EXPECT_FALSE(G("a")->IsInCurrentUiContext());
    EXPECT_TRUE(G("deco")->IsInCurrentUiContext());
}

TEST_F(GadgetEventsTest, StateBitsNeedTheirAbility) {
    *G("deco")->GetState() |= kStateFocused | kStateSelected;
    // The bits were written straight into the state word, yet they read as false: the query also
    // asks for the matching ability, which "deco" does not have.
    EXPECT_FALSE(G("deco")->IsFocused());
    EXPECT_FALSE(G("deco")->IsSelected());
    G("deco")->HandoffEvent(nullptr, kShow);
    EXPECT_TRUE(G("deco")->IsVisible());
    EXPECT_TRUE(G("a")->HasId("a"));
    EXPECT_TRUE(G("a")->IsType("button"));
    EXPECT_FALSE(G("a")->HasId("b"));
    EXPECT_EQ(G("a")->GetState()[0] & kStateContextual, kStateContextual)
        << "the definition pass made it contextual again";
}

TEST_F(GadgetEventsTest, UidsCountFromOneAndTheRootKeepsZero) {
    EXPECT_EQ(ui.GetRoot()->GetUid(), 0u);
    EXPECT_TRUE(ui.GetRoot()->IsContextual());
    EXPECT_GT(G("top")->GetUid(), 0u);
    // Uids follow the order of the definitions with a parent before its children, so "menu" comes
    // directly after "top".
    EXPECT_EQ(G("menu")->GetUid(), G("top")->GetUid() + 1);
    // The root cannot be had by this name; code that needs it goes through GetRoot.
    EXPECT_EQ(ui.FindGadget("ui_root"), nullptr);
}

TEST_F(GadgetEventsTest, HandleInputRemovesConsumedActions) {
    Listen("a", {kActionPrimary});
    InputAction primary(0, 1), back(8, 1);
    InputActions actions;
    actions.PushBack(&primary);
    actions.PushBack(&back);
    G("a")->HandleInput(actions);
    // The consumed action was the first in the list, so the remaining one moves to index 0. The
    // caller sees just what is left over for others to handle.
    ASSERT_EQ(actions.Size(), 1u);
    EXPECT_EQ(actions[0], &back);
}

// A fixture of its own, because the test parses its own tree and not kTree.
class ResourceTest : public UiFixture {};

TEST_F(ResourceTest, ResourcesAreFoundUpTheTreeAndDroppedWithTheirGadget) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets>
      <gadget id="screen" type="view">
        <resource id="busy" type="texture" path="textures/busy.dds"/>
        <resource id="none" type="broken" path="x"/>
        <resource id="nopath" type="texture"/>
        <gadget id="inner" type="group"><gadget id="leaf" type="button"/></gadget>
      </gadget></gadgets></uisystem>)"),
              0);
    // The search starts at "leaf", passes "inner", which has no resource ability, and ends at
    // "screen". The cast relies on the fixture's resources being of the test type.
    auto* found = static_cast<ui_test::TestResource*>(G("leaf")->FindResource("busy"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path, "textures/busy.dds");
    EXPECT_EQ(found->loads, 1);
    // A resource whose type cannot be made, or that has no path, is left out and looks the same as
    // one never declared. The rest of the definition still parses, with result 0.
    EXPECT_EQ(G("leaf")->FindResource("none"), nullptr);
    EXPECT_EQ(G("leaf")->FindResource("nopath"), nullptr);
    // Three resource elements on one view lead to a single manager.
    EXPECT_EQ(resources.managers, 1);
}

}  // namespace
