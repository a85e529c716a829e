// Title bars (rounded centre, relative rebuild, clamped alpha), dialogs (layout one update
// after the counting print, body alerts, confirm buttons, buttons on the frame's bottom, the
// progress-bar place), button legends (widths, alignments, missing icons, sockets) and the
// controls diagram (both schemes, each leader on its key, the quick list).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "Comic/ReaderInput.h"
#include "Ui/ButtonLegendRenderer.h"
#include "Ui/ConstructedBoxRenderer.h"
#include "Ui/CtrlsTmpltRenderer.h"
#include "Ui/DialogRenderer.h"
#include "Ui/MenuItemRenderer.h"
#include "Ui/TitleBarRenderer.h"
#include "view_gadgets.h"

namespace ui_render_test {
namespace {

// The centre is rounded before the bar is laid out: 240.5 becomes 241 and moves the left edge to
// 1, 240.4 stays at 240. The caps take 32 units each, so the middle covers 480 - 64 = 416.
TEST_F(GadgetRendererTest, TitleBarsAreBuiltAroundTheRoundedCentre) {
    const struct {
        float x;
        float left;
    } rows[] = {{240, 0}, {240.5f, 1}, {240.4f, 0}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.x);
        // Each row starts from a fresh fixture, so no gadget, texture or draw of the row before is
        // left.
        TearDown();
        SetUp();
        for (char const* id : TitleBarRenderer::kResourceIds) AddTexture(id, 32, 32);
        // The init text ends with its own ">" because anims may follow it inside the element; Load
        // adds the rest.
        Load("titlebar", "x=\"" + std::to_string(row.x) + "\" y=\"256\" width=\"480\">",
             Resource("titlebar_l") + Resource("titlebar_m") + Resource("titlebar_r"));
        Frame();
        ASSERT_EQ(Draws().size(), 3u);
        ExpectRect(Bounds(Draws()[0]), row.left, 272, row.left + 32, 240);         // left cap
        ExpectRect(Bounds(Draws()[1]), row.left + 448, 272, row.left + 480, 240);  // right cap
        ExpectRect(Bounds(Draws()[2]), row.left + 32, 272, row.left + 448, 240);   // middle
    }
}

TEST_F(GadgetRendererTest, TitleBarAlphaIsClampedAndFadesAndABarWithoutItsCapIsNotBuilt) {
    for (char const* id : TitleBarRenderer::kResourceIds) AddTexture(id, 32, 32);
    Load("titlebar", R"(x="240" y="256" width="480"><anim id="SlideAnimLeft" t1="0" t2="1">
        <alpha t1="0" t2="1" a1="1" a2="0"/></anim>)",
         Resource("titlebar_l") + Resource("titlebar_m") + Resource("titlebar_r"));
    auto* bar = R<TitleBarRenderer>("g");
    const struct {
        float alpha;
        Colour top;
    } rows[] = {{2.0f, 0xFF}, {-1.0f, 0}, {0.5f, 127}, {NAN, 0}};
    // Values outside 0 to 1 go to the nearer end and NaN to 0. 0.5 x 255 = 127.5 is cut to 127,
    // not rounded up. The other three bytes must stay white.
    for (auto const& row : rows) {
        SCOPED_TRACE(row.alpha);
        bar->SetAlpha(row.alpha);
        EXPECT_EQ(bar->GetColour() >> 24, row.top);
        EXPECT_EQ(bar->GetColour() & 0xFFFFFF, 0xFFFFFFu);
    }
    // The last row left the alpha at 0, so it is set back before the animation takes over.
    bar->SetAlpha(1);
    bar->Animations().TriggerAnimation("SlideAnimLeft", nullptr, nullptr);
    Animate(0.5f);
    EXPECT_EQ(bar->GetColour() >> 24, 127u);

    // With the middle texture alone the bar has no cap to measure by, so not even the middle is
    // drawn.
    TearDown();
    SetUp();
    AddTexture("titlebar_m", 32, 32);
    Load("titlebar", R"(x="240" y="256" width="480">)", Resource("titlebar_m"));
    Frame();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(GadgetRendererTest, ARelativeTitleBarFollowsItsParent) {
    for (char const* id : TitleBarRenderer::kResourceIds) AddTexture(id, 32, 32);
    ASSERT_EQ(Parse(R"(<uisystem><gadgets><gadget id="g" type="view">)" + Resource("titlebar_l") +
                    Resource("titlebar_m") + Resource("titlebar_r") +
                    R"(</gadget></gadgets><renderers><renderer id="v" type="view" gadgetid="g">
        <init x="100" y="50" width="200" height="100"/>
        <renderer id="t" type="titlebar" gadgetid="g"><init x="0.5" y="0.5" width="100"
        useRelativePos="1"/></renderer></renderer></renderers></uisystem>)"),
              0);
    Show("g");
    Frame();
    // Both renderers sit on the same gadget: index 0 is the view, index 1 the bar inside it.
    auto* bar = R<TitleBarRenderer>("g", 1);
    ASSERT_NE(bar, nullptr);
    // A reference into the bar, so it shows the rebuilt piece after the move, while `centre` keeps
    // the old value as a plain copy.
    const BoxPiece& middle = bar->Piece(TitleBarRenderer::kMiddle);
    const float centre = (middle.left + middle.right) / 2;
    // Only the parent moves, by 140 - 100 = 40. The bar gets no call of its own and has to notice
    // the change on its next update.
    R<ViewGadgetRenderer>("g")->SetPosition(FwVector4(140, 50, 0, 0));
    Frame();
    EXPECT_FLOAT_EQ((middle.left + middle.right) / 2 - centre, 40) << "rebuilt on update";
    // The width is untouched by the move: 100 less two caps of 32 is 36.
    EXPECT_FLOAT_EQ(middle.right - middle.left, 36);
}

class DialogTest : public GadgetRendererTest {
protected:
    // `extra` goes into the gadget's attributes and `children` inside the dialog's renderer.
    // Without `legendFont` the gadget has no fontBody resource, so the legend cannot be printed.
    void LoadDialog(std::string const& extra = "", std::string const& children = "",
                    bool legendFont = true) {
        for (char const* id : ConstructedBoxRenderer::kResourceIds) AddTexture(id, 32, 32);
        std::string resources;
        for (char const* id : ConstructedBoxRenderer::kResourceIds) resources += Resource(id);
        AddFont("h1", 20);
        AddFont("h2", 20);
        AddFont("body", 20);
        resources +=
            "<resource id=\"fontHeading1\" type=\"font\" path=\"h1\"/>"
            "<resource id=\"fontHeading2\" type=\"font\" path=\"h2\"/>";
        if (legendFont) resources += "<resource id=\"fontBody\" type=\"font\" path=\"body\"/>";
        Load("dialog", R"(x="240" y="136" width="264" height="[dynamic]" field="240" wrap="yes">)",
             resources + R"(<plug socket="hdg"/><plug socket="body"/><plug socket="legend"/>)",
             "dialog", extra, children,
             R"(<socket id="hdg" type="string"/><socket id="body" type="string"/>
                <socket id="legend" type="string"/><socket id="other" type="string"/>)");
        // An ASSERT in a helper leaves only the helper: the test itself goes on, so a failure here
        // can be followed by others.
        dialog = R<DialogRenderer>("g");
        ASSERT_NE(dialog, nullptr);
        gadget = dynamic_cast<TestDialog*>(G("g"));
        // Text set in a socket reaches the dialog as an alert only once its gadget is registered
        // for it. "other" has no plug on the renderer and serves as an unrelated socket.
        for (char const* socket : {"hdg", "body", "legend", "other"})
            ASSERT_TRUE(ui.RegisterDataPlugAwareness(socket, gadget));
    }
    // Both pointers belong to the parsed layout, so LoadDialog has to run again after each
    // TearDown and SetUp.
    DialogRenderer* dialog = nullptr;
    TestDialog* gadget = nullptr;
};

// 16 words of 5 characters at 8 units each: three lines in a 240-wide field.
constexpr char kThreeLines[] =
    "word word word word word word word word word word word word word word word word";

// One Frame prints the body and counts its lines, the next one sizes the box by that count.
// Anything that reads the geometry has to wait for both.
TEST_F(DialogTest, TheLayoutFollowsOneUpdateAfterThePrintThatCountsTheLines) {
    LoadDialog();
    StringTable()["ok_key"] = "Confirm";  // 7 characters: 56 units in the legend font
    SetText("legend", "ok_key");
    SetText("body", kThreeLines);
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 0) << "[dynamic] reads as 0";
    Frame();  // prints with the old layout and counts three lines
    // A word and its space take 40 units, so six fit into 240 and 16 words fall into lines of 6, 6
    // and 4.
    EXPECT_EQ(dialog->BodyLines(), 3);
    EXPECT_TRUE(dialog->RelayoutDue());
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 0);
    Frame();
    EXPECT_FALSE(dialog->RelayoutDue());
    EXPECT_EQ(dialog->LineStep(), 20);
    EXPECT_FLOAT_EQ(dialog->Heading().AbsoluteX(), 120);
    // The heading sits 10 above the upper edge of the text block: 136 + 3 x 20 / 2 + 10 = 176.
    EXPECT_FLOAT_EQ(dialog->Heading().AbsoluteY(), 176);
    EXPECT_FLOAT_EQ(dialog->AbsoluteX(), 120);
    EXPECT_FLOAT_EQ(dialog->AbsoluteY(), 148);
    EXPECT_FLOAT_EQ(dialog->Frame().BoxWidth(), 274);
    // The height is three lines more than the body, plus 68: (3 + 3) x 20 + 68 = 188. The width is
    // the given 264 plus 10.
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 188);
    EXPECT_FLOAT_EQ(dialog->Legend().AbsoluteX(), 240 - 28);
    // The legend's line lies 30 below the lower edge of the text block: 136 - 30 - 30 = 76.
    EXPECT_FLOAT_EQ(dialog->Legend().AbsoluteY(), 76);
    EXPECT_FLOAT_EQ(gadget->progressBarY, 96) << "the legend line plus its font's height";
    // Printed in the order heading, legend, body lines (glyphs in screen rows, y downwards):
    // the body hangs from its first line, between the heading and the legend.
    SetText("hdg", "Heading");
    Frame();
    ASSERT_EQ(canvas.draws.size(), 5u);
    // Gives the smallest and the largest glyph y of one print. On these screen rows the smaller
    // number is the higher place.
    auto rows = [&](size_t print) {
        float top = 1e9f, bottom = -1e9f;
        for (GlyphVertex const& g : canvas.draws[print]) {
            top = std::min(top, g.y);
            bottom = std::max(bottom, g.y);
        }
        return std::pair(top, bottom);
    };
    // Prints 0 and 1 are the heading and the legend, so the body starts at 2, and only its later
    // lines have a body line above them.
    for (size_t line = 2; line < 5; ++line) {
        SCOPED_TRACE(line);
        EXPECT_GE(rows(line).first, rows(0).second) << "below the heading";
        EXPECT_LE(rows(line).second, rows(1).first) << "above the legend";
        if (line > 2) {
            EXPECT_GT(rows(line).first, rows(line - 1).second) << "each under the last";
        }
    }
}

TEST_F(DialogTest, AOneLineBodyAndTheProgressPlaceWithoutALegendFont) {
    // With no legend font there is no font height to add, so the progress bar sits on the legend's
    // line itself, 136 - 10 - 30 = 96.
    LoadDialog("", "", false);
    SetText("body", "short");
    Frame();
    Frame();
    EXPECT_EQ(dialog->BodyLines(), 1);
    EXPECT_FLOAT_EQ(dialog->Heading().AbsoluteY(), 136 + 10 + 10);
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 4 * 20 + 68);
    EXPECT_FLOAT_EQ(gadget->progressBarY, 136 - 10 - 30);
}

TEST_F(DialogTest, OnlyBodyAlertsAskForANewLayoutEvenWithTheSameText) {
    LoadDialog();
    SetText("body", kThreeLines);
    Frame();
    Frame();
    ASSERT_FALSE(dialog->RelayoutDue());
    UiSystem::DataHeader* other = ui.GetDataBag().Find("other");
    // The alert is delivered by hand with the header of an unrelated socket, so only the header's
    // identity can make the renderer ignore it.
    dialog->OnAlert(other, false);
    EXPECT_FALSE(dialog->RelayoutDue());
    // The same text again still counts as a change. The line count falls back to -1, meaning not
    // counted yet, until the next print.
    SetText("body", kThreeLines);
    EXPECT_TRUE(dialog->RelayoutDue());
    EXPECT_EQ(dialog->BodyLines(), -1);
    Frame();
    Frame();
    EXPECT_FALSE(dialog->RelayoutDue());
    // A new text in the same buffer is wrapped afresh, not with the old text's layout.
    SetText("body", "short");
    Frame();
    Frame();
    // Keeping the old wrap because the buffer's address is the same would leave three lines here.
    EXPECT_EQ(dialog->BodyLines(), 1);
    EXPECT_FLOAT_EQ(dialog->Frame().BoxHeight(), 4 * 20 + 68);
}

// Without a confirm button the prints are 1 heading, 1 legend, 3 body lines and 1 button label;
// idconfirm takes away the legend's and leaves 5.
TEST_F(DialogTest, AConfirmButtonHidesTheLegendAndButtonsFollowTheFrameBottom) {
    const struct {
        char const* extra;
        size_t prints;  // heading, legend, three body lines, the button label
    } rows[] = {{"", 6}, {R"(idconfirm="yes_button")", 5}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.extra);
        TearDown();
        SetUp();
        LoadDialog(row.extra, R"(<renderer id="b" type="label" gadgetid="g"><init x="200"
            y="0" font="fontBody"/></renderer>)");
        SetText("hdg", "Heading");
        SetText("legend", "Legend");
        SetText("body", kThreeLines);
        Frame();
        Frame();
        // The children are reached through the viewer base class, hence the cast across from the
        // dialog. The button is the only child, so it is node 0.
        auto* button =
            dynamic_cast<LabelGadgetRenderer*>(dynamic_cast<ViewerGadgetRendererBase*>(dialog)
                                                   ->GetChildNodes()
                                                   ->
                                                   operator[](0)
                                                   ->renderer);
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(button->AbsoluteX(), 200);
        // The y="0" of the markup is replaced: the frame's bottom is 136 - 188 / 2 = 42, and the
        // button goes 28 above it, at 70. Its x stays as written.
        EXPECT_FLOAT_EQ(button->AbsoluteY(), 136 - 188 / 2 + 8 + 20);
        EXPECT_EQ(canvas.draws.size(), row.prints);
    }
}

// The dialog places its buttons at their own x on every update: a row whose label is left of its
// box centre must not creep left from one update to the next.
TEST_F(DialogTest, ButtonRowsKeepTheirPlaceFromUpdateToUpdate) {
    for (char const* align : {"0", "1"}) {
        SCOPED_TRACE(align);
        TearDown();
        SetUp();
        LoadDialog("", std::string(R"(<renderer id="b" type="menuitem" gadgetid="g"><init x="77"
            y="0" width="100" font="fontBody" align=")") +
                           align + R"("/></renderer>)");
        SetText("body", kThreeLines);
        auto* button =
            dynamic_cast<MenuItemRenderer*>(dynamic_cast<ViewerGadgetRendererBase*>(dialog)
                                                ->GetChildNodes()
                                                ->
                                                operator[](0)
                                                ->renderer);
        ASSERT_NE(button, nullptr);
        // One update would not be enough: a shift added on each update shows from the second one
        // on.
        for (int update = 0; update < 3; ++update) {
            SCOPED_TRACE(update);
            Frame();
            // BoxX is read instead of AbsoluteX because a left-aligned label lies off the centre
            // of its box.
            EXPECT_FLOAT_EQ(button->BoxX(), 77);
        }
    }
}

TEST_F(DialogTest, ADialogRendererOnAnotherGadgetDrawsNothing) {
    for (char const* id : ConstructedBoxRenderer::kResourceIds) AddTexture(id, 32, 32);
    // The gadget is not of the dialog type here, so the renderer finds no dialog to show and has
    // to stay quiet, both in boxes and in prints.
    Load("dialog", R"(x="240" y="136" width="264" field="240">)", "");
    Frame();
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(canvas.draws.empty());
}

}  // namespace
}  // namespace ui_render_test

namespace ui_render_test {
namespace {

class LegendTest : public GadgetRendererTest {
protected:
    // A legend on a gadget with every icon but `without`; texts of 5 and 4 characters.
    void LoadLegend(std::string const& init, std::string const& items, char const* without = "") {
        // A gadget of its own for hints shown only while it is visible.
        std::string resources = R"(<gadget id="offer" type="view"/>)";
        for (char const* id : {"buttonX", "buttonSq", "buttonTri", "buttonO"}) {
            // The empty default matches none of the ids, so every icon is loaded unless a test
            // names one.
            if (std::strcmp(id, without) == 0) continue;
            AddTexture(id, 16, 16);
            resources += Resource(id);
        }
        AddFont("body", 16);
        resources += "<resource id=\"fontBody\" type=\"font\" path=\"body\"/>";
        StringTable()["k_ok"] = "Okay!";   // 40 units
        StringTable()["k_back"] = "Back";  // 32 units
        Load("buttonlegend", init + ">" + items, resources, "view", "", "",
             R"(<socket id="vwmenu1opt1" type="string"/>)");
        legend = R<ButtonLegendRenderer>("g");
        ASSERT_NE(legend, nullptr);
    }
    // The icons' left edges and the texts' left edges of the last frame.
    std::vector<float> IconLefts() {
        // Icons are recorded as draws and texts as canvas prints, so the two lists can be compared
        // separately, each in row order.
        std::vector<float> lefts;
        for (auto const& d : Draws()) lefts.push_back(Bounds(d).left);
        return lefts;
    }
    std::vector<float> TextLefts() {
        std::vector<float> lefts;
        for (auto const& p : canvas.draws) lefts.push_back(PrintLeft(p));
        return lefts;
    }
    // Belongs to the layout of the last LoadLegend and is stale after a TearDown.
    ButtonLegendRenderer* legend = nullptr;
};

constexpr char kTwoItems[] =
    R"(<item action="kPrimary" legend="k_ok"/><item action="kBack" legend="k_back"/>)";

// An icon takes 16 and a gap of 2, and 15 lie between items. Centred on 240 the row starts at 240
// - 61.5 = 178.5, cut to 178, and the second icon follows at 178 + 18 + 40 + 15 = 251. Aligned
// right it starts at 430 - 123 = 307. An unknown align starts it at 0 and ignores x.
TEST_F(LegendTest, TheRowIsAlignedAsABlock) {
    // Row: 2 x 18 + 15 + 40 + 32 = 123.
    const struct {
        char const* init;
        std::vector<float> icons, texts;
    } rows[] = {{R"(x="240" y="100" align="1")", {178, 251}, {196, 269}},
                {R"(x="50" y="100" align="0")", {50, 123}, {68, 141}},
                {R"(x="430" y="100" align="2")", {307, 380}, {325, 398}},
                {R"(x="430" y="100" align="7")", {0, 73}, {18, 91}}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.init);
        TearDown();
        SetUp();
        LoadLegend(row.init, kTwoItems);
        Frame();
        Frame();
        EXPECT_EQ(IconLefts(), row.icons);
        EXPECT_EQ(TextLefts(), row.texts);
        ASSERT_FALSE(Draws().empty());
        // The icon is centred on y: 100 + 16 / 2 = 108.
        EXPECT_FLOAT_EQ(Bounds(Draws()[0]).top, 108);
        EXPECT_FLOAT_EQ(Bounds(Draws()[0]).right - Bounds(Draws()[0]).left, 16);
    }
}

TEST_F(LegendTest, ItemsBeyondFiveAndNumactionsAreIgnoredAndUnknownKeysTakeNoWidth) {
    LoadLegend(R"(x="0" y="100" numactions="3")",
               R"(<item action="kPrimary" legend="k_ok"/><item action="kSecondary" legend="nokey"/>
                  <item action="kTertiary" legend="k_back"/><item action="kCancel" legend="k_ok"/>
                  <item action="kBack" legend="k_ok"/><item action="kBack" legend="k_ok"/>)");
    // Six items are given and five kept, whatever numactions says.
    EXPECT_EQ(legend->Count(), 5);
    Frame();
    Frame();
    EXPECT_EQ(legend->GetItem(1).textWidth, 0);
    // The unknown key leaves its icon and gaps but no text width: 73 + 18 + 0 + 15 = 106. The
    // items after it go on with 106 + 18 + 32 + 15 = 171 and 171 + 18 + 40 + 15 = 244.
    EXPECT_EQ(IconLefts(), (std::vector<float>{0, 73, 106, 171, 244}));
}

// The second item breaks in three ways: its icon's texture is not loaded, its action is kNone, or
// it has no action. Each time the third item is valid but is not drawn either.
TEST_F(LegendTest, AMissingIconOrActionEndsTheRow) {
    const struct {
        char const* items;
        char const* without;
    } rows[] = {{R"(<item action="kPrimary" legend="k_ok"/><item action="kSecondary" legend="k_ok"/>
            <item action="kBack" legend="k_ok"/>)",
                 "buttonSq"},
                {R"(<item action="kPrimary" legend="k_ok"/><item action="kNone" legend="k_ok"/>
            <item action="kBack" legend="k_ok"/>)",
                 ""},
                {R"(<item action="kPrimary" legend="k_ok"/><item legend="k_ok"/>
            <item action="kBack" legend="k_ok"/>)",
                 ""}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.items);
        TearDown();
        SetUp();
        LoadLegend(R"(x="0" y="100")", row.items, row.without);
        Frame();
        Frame();
        EXPECT_EQ(IconLefts(), std::vector<float>{0});
        EXPECT_EQ(canvas.draws.size(), 1u);
        // The first item is on screen, yet Render answers false, so its result does not tell
        // whether something was drawn.
        EXPECT_FALSE(legend->Render());
    }
}

// A hint for an action only some states offer comes and goes with its gadget, and the row is
// laid out without it while it is away.
TEST_F(LegendTest, AHintShownWithAGadgetLeavesTheRowWhileTheGadgetIsHidden) {
    LoadLegend(R"(x="430" y="100" align="2")",
               R"(<item action="kPrimary" legend="k_ok"/>
                  <item action="kTertiary" legend="k_back" shownwith="offer"/>)");
    // Alone, the first item is 18 + 40 = 58 wide and starts at 430 - 58 = 372; with both, the row
    // is 123 wide and starts at 307. The third step hides the hint again to show that its width is
    // given back.
    const struct {
        bool offered;
        std::vector<float> icons;
    } rows[] = {{false, {372}}, {true, {307, 380}}, {false, {372}}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.offered);
        if (row.offered)
            Show("offer");
        else
            Hide("offer");
        Frame();
        Frame();
        EXPECT_EQ(IconLefts(), row.icons);
        EXPECT_EQ(canvas.draws.size(), row.icons.size());
    }
}

TEST_F(LegendTest, SocketItemsFollowTheSocketAndCutTextsEndOnCharacterBoundaries) {
    LoadLegend(R"(x="0" y="100")", R"(<item action="kPrimary" socket="vwmenu1opt1"/>)");
    // The socket carries a string table key, not the text itself, so the legend has to look it up
    // on each change.
    SetText("vwmenu1opt1", "k_back");
    Frame();
    EXPECT_STREQ(legend->GetItem(0).text, "Back");
    // 39 two-byte characters and one more: the 79-byte cut keeps 39 whole characters.
    std::string longText;
    // These two bytes are one character in UTF-8. Forty of them make 80 bytes, and a plain cut at
    // 79 would leave half a character at the end.
    for (int i = 0; i < 40; ++i) longText += "\xC3\xA9";
    StringTable()["k_long"] = longText;
    SetText("vwmenu1opt1", "k_long");
    Frame();
    EXPECT_EQ(std::strlen(legend->GetItem(0).text), 78u);
    // Going back to a short text checks that the long one leaves nothing behind, neither in the
    // buffer nor in the width.
    SetText("vwmenu1opt1", "k_ok");
    Frame();
    EXPECT_STREQ(legend->GetItem(0).text, "Okay!");
    EXPECT_EQ(legend->GetItem(0).textWidth, 40);
}

class DiagramTest : public GadgetRendererTest {
protected:
    void LoadDiagram(std::string const& init, int scheme) {
        // The scheme is stored in the options before the layout is loaded, as the diagram takes it
        // from there.
        Options()[{2, "options_controls"}] = scheme;
        std::string resources;
        for (char const* id : {"ctrlsTemplate", "buttonDpL", "buttonDpR", "buttonL", "buttonR",
                               "buttonStart", "buttonSelect", "buttonSq"}) {
            AddTexture(id, 16, 16);
            resources += Resource(id);
        }
        AddFont("body", 16);
        resources += "<resource id=\"fontBody\" type=\"font\" path=\"body\"/>";
        // Every label gets the same 16-unit text, so the expected text edges depend only on the
        // tables' positions. Both tables are filled because the scheme decides which one is used.
        for (auto const& row : CtrlsTmpltRenderer::kLegendsScheme1) StringTable()[row.key] = "ab";
        for (auto const& row : CtrlsTmpltRenderer::kLegendsScheme2) StringTable()[row.key] = "ab";
        Load("ctrlstmplt", init + ">", resources);
    }
};

// Twelve rows take four draws each, shadow parts ahead of line parts, after the one draw of the
// template. Scheme 5 has no table, so the template stands alone.
TEST_F(DiagramTest, BothSchemesDrawTheirTablesWithShadowedLeaders) {
    const struct {
        int scheme;
        size_t lines;
        float firstTextLeft;
    } rows[] = {{0, 12 * 4, 122 - 16}, {1, 12 * 4, 122 - 16}, {5, 0, 0}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.scheme);
        TearDown();
        SetUp();
        LoadDiagram(R"(x="240" y="136")", row.scheme);
        Frame();
        ASSERT_FALSE(Draws().empty());
        // The template is 256 x 128 around 240, 136 although its texture here is only 16 x 16, so
        // its size does not come from the texture.
        ExpectRect(Bounds(Draws()[0]), 112, 200, 368, 72);  // the template, 256 x 128
        EXPECT_EQ(Draws().size() - 1, row.lines);
        EXPECT_EQ(canvas.draws.size(), row.lines ? 12u : 0u) << "alpha-0 rows print too";
        // Without a table there is no second draw to look at, so the checks below would read past
        // the end.
        if (!row.lines) continue;
        // The first leader's shadow runs one unit right and one unit lower.
        auto const& shadow = Draws()[1];
        auto const& line = Draws()[3];
        EXPECT_EQ(shadow.vertices[0].colour, 0x80000000u);
        EXPECT_EQ(line.vertices[0].colour, 0xC0FFFFFFu);
        EXPECT_FLOAT_EQ(shadow.vertices[0].x, line.vertices[0].x + 1);
        EXPECT_FLOAT_EQ(shadow.vertices[0].y, line.vertices[0].y - 1);
        EXPECT_FLOAT_EQ(line.vertices[0].x, 127);
        EXPECT_FLOAT_EQ(line.vertices[0].y, 136 + 56);
        // The text ends at 122 and is 16 wide, so it starts at 106, just left of where its leader
        // begins at 127.
        EXPECT_FLOAT_EQ(PrintLeft(canvas.draws[0]), row.firstTextLeft) << "right-aligned";
    }
}

// Where each key sits in the handheld's outline, in the diagram tables' units (x as on a canvas
// with the diagram centred at 240, y below its centre), a unit or two round its drawn edge, where
// a leader line ends.
struct KeySpot {
    int input;  // the engine's input id
    // Here y grows downwards from the diagram's centre, so top is the smaller number, unlike in
    // the canvas rectangles above.
    float left, right, top, bottom;
};
// The ids are also bit positions: an input mask holds key k as 1u << k.
constexpr int kSelect = 0, kStart = 1, kUp = 2, kRight = 3, kDown = 4, kLeft = 5, kShoulderL = 6,
              kShoulderR = 7, kTriangle = 8, kCircle = 9, kCross = 10, kSquare = 11, kStick = 19;
constexpr KeySpot kKeySpots[] = {
    {kShoulderL, 147, 175, -50, -41}, {kShoulderR, 305, 333, -50, -41}, {kUp, 154, 163, -18, -7},
    {kDown, 154, 163, 0, 9},          {kLeft, 146, 155, -8, 1},         {kRight, 162, 172, -8, 1},
    {kStick, 142, 162, 18, 38},       {kTriangle, 314, 326, -18, -6},   {kCross, 314, 326, -3, 9},
    {kSquare, 307, 319, -10, 2},      {kCircle, 322, 334, -10, 2},      {kSelect, 280, 292, 37, 43},
    {kStart, 292, 304, 35, 41},
};

// Neighbouring areas overlap at their corners, so the first entry in the table wins: x 154, y -8
// lies in both up and left and counts as up. A point on no key gives -1.
int KeyUnder(float x, float y) {
    for (KeySpot const& spot : kKeySpots)
        if (x >= spot.left && x <= spot.right && y >= spot.top && y <= spot.bottom)
            return spot.input;
    return -1;
}

// Each label names what its key does while a comic is read: the reader's action of that scheme,
// or what the viewer answers itself (circle asks to leave, start opens the reader's menu,
// square held shows this diagram).
TEST(ControlsDiagram, EveryLeaderEndsOnTheKeyThatDoesWhatItsLabelSays) {
    // Only the scheme tables are read from the reader, so it is made without its argument.
    ReaderInput reader(nullptr);
    for (int scheme : {0, 1}) {
        CtrlsTmpltRenderer::LegendRow const* rows =
            scheme == 0 ? CtrlsTmpltRenderer::kLegendsScheme1 : CtrlsTmpltRenderer::kLegendsScheme2;
        ASSERT_NE(reader.GetControlScheme(scheme), nullptr);
        uint32_t const* slots = reader.GetControlScheme(scheme)->inputs;
        // The two panel actions share their labels, so a panel label may point at a key of either
        // slot.
        const uint32_t panels = slots[2] | slots[3];
        // Each label maps to a mask of the keys that may carry it. A label missing from the map
        // gets 0 from operator[] below and fails the check.
        std::map<std::string, uint32_t> keys = {
            {"legend_ctrl_pageF", slots[0]},    {"legend_ctrl_pageB", slots[1]},
            {"legend_ctrl_zoomIn", slots[4]},   {"legend_ctrl_zoomOut", slots[5]},
            {"legend_ctrl_pan", slots[6]},      {"legend_ctrl_snap", slots[7]},
            {"legend_ctrl_mp3", slots[8]},      {"prompts_autoflow", panels},
            {"legend_ctrl_afF", panels},        {"legend_ctrl_quit", 1u << kCircle},
            {"legend_ctrl_menu", 1u << kStart}, {"legend_ctrl_help", 1u << kSquare}};
        uint32_t panelKeysShown = 0;
        for (int i = 0; i < CtrlsTmpltRenderer::kRows; ++i) {
            CtrlsTmpltRenderer::LegendRow const& row = rows[i];
            SCOPED_TRACE("scheme " + std::to_string(scheme) + ", " + row.key);
            const int key = KeyUnder(row.x3, row.y2);
            // This has to stop a row that ends on no key, as shifting by -1 below is undefined.
            ASSERT_GE(key, 0) << "the leader ends on no key";
            EXPECT_NE(keys[row.key] & (1u << key), 0u) << "it ends on input " << key;
            // Two leaders on the same panel key would each pass the check above, so the keys are
            // collected and compared with the whole mask after the loop.
            if (keys[row.key] == panels) panelKeysShown |= 1u << key;
        }
        EXPECT_EQ(panelKeysShown, panels) << "both panel keys have a leader";
    }
}

// The scheme picks the first two icons and the last three are the same in each row, so an unknown
// scheme leaves just those three. Neither the template nor a text is drawn.
TEST_F(DiagramTest, TheQuickListShowsThePadOrTheShoulderButtons) {
    const struct {
        int scheme;
        std::vector<float> lefts;
    } rows[] = {
        {0, {222, 242, 224, 224, 232}}, {1, {209, 239, 224, 224, 232}}, {-1, {224, 224, 232}}};
    for (auto const& row : rows) {
        SCOPED_TRACE(row.scheme);
        TearDown();
        SetUp();
        LoadDiagram(R"(x="240" y="136" quicklist="yes")", row.scheme);
        Frame();
        std::vector<float> lefts;
        for (auto const& d : Draws()) lefts.push_back(Bounds(d).left);
        EXPECT_EQ(lefts, row.lefts);
        EXPECT_TRUE(canvas.draws.empty());
    }
}

}  // namespace
}  // namespace ui_render_test
