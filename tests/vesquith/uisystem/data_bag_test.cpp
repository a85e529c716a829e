// Data bag and plugs: lookups, alert cascades, the text copy rule, NaN, BrutalNotify and a
// flat pool over many commits.
#include <cmath>
#include <cstring>

#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::RecordingAwareness;
using ui_test::UiFixture;

// Each test starts from the same five usable sockets. "dup" is declared twice with different
// types, and "odd" names a type that declares nothing, so the lookup test can check both cases.
// Plugs made through Plug are collected in made and handed back in TearDown.
class DataBagTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(Parse(R"(<uisystem><sockets>
            <socket id="count" type="int"/><socket id="pos" type="float"/>
            <socket id="title" type="string"/><socket id="dup" type="int"/>
            <socket id="dup" type="float"/><socket id="odd" type="double"/>
          </sockets><gadgets><gadget id="g" type="group"/></gadgets></uisystem>)"),
                  0);
    }
    // The initial value goes in at creation, before any Subscribe, so a test can tell a value held
    // by the plug from one that reached the socket. The null check matters because CreateDataPlug
    // returns null for a socket that was not declared.
    DataPlugHelper* Plug(const char* socket, void* initial, IDataAwareness* owner, bool subscribe) {
        DataPlugHelper* plug = ui.CreateDataPlug(pool, socket, initial, owner);
        if (plug && subscribe) plug->Subscribe();
        made.push_back(plug);
        return plug;
    }
    // The plugs go back first, while ui is still up, and only then does the base fixture tear down
    // what they were made from. GoogleTest also runs this after a failed ASSERT, so a test that
    // stops early still releases its plugs.
    void TearDown() override {
        for (DataPlugHelper* plug : made) ui.ReleaseDataPlug(plug);
        UiFixture::TearDown();
    }
    // A String can have a null Begin, and building a std::string from null is undefined, so null
    // reads as empty text. The result of Find is used unchecked, so the socket must be declared.
    std::string Text(const char* socket) {
        const char* t = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return t ? t : "";
    }
    std::vector<DataPlugHelper*> made;
};

TEST_F(DataBagTest, LookupsSeeTheNewestDeclarationAndUnknownTypesDeclareNothing) {
    DataBag& bag = ui.GetDataBag();
    ASSERT_NE(bag.Find("dup"), nullptr);
    EXPECT_EQ(bag.Find("dup")->type, kDataTypeFloat);
    EXPECT_EQ(bag.Find("odd"), nullptr);
    EXPECT_EQ(bag.Find("missing"), nullptr);
    EXPECT_EQ(ui.CreateDataPlug(pool, "missing", nullptr, nullptr), nullptr);
    EXPECT_EQ(bag.Find("count")->awareness, &bag);
    int seen = 0;
    // GetNextHeader takes no position, so the bag itself remembers where the walk stands. A second
    // walk started inside this loop would disturb it.
    for (DataHeader* h = bag.GetFirstHeader(); h; h = bag.GetNextHeader()) ++seen;
    // Six sockets are declared and five are kept: count, pos, title and both "dup" entries. The
    // older "dup" stays in the list although Find no longer returns it.
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(bag.GetFirstHeader()->key, HashedString("dup").GetKey()) << "newest first";
    EXPECT_EQ(HashedString("count").GetKey(), ~CRC::Compute32("count"));
    EXPECT_EQ(HashedString("").GetKey(), 0xFFFFFFFFu);
}

TEST_F(DataBagTest, ASubscribedSetterAlertsTheOtherPlugsAndEachOwnerOnce) {
    RecordingAwareness first, second, third;
    DataPlugHelper* a = Plug("count", nullptr, &first, true);
    Plug("count", nullptr, &second, true);
    DataPlugHelper* c = Plug("count", nullptr, &third, false);
    // The setter is subscribed, so SetValue alone brings 5 to the socket and no Commit is needed,
    // unlike the unsubscribed plug in the next test.
    a->GetPlug<int>()->SetValue(5);
    EXPECT_EQ(SocketValue<int>(ui.GetDataBag().Find("count")), 5);
    EXPECT_EQ(first.alerts, 1) << "by the setter only";
    EXPECT_EQ(second.alerts, 1);
    EXPECT_EQ(third.alerts, 0) << "an unsubscribed plug hears nothing";
    // An unsubscribed plug does not take over the socket's new value either: the socket holds 5
    // while this plug still reads 0.
    EXPECT_EQ(c->GetPlug<int>()->GetValue(), 0);
    EXPECT_EQ(a->GetPlug<float>(), nullptr) << "typed access checks the socket type";
}

TEST_F(DataBagTest, AnInitialValueOnAnUnsubscribedPlugLeavesTheSocket) {
    int seven = 7;
    DataPlugHelper* plug = Plug("count", &seven, nullptr, false);
    EXPECT_EQ(plug->GetPlug<int>()->GetValue(), 7);
    EXPECT_EQ(SocketValue<int>(ui.GetDataBag().Find("count")), 0);
    // Until this call 7 lives only in the plug and the socket keeps 0. Commit is what carries the
    // value of an unsubscribed plug across.
    plug->Commit();
    EXPECT_EQ(SocketValue<int>(ui.GetDataBag().Find("count")), 7);
}

TEST_F(DataBagTest, NaNSettlesInsteadOfAlertingForever) {
    RecordingAwareness a, b;
    DataPlugHelper* first = Plug("pos", nullptr, &a, true);
    Plug("pos", nullptr, &b, true);
    // NaN compares unequal to itself, so a plain "has it changed" test would be true on every
    // pass, and two subscribed plugs could go on alerting each other. One alert per owner shows
    // that the cascade ends.
    first->GetPlug<float>()->SetValue(std::nanf(""));
    EXPECT_TRUE(std::isnan(SocketValue<float>(ui.GetDataBag().Find("pos"))));
    EXPECT_EQ(b.alerts, 1);
    EXPECT_EQ(a.alerts, 1);
}

TEST_F(DataBagTest, TextCopiesFollowTheCopyRule) {
    const std::string longest(254, 'x');
    const struct {
        const char* name;
        std::string before, assigned, after;
    } rows[] = {
        {"empty never overwrites", "abc", "", "abc"},
        {"shorter reuses", "abcdef", "xy", "xy"},
        {"longer grows", "ab", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
        {"254 bytes", "a", longest, longest},
        {"UTF-8", "a", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The texts are copied into writable buffers with a terminator added, and the size given
        // to String counts that terminator: "xy" is passed as 3, the longest row as 255.
        std::vector<char> b1(row.before.begin(), row.before.end()),
            b2(row.assigned.begin(), row.assigned.end());
        b1.push_back(0);
        b2.push_back(0);
        String before(b1.data(), static_cast<unsigned>(b1.size()));
        String assigned(b2.data(), static_cast<unsigned>(b2.size()));
        // Every row makes another plug on the same socket, which still holds the previous row's
        // text. This works because no before text is empty: an empty one would not overwrite the
        // leftover, and the ASSERT below would fail.
        DataPlugHelper* setter = Plug("title", &before, nullptr, false);
        setter->Commit();
        ASSERT_EQ(Text("title"), row.before);
        setter->GetPlug<String>()->SetValue(assigned);
        setter->Commit();
        EXPECT_EQ(Text("title"), row.after);
    }
}

// After a language change every owner must show its text afresh, also one whose plug keeps a
// value of its own (a label's fixed text): that plug keeps it, whatever the socket holds.
TEST_F(DataBagTest, BrutalNotifyForcesEveryOwnerAndAPlugThatKeepsItsValueKeepsIt) {
    RecordingAwareness owner;
    char socketText[] = "socket text", ownText[] = "menu_options";
    String socketValue(socketText, sizeof socketText), own(ownText, sizeof ownText);
    DataPlugHelper* writer = Plug("title", &socketValue, nullptr, false);
    writer->Commit();
    Plug("count", nullptr, &owner, true);
    Plug("pos", nullptr, &owner, false);
    DataPlugHelper* label = Plug("title", &own, &owner, false);
    owner.alerts = 0;  // a plug made with a value of its own has told its owner already
    ui.GetDataBag().BrutalNotify();
    // Alerts are counted per plug, not per owner or subscription: the plugs on count, pos and
    // title all name this owner, and only the first is subscribed. The writer has no owner and
    // adds nothing.
    EXPECT_EQ(owner.alerts, 3);
    EXPECT_EQ(owner.forced, 3);
    EXPECT_STREQ(label->GetPlug<String>()->GetValue().Begin(), "menu_options");
    EXPECT_EQ(Text("title"), "socket text");
}

TEST_F(DataBagTest, AlternatingCommitsKeepThePoolFlat) {
    DataPlugHelper* plug = Plug("title", nullptr, nullptr, true);
    char shortText[] = "ab";
    char longText[] = "a much longer text than the first one";
    String s(shortText, sizeof shortText), l(longText, sizeof longText);
    plug->GetPlug<String>()->SetValue(l);
    // The baseline is taken after the longer text has been set once, so growth needed for the
    // first long value is not mistaken for a leak in the loop.
    const unsigned flat = Pool()->GetNetAllocatedCount();
    for (int i = 0; i < 10000; ++i) {
        // Even rounds set the short text and odd rounds the long one, so each commit carries a
        // real change. The last round is 9999, which is odd, and that is why the socket ends with
        // the long text.
        plug->GetPlug<String>()->SetValue(i % 2 ? l : s);
        plug->Commit();
    }
    EXPECT_EQ(Pool()->GetNetAllocatedCount(), flat);
    EXPECT_EQ(Text("title"), "a much longer text than the first one");
}

}  // namespace
