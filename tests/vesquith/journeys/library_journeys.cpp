// Journeys through the library: choosing a comic in All Comics and reading it, quick presses
// across All Comics, the home screen's recently added strip and the way back from it, deleting one
// through its dialog, a damaged comic, a first start over every sample comic, an option changed and
// seen, the language changed, the controls diagram, the credits page left for the options, an empty
// library, one whose comics folder cannot be read, and a bookmark of the right-to-left sample with
// its page.
#include <filesystem>
#include <fstream>

#include "reader_journey.h"

using namespace kivtest;

namespace {

// Every sample comic the build makes: the book among them, and the one whose comic data is
// damaged.
const std::vector<std::string> kEverySample = {
    "ltr.lodex",     "rtl.lodex",          "panels.lodex",  "panels.mnb",
    "damaged.lodex", "missing-tile.lodex", "cut-tile.lodex"};

// Six comics that open: the three samples, the book and the series' two issues.
const std::vector<std::string> kSixComics = {"ltr.lodex",  "rtl.lodex",      "panels.lodex",
                                             "panels.mnb", "series-1.lodex", "series-2.lodex"};

// A glide to the next cover eases out over about two and a half seconds before the carousel
// names the new comic.
constexpr int kGlideFrames = 200;

// From the one-comic top menu down to Options, chosen: the options' main set.
std::vector<JourneyStep> ToTheOptions() {
    return Concat({FirstStart("one_top_menu.png"),
                   {Press("down"), Press("down"), Press("down"), Press("down"), Press("cross"),
                    See("options_main.png", 60)}});
}

// From the top menu: "Collection" (one media type: straight to its criteria), then "All".
std::vector<JourneyStep> ToAllComics(const std::string& criteria, const std::string& carousel) {
    return {Press("cross"), See(criteria), Press("cross"), See(carousel, 120)};
}

// From the top menu into the right-to-left sample, second in the carousel: its details, then its
// first page with its controls shown over it first.
std::vector<JourneyStep> IntoTheRightToLeftSample() {
    return Concat({FirstStart("three_top_menu.png"),
                   ToAllComics("three_criteria.png", "all_comics_first.png"),
                   {Press("right"), See("all_comics_second.png", kGlideFrames), Press("cross"),
                    See("second_details.png", 90), Press("cross"), See("rtl_entry_help.png", 120),
                    Press("cross"), See("rtl_page1.png", 60)}});
}

void TheDeletedComicIsGone(const JourneyRunRoot& root, const JourneyRun&) {
    EXPECT_FALSE(std::filesystem::exists(root / "host0/comics/damaged.lodex"));
    EXPECT_TRUE(std::filesystem::exists(root / "host0/comics/ltr.lodex"));
}

std::vector<ReaderJourney> LibraryJourneys() {
    return {
        // Right twice moves the covers and the name along; the third comic's details and its
        // first spread follow.
        {"ChooseTheThirdComicAndReadIt",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {Concat({FirstStart("three_top_menu.png"),
                  ToAllComics("three_criteria.png", "all_comics_first.png"),
                  {Press("right"), See("all_comics_second.png", kGlideFrames), Press("right"),
                   See("all_comics_third.png", kGlideFrames), Press("cross"),
                   See("third_details.png", 90), Press("cross"), See("third_read.png", 120)}})}},
        // A tap on the home screen's first recently added cover opens its details; circle goes
        // back through the library carousel of the recently added comics, headed so, to home.
        {"TheRecentlyAddedStripLeadsThroughItsList",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {Concat({FirstStart("three_top_menu.png"),
                  {See("three_top_menu_strip.png", 120), Click(90, 490),
                   See("strip_details.png", 90), Press("circle"), See("strip_carousel.png", 120),
                   Press("circle"), See("three_top_menu.png", 60, {kRecentlyAddedCovers})}})}},
        // A tap on the cover left of the highlighted one glides it to the centre; after Right
        // the pad's cross opens the comic highlighted then, not the one tapped.
        {"CrossAfterATapOpensTheHighlightedComic",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {Concat({FirstStart("three_top_menu.png"),
                  ToAllComics("three_criteria.png", "all_comics_first.png"),
                  {Press("right"), See("all_comics_second.png", kGlideFrames), Click(260, 244),
                   See("all_comics_first.png", kGlideFrames), Press("right"),
                   See("all_comics_second.png", kGlideFrames), Press("cross"),
                   See("second_details.png", 90)}})}},
        // Five Rights 0.3 to 0.6 s apart, each while the covers still glide from the last,
        // reach the sixth and last comic.
        {"QuickRightsReachTheLastComic",
         kSixComics,
         {Concat({FirstStart("six_top_menu.png"),
                  ToAllComics("six_criteria.png", "six_all_comics_first.png"),
                  {Press("right", 100), Press("right", 120), Pause(80), Press("right", 120),
                   Pause(180), Press("right", 150), Pause(250), Press("right", 100),
                   See("six_all_comics_last.png", kGlideFrames)}})}},
        // The right-to-left sample, second in the carousel, opens on its first page (its
        // controls shown over it first); up turns to its second page.
        {"ReadTheRightToLeftSampleFromItsFirstPage",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {Concat({IntoTheRightToLeftSample(), {Press("up"), See("rtl_page2.png", 120)}})}},
        // A bookmark of the right-to-left sample's third page shows that page on its card, read
        // where the reader reads it (the sample's inner archive): on the screen that adds it,
        // and on the Bookmarks screen once it is kept.
        {"ABookmarkOfTheRightToLeftSampleShowsItsPage",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {Concat({IntoTheRightToLeftSample(),
                  {Press("up"), See("rtl_page2.png", 120), Press("up"), See("rtl_page3.png", 120),
                   Press("start"), See("rtl_menu_page3.png"), Press("down"), Press("cross"),
                   See("rtl_bookmark_add.png"), Press("cross"), See("rtl_menu_saved.png"),
                   Press("down"), Press("cross"),
                   See("rtl_bookmarks.png", 60, kBookmarkDate)}})}},
        // Square asks about the focused comic; its buttons name the keys that answer; cross
        // deletes it and the carousel shows the next one.
        {"DeleteAComicThroughItsDialog",
         {"damaged.lodex", "ltr.lodex"},
         {Concat({FirstStart("two_top_menu.png"),
                  ToAllComics("two_criteria.png", "delete_carousel.png"),
                  {Press("square"), See("delete_question.png"), Press("cross"),
                   See("delete_done.png", 120)}})},
         TheDeletedComicIsGone},
        // Read on a comic whose comic data is damaged says so; OK returns to its details.
        {"ADamagedComicSaysSo",
         {"damaged.lodex", "ltr.lodex"},
         {Concat({FirstStart("two_top_menu.png"),
                  ToAllComics("two_criteria.png", "damaged_carousel.png"),
                  {Press("cross"), See("damaged_details.png", 90), Press("cross"),
                   See("damaged_message.png", 90), Press("cross"),
                   See("damaged_details_again.png", 90)}})}},
        // A first start on an empty save folder over every sample: the library is built, the
        // top menu stays, and no message says the library was damaged.
        {"AFirstStartOverEverySampleIsQuiet",
         kEverySample,
         {Concat({FirstStart("every_sample_start.png"),
                  {Pause(6000), See("every_sample_top_menu.png", 60)}})}},
        // Options, Reading, the animated page turns from Yes to No: the row shows the new value.
        {"ChangeAnOptionAndSeeIt",
         {"ltr.lodex"},
         {Concat({FirstStart("one_top_menu.png"),
                  {Press("down"), Press("down"), Press("down"), Press("down"), Press("cross"),
                   See("options_main.png", 60), Press("cross"), See("options_reading.png", 60),
                   Press("right"), See("options_animated_turns_no.png", 30)}})}},
        // Options, Language, right: French at once, on the options as on the top menu, whose
        // entries and strip name were laid out in English when the run started.
        {"ChangeTheLanguageAndReadItEverywhere",
         {"ltr.lodex"},
         {Concat({ToTheOptions(),
                  {Press("down"), Press("down"), Press("down"), Press("down"), Press("cross"),
                   See("options_language.png", 60), Press("right"),
                   See("options_language_french.png", 60), Press("circle"),
                   See("options_main_french.png", 60), Press("circle"),
                   See("one_top_menu_french.png", 60, {kRecentlyAddedCovers})}})}},
        // No comic at all: the collection says so and where comics go, and neither cross nor
        // square does anything there; circle goes home.
        {"AnEmptyLibrarySaysWhereComicsGo",
         {},
         {Concat(
             {FirstStart("empty_top_menu.png"),
              {Press("cross"), See("empty_collection.png", 60), Press("cross"), Press("square"),
               See("empty_collection.png", 60), Press("circle"), See("empty_top_menu.png", 60)}})}},
        // A file where the comics folder should be: the collection says that the folder cannot
        // be read, not that there are no comics yet.
        {"AComicsFolderThatCannotBeReadSaysSo",
         {},
         {Concat({FirstStart("empty_top_menu.png"),
                  {Press("cross"), See("unreadable_collection.png", 60)}})},
         {},
         {},
         [](const JourneyRunRoot& root) {
             std::filesystem::remove_all(root / "host0/comics");
             std::ofstream(root / "host0/comics") << "not a folder";
         }},
        // Options, Controls: the diagram of the handheld, each leader line ending at the
        // control it names.
        {"TheControlsDiagram",
         {"ltr.lodex"},
         {Concat(
             {ToTheOptions(), {Press("down"), Press("cross"), See("options_controls.png", 60)}})}},
        // Options, About, Credits: the credits page (its scrolling region left out), then
        // circle leaves it for the About set, shown again on Credits.
        {"TheCreditsPageAndBack",
         {"ltr.lodex"},
         {Concat({ToTheOptions(),
                  {Press("up"), Press("cross"), See("options_about.png", 60), Press("cross"),
                   See("credits_page.png", 120, {kCreditsScroll}), Press("circle"),
                   See("options_after_credits.png", 60)}})}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Library, ReaderJourneyTest, ::testing::ValuesIn(LibraryJourneys()),
                         JourneyName);
