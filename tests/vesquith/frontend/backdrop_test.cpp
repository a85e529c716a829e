// The backdrop: a fade down, swap and up per change of the settled comic, one change at a time.
#include "Frontend/BackdropGadget.h"
#include "frontend_fakes.h"

namespace {

using namespace UiSystem;
using ui_fakes::FrontendFixture;

// Takes one backdrop gadget, parsed from a small description, through two changes of the comic
// socket. Its view renderer is a fake whose animations end when the test calls Finish, so each
// stage of a fade can be held and examined. The shown row is expected to change only as the fade
// down ends.
const char kBackdrop[] = R"(<uisystem><global><canvas w="480" h="272"/></global><sockets>
  <socket id="bglastactivecomic" type="int"/></sockets><gadgets>
  <gadget id="backdrop" type="backdrop"><plug socket="bglastactivecomic" value="3"/></gadget>
  </gadgets><renderers><renderer id="rbackdrop" type="view" gadgetid="backdrop"><init/></renderer>
  </renderers></uisystem>)";

class BackdropTest : public FrontendFixture {};

TEST_F(BackdropTest, FadesToEachSettledComicInTurn) {
    ASSERT_EQ(Parse(kBackdrop), 0);
    auto* backdrop = As<BackdropGadget>("backdrop");
    ui_fakes::PlacedRenderer* r = Placed("backdrop", 0);
    r->known = {"fadedown", "fadeup"};
    DataPlug<int>* settled =
        backdrop->FindDataPlug(HashedString("bglastactivecomic"))->GetPlug<int>();
    backdrop->Update();
    r->Finish("fadedown");
    r->Finish("fadeup");
    EXPECT_EQ(backdrop->GetShownRow(), 3);
    settled->SetValue(7);
    backdrop->Update();
    EXPECT_TRUE(backdrop->IsFading());
    EXPECT_EQ(backdrop->GetShownRow(), 3) << "still showing the old comic while fading down";
    // Written during the fade down that 7 started. The swap reads the plug afresh, so the backdrop
    // goes from 3 straight to 8 and 7 is not shown.
    settled->SetValue(8);
    backdrop->Update();
    r->Finish("fadedown");
    EXPECT_EQ(backdrop->GetShownRow(), 8) << "the swap takes the value at the end of the fade";
    // Emptied so that the checks below see only animations started from here on.
    r->animations.clear();
    backdrop->Update();
    EXPECT_TRUE(r->animations.empty()) << "no new fade while fading up";
    r->Finish("fadeup");
    EXPECT_FALSE(backdrop->IsFading());
    backdrop->Update();
    EXPECT_TRUE(r->animations.empty()) << "nothing changed since";
}

}  // namespace
