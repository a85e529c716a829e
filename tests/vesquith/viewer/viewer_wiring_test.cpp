// What the Viewer hands the front-end screens: the open comic's controller to the end-of-comic
// panel (and nothing once the comic is left), the card to the bookmarks screen, and the top
// menu's jump answering a save-data question that is still open.
#include <gtest/gtest.h>

#include <string>

#include "App/SduHandler.h"
#include "App/ViewerLinks.h"
#include "Comic/QOMAReader.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/ScrollbarGadgets.h"
#include "Os/Thread.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "viewer_fixture.h"

namespace {

using viewer_test::ViewerFixture;

// The fixture's UI with the end-of-comic panel and the save-data dialog.
class ViewerWiringTest : public ViewerFixture {
protected:
    std::string Description() const override {
        std::string text = viewer_test::kViewerUi;
        const std::string more =
            R"(<gadget id="screenEndOfComic" type="group">
    <gadget id="endOfComicHandler" type="endofcomic"/>
    <gadget id="endOfComicArrowL" type="deco"/><gadget id="endOfComicArrowR" type="deco"/>
  </gadget>
  <gadget id="modalDialogSduH" type="group"><gadget id="modalDialogSduHFocus" type="button"/></gadget>
  <gadget id="comicpagejumpbar" type="comicpagejumpbar"><plug socket="readerpages" value="0"/><plug socket="readerpage" value="0"/><plug socket="readermarker" value="0"/></gadget>
  <gadget id="vwmenu1pagejumpbar" type="comicpagejumpbar"><plug socket="readerpages" value="0"/><plug socket="readerpage" value="0"/><plug socket="readermarker" value="0"/></gadget>
</gadgets>)";
        text.replace(text.find("</gadgets>"), std::string("</gadgets>").size(), more);
        const std::string sockets = "</sockets>";
        text.replace(text.find(sockets), sockets.size(),
                     R"(<socket id="readerpages" type="int"/><socket id="readerpage" type="int"/>)"
                     R"(<socket id="readermarker" type="int"/></sockets>)");
        // The bookmarks screen in the library's main context.
        const std::string resume = R"(<gadget id="thumbResume" type="button"/>)";
        text.replace(text.find(resume), resume.size(),
                     resume + R"(<gadget id="screenBookmarks" type="group">)"
                              R"(<gadget id="bmselector" type="bookmarkselector"/></gadget>)");
        return text;
    }
    EndOfComicGadget* Panel() const {
        return dynamic_cast<EndOfComicGadget*>(
            frontend->GetUiManager()->FindGadget("endOfComicHandler"));
    }
    bool Visible(const char* id) const {
        UiSystem::GadgetBase* gadget = frontend->GetUiManager()->FindGadget(id);
        const auto* showable = gadget ? gadget->Find<UiSystem::IShowableAbility>() : nullptr;
        return showable && showable->IsVisible();
    }
    comic_test::RecordingComic* Comic() const {
        auto* reader = dynamic_cast<QOMAReader*>(viewer->GetReader());
        return reader ? static_cast<comic_test::RecordingComic*>(reader->GetComic()) : nullptr;
    }
};

TEST_F(ViewerWiringTest, TheEndOfComicPanelTurnsBackThroughTheOpenComicsController) {
    const struct {
        const char* comic;
        UiSystem::Action backPanel, forwardPanel;
        const char* keptArrow;
        const char* hiddenArrow;
    } rows[] = {
        {"ltr.lodex", UiSystem::kActionCodeNavigateLeft, UiSystem::kActionCodeNavigateRight,
         "endOfComicArrowL", "endOfComicArrowR"},
        {"rtl.lodex", UiSystem::kActionCodeNavigateRight, UiSystem::kActionCodeNavigateLeft,
         "endOfComicArrowR", "endOfComicArrowL"},
    };
    EndOfComicGadget* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->SetViewer(viewer.get());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.comic);
        for (const char* arrow : {row.keptArrow, row.hiddenArrow})
            frontend->GetUiManager()->FindGadget(arrow)->HandoffEvent(nullptr, UiSystem::kShow);
        MediaPosition third;
        third.ClearData();
        third.kind = MediaPosition::kSpreadOnly;
        third.spreadIndex = 2;
        ASSERT_EQ(viewer->InitReader(row.comic, 0, &third), ArchiveResult::kAllOk);
        EXPECT_TRUE(panel->IsBackPageAction(row.backPanel));
        EXPECT_FALSE(panel->IsBackPageAction(row.forwardPanel));
        EXPECT_FALSE(panel->IsBackPageAction(UiSystem::kActionCodeAxisX));  // no button

        panel->HandoffEvent(nullptr, UiSystem::kPostShow);
        EXPECT_EQ(viewer->GetState(), Viewer::STATE_COMIC_END);
        EXPECT_TRUE(Visible(row.keptArrow));
        EXPECT_FALSE(Visible(row.hiddenArrow));

        // Turning back reaches the open comic and returns to reading.
        ASSERT_NE(Comic(), nullptr);
        Comic()->log.clear();
        UiSystem::InputAction back(row.backPanel, 1.0f);
        UiSystem::InputActions actions;
        actions.PushBack(&back);
        panel->HandleInput(actions);
        EXPECT_EQ(viewer->GetState(), Viewer::STATE_VIEW_COMIC);
        EXPECT_FALSE(Comic()->log.empty());

        // The controller ends with the comic: the panel keeps none of it.
        viewer->DropReader(false, false);
        EXPECT_FALSE(panel->IsBackPageAction(row.backPanel));
        EXPECT_EQ(frontend->GetComicController(), nullptr);
    }
}

// The bookmarks screen hears the card it is given: taking the card out closes it back to the
// top menu; a screen that is not given the card keeps its focus.
// The comic moves (a page turn, a reopened position, a bookmark): besides the bar over the comic,
// the reader menu's bar marks the new page at once, so the menu opens on the page shown.
TEST_F(ViewerWiringTest, TheReaderMenusPageBarFollowsTheComicsPage) {
    ViewerReaderFrontend pages;
    pages.InitialiseJumpbars(8, false);
    const struct {
        unsigned next, old;
        bool animate;
    } moves[] = {{3, 0, false}, {4, 3, true}, {1, 4, false}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.next);
        pages.SetNextPage(move.next, move.old, move.animate);
        auto* menuBar = dynamic_cast<ComicPageJumpbarGadget*>(
            frontend->GetUiManager()->FindGadget("vwmenu1pagejumpbar"));
        ASSERT_NE(menuBar, nullptr);
        EXPECT_EQ(menuBar->GetSelectorIdx(), int(move.next));
    }
}

TEST_F(ViewerWiringTest, TheBookmarksScreenClosesWhenTheCardGoes) {
    UiSystem::UiManager* ui = frontend->GetUiManager();
    auto* selector = dynamic_cast<BookmarkSelectorGadget*>(ui->FindGadget("bmselector"));
    ASSERT_NE(selector, nullptr);
    selector->SetUiManager(ui);
    selector->SetViewer(viewer.get());
    viewer->SetState(Viewer::STATE_FRONTEND_UI);
    BackToCoreView();
    for (const bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "given the card" : "not given the card");
        if (heard) selector->SetMediaState(&viewer->GetMediaState());
        Card(true);
        selector->HandoffEvent(nullptr, UiSystem::kFocus);
        ASSERT_EQ(UiSystem::UiManager::GetPrimaryFocusGadget(), selector);
        Card(false);
        EXPECT_EQ(UiSystem::UiManager::GetPrimaryFocusGadget() == selector, !heard);
    }
    Card(true);
    selector->SetMediaState(nullptr);  // the fixture's Viewer (and its card) ends before the UI
}

TEST_F(ViewerWiringTest, TheJumpToTheTopMenuAnswersAnOpenSaveDataQuestion) {
    SduHandler handler;
    handler.Init(&viewer->GetMediaState(), frontend->GetUiManager(), nullptr);
    viewer->SetSduHandler(&handler);
    // The explanation of automatic saving offers no cancel; its request must end all the same.
    ISduClient describe;
    describe.userId = "SYSM";
    ASSERT_TRUE(handler.Describe(&describe));
    for (int frame = 0; frame < 500 && !handler.IsDialogAwaitingAnswer(); ++frame) {
        handler.Update();
        Thread::Delay(1000);
    }
    ASSERT_TRUE(handler.IsDialogAwaitingAnswer());
    viewer->SetState(Viewer::STATE_INTRO_DESCRIBE_AUTOSAVE);

    viewer->JumpToTopMenu(false);
    EXPECT_EQ(viewer->GetState(), Viewer::STATE_FRONTEND_UI);
    EXPECT_FALSE(handler.IsDialogAwaitingAnswer());
    UiSystem::GadgetBase* dialog = frontend->GetUiManager()->FindGadget("modalDialogSduH");
    EXPECT_TRUE(!Current() || Current()->GetRoot() != dialog);
    for (int frame = 0; frame < 500 && !describe.done; ++frame) {
        handler.Update();
        Thread::Delay(1000);
    }
    EXPECT_TRUE(describe.done);
    EXPECT_FALSE(handler.HasClient());
    EXPECT_FALSE(handler.CancelDialog());  // nothing waits now
    viewer->SetSduHandler(nullptr);
}

}  // namespace
