// The reader's and the modal screens of the program's UI description: every renderer they name is
// built for a gadget and sockets of the description, and each screen draws once it is shown.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Frontend/FrontendBookmarks.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/ScrollbarGadgets.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

std::string ReadDescription() {
    std::ifstream in(std::string(KIV_UI_DATA) + "/frontend/frontend.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of the renderer tree that holds the reader's and the modal screens.
std::string ReaderRenderers(std::string const& xml) {
    const size_t begin = xml.find("<!-- The reader's screens and every modal one");
    const size_t end = xml.find("</renderers>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
    return xml.substr(begin, end - begin);
}

class ReaderScreensTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_xml = ReadDescription();
        ASSERT_FALSE(m_xml.empty());
        const std::regex resource("type=\"(texture|font)\" path=\"([^\"]+)\"");
        for (std::sregex_iterator it(m_xml.begin(), m_xml.end(), resource), end; it != end; ++it) {
            if ((*it)[1] == "texture")
                AddTexture((*it)[2], 32, 32);
            else
                AddFont((*it)[2], 16);
        }
        frontend.SetFrameTimeMs(50);  // the timed gadgets' step, as Run's frames
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        ASSERT_EQ(Parse(m_xml), 0);
        Prepare();
        // The context's focus gadget gets the focus as the program's would; a focus on the root
        // would reach every gadget below it.
        m_context = ui.CreateContext("CoreView", FirstFocus());
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(ui.SwitchContext(m_context));
    }
    void TearDown() override {
        if (m_context) ui.DropContext(m_context);
        RendererTest::TearDown();
    }
    virtual void Prepare() {}
    // Undrawn frames of a twentieth of a second (animations and timed gadgets step by it).
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) Frame(0.05f, false);
    }
    virtual const char* FirstFocus() const { return "emptyFocuser"; }
    // Everything hidden, then the gadget shown (with its children and its parents), two frames
    // (a dialog lays itself out after its first print): true when the second drew anything.
    bool DrawsWhenShown(char const* id) {
        G("CoreView")->HandoffEvent(nullptr, UiSystem::kHide);
        // A notice still fading out of an earlier hide keeps its visible bit, and a show then
        // stops there: its parents are shown as the program's focus shows them.
        G(id)->HandoffEvent(nullptr, UiSystem::kShow);
        for (UiSystem::GadgetBase* up = G(id)->GetParent(); up; up = up->GetParent())
            *up->GetState() |= UiSystem::kStateVisible;
        Frame(1.0f / 60, false);
        Frame(1.0f / 60);
        return !Draws().empty() || !canvas.draws.empty();
    }

    std::string m_xml;
    UiSystem::UiContext* m_context = nullptr;
};

TEST_F(ReaderScreensTest, EveryRendererIsBuiltOnADeclaredGadgetAndSockets) {
    const std::string renderers = ReaderRenderers(m_xml);
    ASSERT_FALSE(renderers.empty());
    EXPECT_GT(ExpectRenderersBuilt(renderers), 0);
}

TEST_F(ReaderScreensTest, EachScreenAndDialogDrawsWhenShown) {
    const char* shown[] = {"screenViewerMenu1",
                           "alertInputhandlerLeave",
                           "screenReader",
                           "atstartTimed",
                           "atendTimed",
                           "nospreadTimed",
                           "focusHolderReaderCtrls",
                           "screenShortcuts",
                           "screenEntryHelp",
                           "screenGotoPage",
                           "screenEndOfComic",
                           "screenBookmarks",
                           "dialogArchiveDelete",
                           "dialogOptionRebuildDb",
                           "dialogBkmkFullCantAdd",
                           "dialogBkmkFullCanOvr",
                           "dialogBkmkArcMissing",
                           "dialogBkmkDelete",
                           "dialogBkmkOvr",
                           "dialogParentalControl",
                           "dialogUnsupportedVersion",
                           "dialogDbUnavailable",
                           "dialogDbCorrupt",
                           "dialogGeneric",
                           "dialogDbMaxCapacity",
                           "dialogDbCorruptedMedia",
                           "screenDbRebuild",
                           "screenSduDialog",
                           "modalSearchKX",
                           "kxActivityIndicator",
                           "ViewerSpreadBusy"};
    G("CoreView")->HandoffEvent(nullptr, UiSystem::kHide);
    Frame(1.0f / 60, false);
    Frame(1.0f / 60);
    EXPECT_TRUE(Draws().empty() && canvas.draws.empty()) << "a hidden UI drew";
    for (const char* id : shown) {
        SCOPED_TRACE(id);
        ASSERT_NE(G(id), nullptr);
        EXPECT_TRUE(DrawsWhenShown(id));
    }
}

TEST_F(ReaderScreensTest, BusyMarksFadeOutBeforeTheyHide) {
    for (const char* id : {"kxActivityIndicator", "ViewerSpreadBusy"}) {
        SCOPED_TRACE(id);
        G(id)->HandoffEvent(nullptr, UiSystem::kShow);
        Run(0.1f);
        G(id)->HandoffEvent(nullptr, UiSystem::kHide);
        Run(0.1f);
        EXPECT_TRUE(G(id)->IsVisible()) << "still fading";
        Run(0.25f);
        EXPECT_FALSE(G(id)->IsVisible());
    }
}

// The rebuild popup closes even when the save-data dialog came up over it meanwhile (a context
// below the front one hears no hide of its own).
TEST_F(ReaderScreensTest, TheRebuildPopupClosesUnderAnotherDialog) {
    UiSystem::UiContext* popup = ui.CreateContext("dialogDbRebuild", nullptr);
    UiSystem::UiContext* saveData = ui.CreateContext("modalDialogSduH", nullptr);
    ASSERT_TRUE(popup && saveData);
    ASSERT_TRUE(ui.SwitchContext(popup));
    ASSERT_TRUE(ui.SwitchContext(saveData));
    EXPECT_TRUE(G("screenDbRebuild")->IsVisible());
    ASSERT_TRUE(ui.CancelContext(popup));
    EXPECT_FALSE(G("screenDbRebuild")->IsVisible());
    ui.DropContext(saveData);
    ui.DropContext(popup);
}

// Bookmark groups as the screens ask for them: `counts[g]` bookmarks in group g.
class GroupedBookmarks : public FrontendBookmarks {
public:
    int TrawlBookmarks(int n) const override {
        if (n < 0) return int(counts.size());
        int first = 0;
        for (int g = 0; g < n && g < int(counts.size()); ++g) first += counts[size_t(g)];
        return n < int(counts.size()) ? first : -1;
    }
    int GetNumBookmarksForMediaItem(int group) const override {
        return group >= 0 && group < int(counts.size()) ? counts[size_t(group)] : 0;
    }
    FrontendBookmark* GetBookmark(int group, int index) override {
        return index >= 0 && index < GetNumBookmarksForMediaItem(group) ? &m_bookmark : nullptr;
    }
    bool RemoveBookmark(int, int) override { return false; }
    int GetLastAccessed(int* index) const override {
        if (index) *index = 0;
        return counts.empty() ? -1 : 0;
    }
    void Save(bool) override {}
    bool IsSaveComplete() const override { return true; }
    void RegisterLoadCb(LoadCallback, void*) override {}
    int GetCount() const override { return TrawlBookmarks(int(counts.size())); }
    bool IsOrderedByPage() const override { return false; }
    void SetOrderedByPage(bool) override {}
    FrontendBookmark& GetResumeBookmark() override { return m_bookmark; }

    std::vector<int> counts;

private:
    FrontendBookmark m_bookmark;
};

// The bookmarks screen over three bookmarked comics, opened on the first: the covers' slides
// move the selection when they end, the ends wrap through an exit and an entry, and cancel
// slides the screen away and hands the focus back.
class BookmarkSlidesTest : public ReaderScreensTest {
protected:
    static constexpr UiSystem::Action kCancel = 7;
    GroupedBookmarks m_groups;

    void Prepare() override { m_groups.counts = {1, 2, 1}; }
    const char* FirstFocus() const override { return "bmselector"; }
    void SetUp() override {
        ReaderScreensTest::SetUp();
        Run(0.5f);
    }
    void Press(UiSystem::Action action) {
        UiSystem::InputAction pressed;
        pressed.action = action;
        pressed.value = 1.0f;
        UiSystem::InputActions actions;
        actions.PushBack(&pressed);
        ui.HandleInput(actions);
    }
    int Selected() { return UiSystem::SocketValue<int>(ui.GetDataBag().Find("bmselectorindex")); }
    // The middle cover's renderer.
    bool Playing(const char* anim) {
        return R("bmselector", 4)->IsAnimating(const_cast<char*>(anim));
    }
};

TEST_F(BookmarkSlidesTest, SlidesMoveTheSelectionWhenTheyEndAndTheEndsWrap) {
    ASSERT_EQ(Selected(), 0);
    EXPECT_FALSE(Playing("slideout")) << "the opening slide has ended";
    const struct {
        UiSystem::Action action;
        const char* first;   // the slide the covers play first
        const char* second;  // what follows when the row wraps (or null)
        int selected;
    } steps[] = {{UiSystem::kActionCodeNavigateRight, "slideleft", nullptr, 1},
                 {UiSystem::kActionCodeNavigateRight, "slideleft", nullptr, 2},
                 {UiSystem::kActionCodeNavigateRight, "exitleft", "enterright", 0},
                 {UiSystem::kActionCodeNavigateLeft, "exitright", "enterleft", 2},
                 {UiSystem::kActionCodeNavigateLeft, "slideright", nullptr, 1}};
    for (auto const& step : steps) {
        SCOPED_TRACE(step.first);
        const int before = Selected();
        Press(step.action);
        Frame(1.0f / 60, false);
        EXPECT_TRUE(Playing(step.first));
        EXPECT_EQ(Selected(), before) << "the selection waits for the slide";
        // The row's bar glides from the selected comic, not from an item of an earlier slide.
        auto* bar = dynamic_cast<ScrollbarGadget*>(G("bmscrollbar"));
        ASSERT_NE(bar, nullptr);
        if (!step.second) {
            EXPECT_EQ(bar->GetCurrentItem(), before);
        }
        Run(0.25f);
        EXPECT_FALSE(Playing(step.first));
        if (step.second) {
            EXPECT_TRUE(Playing(step.second));
        }
        Run(0.25f);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(bar->GetCurrentItem(), step.selected);
        // Every cover is back in its own place and colour, whichever way it went.
        auto* middle = dynamic_cast<PictureGadgetRenderer*>(G("bmselector")->Renderers()[4]);
        ASSERT_NE(middle, nullptr);
        EXPECT_FLOAT_EQ(middle->GetX(), 240);
        EXPECT_FLOAT_EQ(middle->GetY(), 160);
        EXPECT_EQ(middle->GetColour(), 0xFFFFFFFFu);
        EXPECT_FALSE(step.second && Playing(step.second));
    }
}

// The row's renderers answer taps for the selector: one on the title bar (above y 240) closes
// the screen, one just below it does not (it would choose a comic whose cover is ready).
TEST_F(BookmarkSlidesTest, ATapOnTheTitleBarClosesTheScreen) {
    const struct {
        float y;
        bool closes;
    } taps[] = {{240, false}, {241, true}};
    for (auto const& tap : taps) {
        SCOPED_TRACE(tap.y);
        ui.GetPointer().SetPosition(240, tap.y, 0);
        ui.SetControlModel(UiSystem::kControlModelPointer);
        Press(0);
        ui.SetControlModel(UiSystem::kControlModelFocus);
        Frame(1.0f / 60, false);
        EXPECT_EQ(Playing("slidein"), tap.closes);
        Run(0.4f);
        EXPECT_EQ(G("screenBookmarks")->IsVisible(), !tap.closes);
    }
}

TEST_F(BookmarkSlidesTest, CancelSlidesTheScreenAwayAndHidesIt) {
    Press(kCancel);
    Frame(1.0f / 60, false);
    EXPECT_TRUE(Playing("slidein"));
    EXPECT_TRUE(G("screenBookmarks")->IsVisible());
    Run(0.4f);
    EXPECT_FALSE(G("bmselector")->IsFocused());
    EXPECT_FALSE(G("screenBookmarks")->IsVisible());
}

TEST_F(ReaderScreensTest, ANoticeCountsFromItsOwnFocusAndHandsTheFocusBackOnce) {
    // Focus elsewhere passes activations down to the notices: they must not count from them.
    G("vwmenu1")->HandoffEvent(nullptr, UiSystem::kFocus);
    Run(3.0f);
    EXPECT_TRUE(G("vwmenu1")->IsFocused());
    EXPECT_FALSE(G("inputViewerFacilitator")->IsFocused());

    G("atstartTimed")->HandoffEvent(nullptr, UiSystem::kFocus);
    Run(0.1f);
    EXPECT_TRUE(G("atstartTimed")->IsVisible());
    EXPECT_FALSE(G("vwmenu1")->IsVisible()) << "the reader menu hides when the focus leaves it";
    Run(2.0f);
    EXPECT_TRUE(G("inputViewerFacilitator")->IsFocused());
    EXPECT_FALSE(G("atstartTimed")->IsActive());
    Run(0.6f);
    EXPECT_FALSE(G("atstartTimed")->IsVisible()) << "hidden once its fade has run";
    // The focus stays where the notice handed it.
    G("vwmenu1")->HandoffEvent(nullptr, UiSystem::kFocus);
    Run(0.5f);
    EXPECT_TRUE(G("vwmenu1")->IsFocused());
}

}  // namespace
}  // namespace ui_render_test
