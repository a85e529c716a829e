// Journeys on a person's run root as ./scripts/run lays it: the sample library a new run root
// starts with, and a comic deleted in one run that the next run leaves deleted.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "reader_journey.h"

using namespace kivtest;

namespace {

// The carousel's other covers load in the machine's time.
const std::vector<FrameArea> kCarouselSideCovers = {{300, 50, 180, 170}};

// What ./scripts/run does before it starts the reader: lays out the run root, the samples only
// into one without comics.
void LayAsARunDoes(const JourneyRunRoot& root) {
    const std::string command = std::string("'") + KIV_LAY_READER_ROOT + "' '" + KIV_BUILD_DIR +
                                "' '" + root.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A new person's run root: no comics folder yet.
void LayANewRoot(const JourneyRunRoot& root) {
    std::filesystem::remove_all(root / "host0/comics");
    LayAsARunDoes(root);
}

// From the top menu into All Comics, its first comic named.
std::vector<JourneyStep> ToAllComics(const std::string& criteria, const std::string& carousel) {
    return {Press("cross"), See(criteria), Press("cross"), See(carousel, 120, kCarouselSideCovers)};
}

// The library laid into a new run root: the two issues of the series, the right to left comic
// and the panels with their soundtrack; none of the tests' damaged comics.
void TheLibraryHoldsOnlyComicsThatOpen(const JourneyRunRoot& root, const JourneyRun&) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root / "host0/comics"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"panels.lodex", "rtl.lodex", "series-1.lodex",
                                            "series-2.lodex"}));
}

void TheDeletedComicStaysGone(const JourneyRunRoot& root, const JourneyRun&) {
    EXPECT_FALSE(std::filesystem::exists(root / "host0/comics/series-2.lodex"));
    for (const char* kept : {"series-1.lodex", "rtl.lodex", "panels.lodex"})
        EXPECT_TRUE(std::filesystem::exists(root / "host0/comics" / kept)) << kept;
}

std::vector<ReaderJourney> HomeRootJourneys() {
    return {
        // The first comic a new user meets opens: the library holds only comics that do.
        {"ANewLibraryOpensItsFirstComic",
         {},
         {Concat({FirstStart("series_top_menu.png"),
                  ToAllComics("home_criteria.png", "home_carousel.png"),
                  {Press("cross"), See("series_details.png", 90), Press("cross"),
                   See("view_entry_help.png", 90), Press("cross"), See("view_cover.png", 120)}})},
         TheLibraryHoldsOnlyComicsThatOpen,
         {},
         LayANewRoot},
        // The first issue read and left, the second deleted through its dialog; the next run
        // lays the run root again: the deleted comic stays gone, and the top menu still offers
        // the comic read last.
        {"ADeletedComicStaysGoneAtTheNextRun",
         {},
         {Concat(
              {FirstStart("series_top_menu.png"),
               ToAllComics("home_criteria.png", "home_carousel.png"),
               {Press("cross"), See("series_details.png", 90), Press("cross"),
                See("view_entry_help.png", 90), Press("cross"), See("view_cover.png", 120),
                Press("right"), See("view_page1.png", 120), Press("circle"), See("home_leave.png"),
                Press("cross"), See("home_carousel.png", 120, kCarouselSideCovers), Press("right"),
                See("home_carousel_second.png", 200, kCarouselSideCovers), Press("square"),
                See("home_delete_question.png"), Press("cross"),
                See("home_delete_done.png", 120, kCarouselSideCovers)}}),
          Concat({{See("home_top_continue.png", 60, kTopMenuCovers)},
                  ToAllComics("home_criteria_after_delete.png", "home_carousel.png")})},
         TheDeletedComicStaysGone,
         {},
         LayANewRoot,
         LayAsARunDoes},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(HomeRoot, ReaderJourneyTest, ::testing::ValuesIn(HomeRootJourneys()),
                         JourneyName);
