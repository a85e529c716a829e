// Listener rules: target modes, named sources, consume, subjects gathered by groups, Release.
#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::Joined;
using ui_test::Log;
using ui_test::RecordingListener;
using ui_test::UiFixture;

// Each test reaches the listener that Parse builds from the <listener> element of "g" and checks
// which subjects receive an event, with recording listeners on the children as witnesses.
class ListenerRulesTest : public UiFixture {
protected:
    // A group "g" with a listener of one rule on kSelect, written before children x, y, z.
    int ParseRule(const std::string& rule) {
        // The rule text goes in ahead of the children, so a rule naming "z" or "x" refers to a
        // gadget declared later and still has to resolve. "other" sits outside "g" and so is no
        // subject of the listener. The id of every gadget is fixed, which is why a second call
        // needs a fresh manager first.
        return Parse(R"(<uisystem><gadgets><gadget id="g" type="group">
          <listener>)" +
                     rule + R"(</listener>
          <gadget id="x" type="button"/><gadget id="y" type="button"/>
          <gadget id="z" type="button"/></gadget>
          <gadget id="other" type="button"/></gadgets></uisystem>)");
    }
    // Needs a successful ParseRule before it, since each G(id) is dereferenced. "other" and "g"
    // get no spy, so an event handed to them leaves no "id:event" entry from here.
    void ListenToChildren() {
        for (const char* id : {"x", "y", "z"}) {
            spies.emplace_back(new RecordingListener(id));
            G(id)->AddListener(spies.back().get());
        }
    }
    // Gadgets hold the raw pointers, so the listeners are allocated one by one: growth of the
    // vector moves the unique_ptrs but not the objects. gtest destroys the fixture after TearDown,
    // so they outlive it.
    std::vector<std::unique_ptr<RecordingListener>> spies;
};

// Each row is one rule and one event from `source`. With kAll, an event from y goes to x, y and z;
// with kOthers y is skipped; a plain id such as "z" picks that gadget alone. A rule without a
// target hands nothing on but can still consume. source="kAny" means any subject of the group, so
// "other" does not match.
TEST_F(ListenerRulesTest, TargetModesAndSources) {
    const struct {
        const char* rule;
        const char* source;
        const char* expected;
        bool consumed;
    } rows[] = {
        {R"(<event type="kSelect" target="kAll" action="kShow"/>)", "y", "x:kShow y:kShow z:kShow",
         false},
        {R"(<event type="kSelect" target="kOthers" action="kShow"/>)", "y", "x:kShow z:kShow",
         false},
        {R"(<event type="kSelect" target="kSource" action="kShow"/>)", "y", "y:kShow", false},
        {R"(<event type="kSelect" target="z" action="kShow" consume="yes"/>)", "y", "z:kShow",
         true},
        {R"(<event type="kSelect" action="kShow" consume="yes"/>)", "y", "", true},
        {R"(<event type="kSelect" source="x" target="kAll" action="kShow"/>)", "y", "", false},
        {R"(<event type="kSelect" source="y" target="kSource" action="kShow"/>)", "y", "y:kShow",
         false},
        {R"(<event type="kSelect" source="kAny" target="kSource" action="kShow"/>)", "other", "",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        // The rows reuse the same gadget ids, so the tree of the previous row has to go before the
        // next parse.
        ui.Shutdown();
        ui.Initialise(pool, &resources, kControlModelFocus);
        // Comes after Shutdown: until then the gadgets of the previous row still point at these
        // listeners.
        spies.clear();
        ASSERT_EQ(ParseRule(row.rule), 0);
        ListenToChildren();
        Log().clear();
        // The cast relies on "g" carrying the listener built from the description; nothing else is
        // attached to the group here.
        GadgetEventListener* listener = static_cast<GadgetEventListener*>(G("g")->GetListener());
        ASSERT_NE(listener, nullptr);
        // OnEvent is called directly, not through HandoffEvent, so the result is the rule's own
        // consume value and no other handling of the event mixes in.
        EXPECT_EQ(listener->OnEvent(G(row.source), kSelect), row.consumed);
        // Only the hand-offs themselves: drop the pre and post events they cause.
        std::string handed;
        for (const std::string& line : Log())
            if (line.find(":kShow") != std::string::npos)
                handed += (handed.empty() ? "" : " ") + line;
        // The order counts too: subjects are served in the order of their declaration, x before y
        // before z.
        EXPECT_EQ(handed, row.expected);
    }
}

// Two rules answer the same event. The first does not consume, so the second still runs; the
// second consumes, which keeps kActivate from going on to the group itself.
TEST_F(ListenerRulesTest, OthersDeactivatedSourceShownAndActivateStopsAtTheGroup) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group">
          <listener>
            <event type="kActivate" target="kOthers" action="kDeactivate"/>
            <event type="kActivate" target="kSource" action="kShow" consume="yes"/>
          </listener>
          <gadget id="x" type="button"/><gadget id="y" type="button"/>
          <gadget id="z" type="button"/></gadget></gadgets></uisystem>)"),
              0);
    // The activations run in the order x, z, y. Each one deactivates the other two through the
    // kOthers rule, so only y, the last, is still active at the end.
    G("x")->HandoffEvent(nullptr, kActivate);
    G("z")->HandoffEvent(nullptr, kActivate);
    G("y")->HandoffEvent(nullptr, kActivate);
    EXPECT_TRUE(G("y")->IsActive());
    EXPECT_FALSE(G("x")->IsActive());
    EXPECT_FALSE(G("z")->IsActive());
    EXPECT_TRUE(G("y")->IsVisible());
    EXPECT_FALSE(G("g")->IsActive()) << "consumed before the group activates itself";
}

// The first three rules of "g" fail on an unknown event, an unknown target and an unknown source.
// None of them makes Parse return an error, and only the fourth remains.
TEST_F(ListenerRulesTest, BadRulesAreLeftOutAndTheRestKept) {
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="group">
          <listener>
            <event type="kNoSuchEvent" target="kAll" action="kShow"/>
            <event type="kSelect" target="ghost" action="kShow"/>
            <event type="kSelect" source="ghost" action="kShow"/>
            <event type="kSelect" target="kAll" action="kShow"/>
          </listener><gadget id="x" type="button"/></gadget>
          <gadget id="h" type="group"><listener><event type="kBad" action="kShow"/></listener>
          </gadget></gadgets></uisystem>)"),
              0);
    auto* listener = static_cast<GadgetEventListener*>(G("g")->GetListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetRuleCount(), 1u);
    EXPECT_TRUE(listener->IsManaged());
    EXPECT_EQ(G("h")->GetListener(), nullptr) << "no rule left: no listener attached";
}

TEST_F(ListenerRulesTest, ASubjectAddedTwiceIsHandedTwiceAndReleaseMatchesNothing) {
    ASSERT_EQ(ParseRule(R"(<event type="kSelect" target="kAll" action="kShow"/>)"), 0);
    ListenToChildren();
    auto* listener = static_cast<GadgetEventListener*>(G("g")->GetListener());
    // x is already a subject because the group gathered its children, so this call puts it in the
    // list a second time; the list does not remove duplicates.
    listener->AddSubject(G("x"));
    Log().clear();
    listener->OnEvent(G("y"), kSelect);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "x:kShow"), 2);
    // After Release the listener has no subjects, so even kAll finds nobody and the event is not
    // consumed. The object itself stays attached to "g".
    listener->Release();
    Log().clear();
    EXPECT_FALSE(G("g")->HandoffEvent(G("y"), kSelect));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "x:kShow"), 0);
    EXPECT_EQ(G("g")->GetListener(), listener) << "still registered with its gadget";
}

}  // namespace
