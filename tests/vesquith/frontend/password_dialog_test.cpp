// Code entry: the reset texts, digits up and down with their wrap, cursor moves and masking,
// completion, primary against cancel, the invalid state, and several moves in one frame.
#include "Frontend/PasswordDialogGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FrontendFixture;
using ui_test::RecordingListener;

// The dialog finds its sockets through the plug attributes: one each for heading, body and legend,
// and one for each of the four digits. The tests can therefore read every shown digit on its own.
const char kEntry[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="hdg" type="string"/><socket id="body" type="string"/>
  <socket id="legend" type="string"/><socket id="d0" type="string"/>
  <socket id="d1" type="string"/><socket id="d2" type="string"/><socket id="d3" type="string"/>
  </sockets><gadgets><gadget id="dialogParentalControl" type="passworddialog" hdgplug="hdg"
  bodyplug="body" legendplug="legend" digit0plug="d0" digit1plug="d1" digit2plug="d2"
  digit3plug="d3"/></gadgets></uisystem>)";

// These are the action codes passed to Input for the four directions. The tests use them next to
// the bare codes 0 for primary and 7 for cancel.
enum : int { kUp = 12, kDown = 13, kLeft = 14, kRight = 15 };

class PasswordDialogTest : public FrontendFixture {
protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        ASSERT_EQ(Parse(kEntry), 0);
        entry = As<PasswordDialogGadget>("dialogParentalControl");
        ASSERT_NE(entry, nullptr);
        entry->AddListener(&heard);
        entry->HandoffEvent(nullptr, kFocus);
    }
    void TearDown() override {
        // The listener is a member of this fixture, so it is unhooked while the gadget still
        // exists, before the base fixture is torn down.
        entry->RemoveListener(&heard);
        FrontendFixture::TearDown();
    }
    std::string Text(const char* socket) {
        const char* text = SocketValue<String>(ui.GetDataBag().Find(socket)).Begin();
        return text ? text : "";
    }
    std::string Sockets() { return Text("d0") + Text("d1") + Text("d2") + Text("d3"); }
    // One frame of actions.
    void Frame(std::vector<int> codes) {
        // All codes go into one list and one Input call, so the dialog handles them in order
        // within a single frame.
        std::vector<std::pair<int, float>> list;
        for (int code : codes) list.emplace_back(code, 1.0f);
        Input(entry, list);
    }
    // Reading also empties the shared log, so each call reports only what was heard since the one
    // before. Asking twice in a row gives false the second time.
    bool Cancelled() {
        const bool seen = ui_test::Joined().find("kActionCancel") != std::string::npos;
        ui_test::Log().clear();
        return seen;
    }

    PasswordDialogGadget* entry = nullptr;
    RecordingListener heard{"entry"};
};

TEST_F(PasswordDialogTest, FocusStartsAFreshEntry) {
    // The sockets show the digit under the cursor and mask the others with a star, while GetDigits
    // returns the entry unmasked. A dash stands for a digit not yet entered.
    EXPECT_EQ(Sockets(), "-***");
    EXPECT_EQ(Text("legend"), "instr_cancel");
    EXPECT_EQ(Text("body"), "parental_control_enter_password");
    EXPECT_STREQ(entry->GetDigits(), "----");
    EXPECT_EQ(entry->GetCursor(), 0u);
}

// From a blank digit, up gives 0 and down gives 9. In the last case six downs run 9, 8, 7, 6, 5,
// 4, then right moves on and three ups run 0, 1, 2, which gives "42--" with the cursor at 1.
TEST_F(PasswordDialogTest, DigitsWrapAndTheEndsHoldTheCursor) {
    const struct {
        const char* name;
        std::vector<int> frames;
        const char* sockets;
        const char* digits;
        unsigned cursor;
    } cases[] = {
        {"up three times", {kUp, kUp, kUp}, "2***", "2---", 0},
        {"down from fresh", {kDown}, "9***", "9---", 0},
        {"up from 9 wraps", {kDown, kUp}, "0***", "0---", 0},
        {"left at the first", {kLeft}, "-***", "----", 0},
        {"right at the last", {kRight, kRight, kRight, kRight}, "***-", "----", 3},
        {"4, right, 2",
         {kDown, kDown, kDown, kDown, kDown, kDown, kRight, kUp, kUp, kUp},
         "*2**",
         "42--",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        entry->Reset();
        for (int code : c.frames) {
            Frame({code});
            EXPECT_EQ(left, 0u) << "every move is consumed";
        }
        EXPECT_EQ(Sockets(), c.sockets);
        EXPECT_STREQ(entry->GetDigits(), c.digits);
        EXPECT_EQ(entry->GetCursor(), c.cursor);
    }
}

TEST_F(PasswordDialogTest, MovesInOneFrameKeepEveryDigit) {
    // The moves trace as 0 in the first digit, right, 0 then 1 in the second, right. The cursor
    // ends on the blank third digit, hence a dash in third place among the stars.
    Frame({kUp, kRight, kUp, kUp, kRight});
    EXPECT_STREQ(entry->GetDigits(), "01--") << "the first digit was written before the move";
    EXPECT_EQ(Sockets(), "**-*");
}

TEST_F(PasswordDialogTest, TheFourthDigitCompletesAndPrimaryCloses) {
    Frame({0});
    EXPECT_FALSE(Cancelled()) << "primary before the entry is complete does nothing";
    // Three rounds enter 0 in the first three digits and leave the cursor on the fourth, which is
    // still blank, so confirming is not offered yet.
    for (int i = 0; i < 3; ++i) Frame({kUp, kRight});
    EXPECT_EQ(Text("legend"), "instr_cancel");
    Frame({kUp});
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_EQ(Text("legend"), "instr_confirm_cancel");
    Frame({0});
    EXPECT_TRUE(Cancelled()) << "primary hands kActionCancel, as cancel does";
    Frame({7});
    EXPECT_TRUE(Cancelled());
    EXPECT_TRUE(entry->IsComplete()) << "only a reset clears it";
}

TEST_F(PasswordDialogTest, AnInvalidEntryStillEditsButCannotConfirm) {
    // The last move right is held at the fourth digit, so the entry is complete at 0000 with the
    // cursor still on d3. The single up after the invalid state therefore turns that 0 into 1.
    for (int i = 0; i < 4; ++i) Frame({kUp, kRight});
    entry->SetInvalidState();
    EXPECT_EQ(Text("body"), "parental_control_invalid_password");
    EXPECT_EQ(Text("legend"), "instr_cancel");
    Frame({kUp});
    EXPECT_EQ(Text("d3"), "1");
    Frame({0});
    EXPECT_FALSE(Cancelled());
    Frame({7});
    EXPECT_TRUE(Cancelled());
    entry->SetInputState();
    EXPECT_EQ(Text("body"), "parental_control_enter_password");
    EXPECT_FALSE(entry->IsInvalid());
}

TEST_F(PasswordDialogTest, OtherActionsArePassedOn) {
    // Code 2 is not one the dialog handles, so it stays in the input while the up beside it is
    // consumed: one of the two actions is left.
    Frame({2, kUp});
    EXPECT_EQ(left, 1u);
}

}  // namespace
