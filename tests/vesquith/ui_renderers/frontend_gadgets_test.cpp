// Renderers over the front end's own gadgets rather than stand-ins: a dialog whose attribute
// plugs alert the renderer that holds its plug children, the code entry the gadget writes, and
// the scroll, jump and page bars over the plugs their gadgets bind.
#include <cstring>

#include "Frontend/DialogGadget.h"
#include "Frontend/PasswordDialogGadget.h"
#include "Frontend/ScrollbarGadgets.h"
#include "Frontend/TimedLifeGadget.h"
#include "Ui/ConstructedBoxRenderer.h"
#include "Ui/DialogRenderer.h"
#include "Ui/PasswordDialogRenderer.h"
#include "Ui/ScrollbarGadgetRenderer.h"
#include "Ui/TrackNotifyLabelRenderer.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

// Parses small UI descriptions around the front end's real gadgets, runs frames and reads the
// recorded draws back, so a gadget and its renderer are checked together through the plugs they
// share. Builders go into the ui's factory before a description is parsed, and a builder the pool
// can't supply is left out without a failure here. LoadReal then builds one gadget with one
// renderer and shows it; after that, texts set on sockets or calls on the gadget change the state,
// and Frame turns it into draws. The last test also brings its own renderer factory and so shuts
// the ui down itself.
template <class Builder>
void RegisterReal(UiSystem::UiManager& ui, Memory::MemoryPoolID pool, char const* type) {
    if (Builder* builder = UiSystem::PoolNew<Builder>(pool))
        ui.GetFactory().RegisterGadgetBuilder(type, builder);
}

class FrontendGadgetTest : public GadgetRendererTest {
protected:
    // The builders have to be in place before LoadReal, because the parse finds them by these type
    // names. The page bar's gadget is registered as "comicpagejumpbar", while its renderer goes by
    // "mediaprogressbar".
    void SetUp() override {
        RendererTest::SetUp();  // the front end's builders, not the stand-ins
        RegisterReal<DialogGadgetBuilder>(ui, pool, "dialog");
        RegisterReal<PasswordDialogGadgetBuilder>(ui, pool, "passworddialog");
        RegisterReal<ScrollbarGadgetBuilder>(ui, pool, "scrollbar");
        RegisterReal<JumpbarGadgetBuilder>(ui, pool, "jumpbar");
        RegisterReal<ComicPageJumpbarGadgetBuilder>(ui, pool, "comicpagejumpbar");
    }
    // Gadget "g" of `type` (with its attributes and plug children) inside a screen "screen"
    // that holds the resources, as the reader's screens do; one renderer of `renderer` on "g".
    void LoadReal(std::string const& renderer, std::string const& init, std::string const& type,
                  std::string const& attributes, std::string const& plugs,
                  std::string const& resources) {
        // A failed ASSERT in a void helper leaves only the helper: nothing is shown, but the
        // calling test goes on. Tests that use the gadget or renderer directly therefore check
        // those pointers first. All the sockets are declared for each test, whether or not its
        // gadget has a plug on them.
        ASSERT_EQ(
            Parse(std::string("<uisystem><sockets>") + kSockets +
                  "</sockets><gadgets><gadget id=\"screen\" type=\"view\">" + resources +
                  "<gadget id=\"g\" type=\"" + type + "\" " + attributes + ">" + plugs +
                  "</gadget></gadget></gadgets><renderers><renderer id=\"r\" type=\"" + renderer +
                  "\" gadgetid=\"g\"><init " + init + "/></renderer></renderers></uisystem>"),
            0);
        Show("screen");
        Show("g");
    }
    // Frame textures and the heading fonts.
    std::string DialogResources() {
        std::string resources;
        for (char const* id : ConstructedBoxRenderer::kResourceIds) {
            AddTexture(id, 32, 32);
            resources += Resource(id);
        }
        // All four font ids lead to this one 20-unit font, so heading and body lines are equally
        // tall and an expected box height is a number of lines times 20 plus a fixed part.
        AddFont("h", 20);
        for (char const* id : {"fontHeading1", "fontHeading2", "fontHeading3", "fontBody"})
            resources += std::string("<resource id=\"") + id + "\" type=\"font\" path=\"h\"/>";
        return resources;
    }
    // The text plugs in heading, body, legend order.
    static constexpr char kTextPlugChildren[] =
        R"(<plug socket="hdg"/><plug socket="body"/><plug socket="legend"/>)";
    // The attribute values repeat the socket names of the plug children above, so a renamed socket
    // has to change in both strings and in kSockets.
    static constexpr char kTextPlugs[] = R"(hdgplug="hdg" bodyplug="body" legendplug="legend")";
    static constexpr char kSockets[] =
        R"(<socket id="hdg" type="string"/><socket id="body" type="string"/>
        <socket id="legend" type="string"/><socket id="d0" type="string"/>
        <socket id="d1" type="string"/><socket id="d2" type="string"/>
        <socket id="d3" type="string"/><socket id="count" type="int"/>
        <socket id="visible" type="int"/><socket id="current" type="int"/>)";
    // The thumb of the last frame (the last red draw).
    Rect ThumbRect() {
        // Searches from the end, since the track is drawn before the thumb. The mask drops the
        // alpha byte, so a half-transparent thumb still counts as red, which is the lowest byte of
        // the colour. Testing i before the decrement ends the loop at zero and also copes with a
        // frame without draws.
        for (size_t i = Draws().size(); i-- > 0;)
            if ((Draws()[i].vertices[0].colour & 0xFFFFFF) == 0x0000FF) return Bounds(Draws()[i]);
        ADD_FAILURE() << "no thumb";
        return {};
    }
};

// 16 words of 5 characters at 8 units each: three lines in a 240-wide field.
constexpr char kThreeLines[] =
    "word word word word word word word word word word word word word word word word";

TEST_F(FrontendGadgetTest, ADialogsOwnPlugsAlertTheRendererThatLaysItOut) {
    // The body field is 240 wide and each word with its space takes 40, so six words fit on a line
    // and the 16 words break as 6, 6 and 4. With a dynamic height the box has to grow with that
    // count.
    LoadReal("dialog", R"(x="240" y="136" width="264" height="[dynamic]" field="240" wrap="yes")",
             "dialog", std::string(kTextPlugs) + R"( idconfirm="ok")", kTextPlugChildren,
             DialogResources());
    auto* dialog = R<DialogRenderer>("g");
    auto* gadget = dynamic_cast<DialogGadget*>(G("g"));
    ASSERT_TRUE(dialog && gadget);
    SetText("hdg", "Heading");
    SetText("legend", "Legend");
    SetText("body", kThreeLines);  // reaches the renderer through the gadget's body plug
    // A new text only marks the layout as due; the sizes are read after the frames that follow,
    // not straight after SetText.
    EXPECT_TRUE(dialog->RelayoutDue());
    Frame();
    Frame();
    EXPECT_EQ(dialog->BodyLines(), 3);
    // This is 6 * 20 + 68: the three body lines count beside three further line heights, as in the
    // one-line case at the end, which has 4 * 20 + 68. Two body lines fewer make the box 40 units
    // lower.
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 188);
    EXPECT_FLOAT_EQ(dialog->Heading().AbsoluteY(), 176);
    // The bar lies 40 units below the dialog's centre at y 136, as far as the heading at 176 lies
    // above it. The renderer stores the value in the gadget, so it is known only once a layout has
    // run.
    EXPECT_FLOAT_EQ(gadget->progressBarY, 96) << "written into the gadget at the layout";
    EXPECT_EQ(canvas.draws.size(), 4u) << "heading and three body lines; the confirm button "
                                          "stands for the legend";
    SetText("body", "short");
    EXPECT_TRUE(dialog->RelayoutDue());
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 4 * 20 + 68);
}

TEST_F(FrontendGadgetTest, TheCodeEntryShowsTheDigitsItsGadgetWritesAndHidesThemWhenWrong) {
    std::string resources = DialogResources();
    for (char const* id : {"arrowUp", "arrowDown"}) {
        AddTexture(id, 16, 8);
        resources += Resource(id);
    }
    std::string plugs = kTextPlugChildren;
    // Adds the plugs d0 to d3, the names that the attributes digit0plug to digit3plug refer to
    // below.
    for (int i = 0; i < 4; ++i) plugs += "<plug socket=\"d" + std::to_string(i) + "\"/>";
    LoadReal("passworddialog",
             R"(x="240" y="136" width="324" field="300" font="fontHeading3" wrap="yes")",
             "passworddialog",
             std::string(kTextPlugs) + R"( digit0plug="d0" digit1plug="d1" digit2plug="d2" )"
                                       R"(digit3plug="d3")",
             plugs, resources);
    auto* gadget = dynamic_cast<PasswordDialogGadget*>(G("g"));
    auto* dialog = R<PasswordDialogRenderer>("g");
    ASSERT_TRUE(gadget && dialog);
    // Finds the arrows by size alone: their textures are 16 by 8, a size the 32 by 32 frame
    // textures don't have. It reads the last frame's draws, so it has to be called again after
    // each Frame.
    auto arrowLefts = [&] {
        std::vector<float> lefts;
        for (auto const& d : Draws()) {
            Rect r = Bounds(d);
            if (r.right - r.left == 16 && r.top - r.bottom == 8) lefts.push_back(r.left);
        }
        return lefts;
    };
    gadget->Reset();
    // The first increase after a reset gives "0" and not "1", so a reset digit is empty rather
    // than zero. The second digit hasn't been touched and still shows its "*".
    gadget->IncreaseDigit();
    Frame();
    Frame();
    EXPECT_STREQ(dialog->Digit(0).GetText(), "0");
    EXPECT_STREQ(dialog->Digit(1).GetText(), "*");
    EXPECT_EQ(arrowLefts(), (std::vector<float>{182, 182}));
    // One step to the right moves both arrows by 36 units, from 182 to 218. Two equal values are
    // expected each time because the up and the down arrow share a left edge.
    gadget->NavigateRight();
    Frame();
    EXPECT_EQ(arrowLefts(), (std::vector<float>{218, 218})) << "the arrows follow the cursor";
    gadget->SetInvalidState();
    Frame();
    Frame();
    EXPECT_TRUE(arrowLefts().empty()) << "the wrong-code state shows no digits";
}

TEST_F(FrontendGadgetTest, BarsDrawFromThePlugsTheirGadgetsBind) {
    AddFont("h1", 16);
    const std::string font = R"(<resource id="fontHeading1" type="font" path="h1"/>)";
    // The order of the plugs matters, not the names of their sockets: the jump bar takes its
    // selected item from the third plug, although that one is on "visible". The scroll bar is 120
    // tall around y 88, so it runs from 28 to 148; 10 of 30 items give a thumb of 40, and current
    // 20 is the last position, which puts it at the bottom, 28 to 68.
    const struct {
        char const* type;
        char const* init;
        char const* plugs;
        bool reversed;
        float from, to;  // thumb along the bar: y for vertical, x for horizontal
    } rows[] = {
        {"scrollbar", R"(x="470" y="88" width="2" height="120")",
         R"(<plug socket="count" value="30"/><plug socket="visible" value="10"/>
            <plug socket="current" value="20"/>)",
         false, 28, 68},
        // The jump bar: 10 items on 100 units, the selected item (its third plug) 9.
        {"jumpbar", R"(x="240" y="20" width="100" height="4")",
         R"(<plug socket="count" value="10"/><plug socket="current" value="0"/>
            <plug socket="visible" value="9"/>)",
         false, 280, 290},
        // The page bar over a comic read right to left: 200 pages, the first at the right.
        {"mediaprogressbar", R"(x="240" y="1" width="480" height="2")",
         R"(<plug socket="count" value="0"/><plug socket="current" value="0"/>
            <plug socket="visible" value="0"/>)",
         true, 475.5f, 479.5f},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.type);
        // The test framework has already run SetUp once, so each row tears that state down before
        // it builds its own. The last row's state is left for the framework's closing TearDown,
        // which keeps the calls paired.
        TearDown();
        SetUp();
        AddFont("h1", 16);
        // Scroll and jump bars use one name for gadget and renderer; only the reversed row, the
        // page bar, needs a gadget type that differs from its renderer's.
        const std::string gadgetType = r.reversed                         ? "comicpagejumpbar"
                                       : std::string(r.type) == "jumpbar" ? "jumpbar"
                                                                          : "scrollbar";
        LoadReal(r.type, r.init, gadgetType, "", r.plugs, font);
        // The cast gives null for the other two gadgets, so only the page bar gets its 200 pages
        // here. Its plugs all start at 0, and the reading direction comes in with this call as
        // well.
        if (auto* page = dynamic_cast<ComicPageJumpbarGadget*>(G("g")))
            page->Initialize(200, r.reversed);
        Frame();
        Rect t = ThumbRect();
        const bool horizontal = std::string(r.type) != "scrollbar";
        EXPECT_NEAR(horizontal ? t.left : t.bottom, r.from, 1e-3);
        EXPECT_NEAR(horizontal ? t.right : t.top, r.to, 1e-3);
    }
}

// The reader names no type for the track notice's label: the test's factory adds one.
class TrackNoticeRenderers : public GadgetRendererFactory {
public:
    // Only the label's type is handled here and every other name goes on to the base class, so the
    // rest of a description still gets its usual renderers. When the pool has no room the result
    // is null, hence the test before the label is given the list of running animations.
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(char const* type) const override {
        if (std::strcmp(type, "tracknotifylabel") != 0)
            return GadgetRendererFactory::CreateGadgetRenderer(type);
        auto* label = UiSystem::PoolNew<TrackNotifyLabelRenderer>(pool);
        if (label) label->SetAnimActiveList(GetRunningAnimations());
        return label;
    }
    // Has no default, so it must be set before the first renderer is asked for; the test does this
    // ahead of Initialise.
    Memory::MemoryPoolID pool;
};

TEST_F(FrontendGadgetTest, TheTrackNoticeStaysUpWhileItsLabelScrollsTheTitleOnce) {
    RegisterReal<TrackNotifyGadgetBuilder>(ui, pool, "tracknotify");
    TrackNoticeRenderers renderers;
    renderers.pool = pool;
    renderers.Initialise(pool);
    AddFont("body", 16);
    // The label subscribes to the same socket as the notice's first plug, which is how a title
    // given to the notice reaches it. The notice's own time is 3 s.
    const std::string xml = R"(<uisystem><sockets><socket id="text_trackMajor" type="string"/>
        <socket id="text_trackMinor" type="string"/></sockets><gadgets>
        <gadget id="screen" type="view"><resource id="fontBody" type="font" path="body"/>
        <gadget id="notice" type="tracknotify" time="3"><plug socket="text_trackMajor"/>
          <plug socket="text_trackMinor"/></gadget></gadget></gadgets><renderers>
        <renderer id="label" type="tracknotifylabel" gadgetid="notice"><init x="100" y="40"
          field="40"/><plug socket="text_trackMajor" subscribe="yes"/></renderer>
        </renderers></uisystem>)";
    // Parse is given a writable, terminated copy, with the length counted without the terminator.
    // It is called on the ui directly so that this test's factory can be passed in.
    std::vector<char> buffer(xml.begin(), xml.end());
    buffer.push_back(0);
    ASSERT_EQ(ui.Parse(buffer.data(), unsigned(xml.size()), &renderers, nullptr), 0);
    Show("screen");
    Show("notice");
    auto* notice = dynamic_cast<TrackNotifyGadget*>(G("notice"));
    auto* label = R<TrackNotifyLabelRenderer>("notice");
    ASSERT_TRUE(notice && label);
    notice->HandoffEvent(nullptr, UiSystem::kActivate);

    // The title's 18 characters take 144 units, 104 more than the field holds, so the label has to
    // scroll. The cycle time is read after a frame, once the label has taken the text.
    notice->UpdateForNewPlaylistItem("A long track title", "Artist");  // 144 units in 40
    Frame();
    const float scroll = label->Scroller().GetCycleTime();
    EXPECT_GT(scroll, 3.0f);
    EXPECT_FLOAT_EQ(notice->GetLifeTime(), scroll) << "longer than its own 3 s";
    EXPECT_FLOAT_EQ(notice->GetRemaining(), scroll) << "the countdown starts again";

    // Four characters take 32 of the 40 units, so there is no scroll, and the longer life of the
    // title before must not carry over.
    notice->UpdateForNewPlaylistItem("Hits", nullptr);  // fits the field
    Frame();
    EXPECT_FLOAT_EQ(label->Scroller().GetCycleTime(), 0);
    EXPECT_FLOAT_EQ(notice->GetLifeTime(), 3.0f) << "the next track starts from 3 s again";
    renderers.Shutdown();
    // The factory is a local object and is gone before the fixture's TearDown runs, so the ui has
    // to give its renderers back while the factory still exists.
    ui.Shutdown();  // its renderers go back to this test's factory
}

}  // namespace
}  // namespace ui_render_test
