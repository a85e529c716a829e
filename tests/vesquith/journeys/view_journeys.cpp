// Journeys of a page in view, with the build's three good sample comics: turning, zooming and
// panning, a bookmark kept across a restart, resuming with triangle and with a tap, the top menu
// offering the comic left, and the options and the credits opened from the reader.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "reader_journey.h"

using namespace kivtest;

namespace {

const std::vector<std::string> kSamples = {"ltr.lodex", "rtl.lodex", "panels.lodex"};

// Only the resume cover's title lines, where the recently added covers are judged too.
const std::vector<FrameArea> kResumeTitle = {{290, 60, 190, 45}};
// The resume cover dims for a moment now and then; its title lines as above.
const std::vector<FrameArea> kResumeCoverAndTitle = {{236, 66, 60, 84}, {290, 60, 190, 45}};
// The details screen's heading over its tabs, likewise.
const std::vector<FrameArea> kDetailsHeading = {{0, 0, 480, 60}};
// The carousel's other covers load in the machine's time.
const std::vector<FrameArea> kCarouselSideCovers = {{300, 50, 180, 170}};

// From the top menu into the first comic of All Comics (the left to right sample), its entry
// help closed: its cover in view.
std::vector<JourneyStep> OpenTheFirstComic() {
    return {Press("cross"), See("view_collection.png"),
            Press("cross"), See("view_carousel.png", 60, kCarouselSideCovers),
            Press("cross"), See("view_details.png", 60, kDetailsHeading),
            Press("cross"), See("view_entry_help.png", 90),
            Press("cross"), See("view_cover.png")};
}

// On to the second page after the cover: the page curls each time.
std::vector<JourneyStep> TurnTwice() {
    return {Press("right"), See("view_page1.png", 120), Press("right"), See("view_page2.png", 120)};
}

// Back to the library from the comic's second page: circle asks, cross leaves for the carousel
// the comic was opened from.
std::vector<JourneyStep> LeaveFromThePage() {
    return {Press("circle"), See("view_leave.png"), Press("cross"),
            See("view_carousel_after_leave.png", 60, kCarouselSideCovers)};
}

// The second start offers the comic read last.
// The first comic opened on its first page and the reader's menu over it.
std::vector<JourneyStep> TheMenuOverTheFirstPage() {
    return Concat(
        {FirstStart(),
         OpenTheFirstComic(),
         {Press("right"), See("view_page1.png", 120), Press("start"), See("view_menu_page1.png")}});
}

std::vector<JourneyStep> SecondStart() {
    return {See("view_top_continue.png", 60, kTopMenuCovers)};
}

// From the comic's second page back to the top menu with circle: the comic just left is offered
// to continue, and the recently added strip is filled again.
std::vector<JourneyStep> BackToTheTopMenu() {
    return Concat({FirstStart(),
                   OpenTheFirstComic(),
                   TurnTwice(),
                   LeaveFromThePage(),
                   {Press("circle"), See("view_collection.png"), Press("circle"),
                    See("view_top_after_leave.png", 150, kResumeTitle)}});
}

std::vector<ReaderJourney> ViewJourneys() {
    return {
        {"TurnForwardAndBack",
         kSamples,
         {Concat({FirstStart(),
                  OpenTheFirstComic(),
                  TurnTwice(),
                  {Press("left"), See("view_page1.png", 120)}})}},
        // Each hold lasts past the zoom's or the pan's limit, so the view comes to rest where it
        // must in a window too: the closest zoom, then the page's lower edge, its left edge and,
        // after a long drag, its right edge, half the screen still covered either way. The last
        // zoom step stops short of the limit by up to a frame's zoom, which in a window moves
        // the page's edges by a pixel or two: the bands they lie in are left out.
        {"ZoomPanWithTheArrowsAndDrag",
         kSamples,
         {Concat({FirstStart(),
                  OpenTheFirstComic(),
                  {Press("right"), See("view_page1.png", 120), Press("r", 1500),
                   See("view_zoomed.png", 60, {{50, 0, 45, 272}, {385, 0, 45, 272}}),
                   Press("down", 2000),
                   See("view_panned_down.png", 60,
                       {{0, 105, 480, 45}, {50, 0, 45, 272}, {385, 0, 45, 272}}),
                   Press("left", 1500),
                   See("view_panned_left.png", 60, {{0, 105, 480, 45}, {225, 0, 45, 272}}),
                   Drag(900, 272, 60, 272, 600), Drag(900, 272, 60, 272, 600),
                   Drag(900, 272, 60, 272, 600),
                   See("view_dragged.png", 60, {{0, 105, 480, 45}, {210, 0, 45, 272}})}})}},
        {"ABookmarkOpensItsPageAfterARestart",
         kSamples,
         {Concat({FirstStart(),
                  OpenTheFirstComic(),
                  TurnTwice(),
                  {Press("start"), See("view_menu_page2.png"), Press("down"), Press("cross"),
                   See("view_bookmark_add.png"), Press("cross"), See("view_menu_saved.png")}}),
          Concat({SecondStart(),
                  {Press("down"), Press("down"), Press("down"), Press("cross"),
                   See("view_bookmarks.png", 60, kBookmarkDate), Press("cross"),
                   See("view_bookmark_opened_help.png", 90), Press("cross"),
                   See("view_page2.png")}})}},
        {"ResumeWithTriangle",
         kSamples,
         {Concat({FirstStart(), OpenTheFirstComic(), TurnTwice(), LeaveFromThePage()}),
          Concat({SecondStart(),
                  {Press("triangle"), See("view_resumed_help.png", 90), Press("cross"),
                   See("view_page2.png")}})}},
        {"ResumeWithATapOnTheCover",
         kSamples,
         {Concat({FirstStart(), OpenTheFirstComic(), TurnTwice(), LeaveFromThePage()}),
          Concat({SecondStart(),
                  {Click(560, 220), See("view_resumed_help.png", 90), Press("cross"),
                   See("view_page2.png")}})}},
        {"TheTopMenuOffersTheComicJustLeft", kSamples, {BackToTheTopMenu()}},
        // The top menu left alone shows only whole frames, each drawn to its end (a frame is
        // drawn in several scenes, the clipped title lines among them).
        {"TheIdleTopMenuIsDrawnWhole",
         kSamples,
         {Concat({BackToTheTopMenu(),
                  {Still("view_top_after_leave.png", 3000, kResumeCoverAndTitle)}})}},
        // Arrows tapped for 10 ms, each down in one sample only, turn the pages and move
        // through the reader's menu.
        {"QuickTapsTurnPagesAndMoveTheMenu",
         kSamples,
         {Concat({FirstStart(),
                  OpenTheFirstComic(),
                  {Press("right", 10), See("view_page1.png", 120), Press("right", 10),
                   See("view_page2.png", 120), Press("start"), See("view_menu_page2.png"),
                   Press("down", 10), Press("cross"), See("view_bookmark_add.png")}})}},
        {"OptionsFromTheReaderAndBack",
         kSamples,
         {Concat({TheMenuOverTheFirstPage(),
                  {Press("down"), Press("down"), Press("down"), Press("down"), Press("cross"),
                   See("view_options.png"), Press("circle"), See("view_menu_options.png"),
                   Press("circle"), See("view_page1.png")}})}},
        // Go to page from the reader's menu over the cream first page: its hints stand on a
        // dark band, legible; circle leaves it for the reader's menu.
        {"GoToPageOverAPalePage",
         kSamples,
         {Concat({TheMenuOverTheFirstPage(),
                  {Press("down"), Press("down"), Press("down"), Press("cross"),
                   See("view_goto_page.png"), Press("circle"), See("view_goto_page_left.png")}})}},
        // The credits from the reader's options: circle leaves them for the About set they
        // were chosen from, circle again shows the options with About chosen, and circle twice
        // more returns to the page.
        {"TheCreditsFromTheReaderAndBack",
         kSamples,
         {Concat(
             {TheMenuOverTheFirstPage(),
              {Press("down"), Press("down"), Press("down"), Press("down"), Press("cross"),
               See("view_options.png"), Press("up"), Press("cross"), See("view_options_about.png"),
               Press("cross"), See("view_credits.png", 120, {kCreditsScroll}), Press("circle"),
               See("view_options_after_credits.png"), Press("circle"),
               See("view_options_on_about.png"), Press("circle"), See("view_menu_options.png"),
               Press("circle"), See("view_page1.png")}})}},
    };
}

// A start on which the library finds a comic it did not know (and so rebuilds itself) still
// offers the comic read last, in a window and as a virtual run.
TEST(TopMenuAfterANewComic, OffersTheComicReadLast) {
    const std::vector<JourneyStep> firstRun =
        Concat({FirstStart(), OpenTheFirstComic(), TurnTwice(), LeaveFromThePage()});
    const std::vector<JourneyStep> secondRun = {See("view_top_new_comic.png", 150, kResumeTitle)};
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Why();
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "virtual");
        JourneyRunRoot root(kSamples);
        const JourneySetup setup = JourneySetupFor(root);
        ASSERT_TRUE(window ? RunInWindow(server, setup, firstRun) : RunVirtual(setup, firstRun));
        const char* buildRoot = std::getenv("KIV_ROOT");
        const std::filesystem::path comics =
            std::filesystem::path(buildRoot ? buildRoot : "root") / "host0/comics";
        std::filesystem::copy_file(comics / "panels.mnb", root / "host0/comics/panels.mnb");
        EXPECT_TRUE(window ? RunInWindow(server, setup, secondRun) : RunVirtual(setup, secondRun));
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(View, ReaderJourneyTest, ::testing::ValuesIn(ViewJourneys()), JourneyName);
