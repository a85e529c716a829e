// Journeys through the sample series of two issues: a comic's details screen and its keys, and
// the end of a comic, where turning past its last page shows the end-of-comic panel, which
// offers the series' next issue when the library holds it and the store when it does not, turns
// back into the comic, and leaves for the screen the comic was opened from.
#include <vector>

#include "reader_journey.h"

using namespace kivtest;

namespace {

const std::vector<std::string> kSeries = {"series-1.lodex", "series-2.lodex"};

// The next issue's name scrolls in its field, and the arrow back into the comic pulses, in the
// machine's time.
const std::vector<FrameArea> kPanelMotion = {{165, 95, 200, 30}, {18, 112, 36, 36}};

// The first start, then the first issue's details through Collection and All.
std::vector<JourneyStep> ToTheFirstIssuesDetails() {
    return Concat(
        {FirstStart("series_top_menu.png"),
         {Press("cross"), See("series_criteria.png"), Press("cross"),
          See("series_carousel.png", 120), Press("cross"), See("series_details.png", 90)}});
}

// An issue (the left to right sample's pages) read from its cover to its last spread, each page
// curling in before the next press.
std::vector<JourneyStep> ReadToTheLastPage() {
    std::vector<JourneyStep> steps;
    for (const char* page :
         {"view_page1.png", "view_page2.png", "series_page3.png", "series_page4.png",
          "series_page5.png", "series_page6.png", "series_back_cover.png"}) {
        steps.push_back(Press("right"));
        steps.push_back(See(page, 120));
    }
    return steps;
}

std::vector<ReaderJourney> SeriesJourneys() {
    return {
        // The first issue's details: right shows its credits and, past the last tab, its
        // summary again; left wraps back to the credits. R shows the second issue's details,
        // L the first issue's again.
        {"TheDetailsScreensKeys",
         kSeries,
         {Concat({ToTheFirstIssuesDetails(),
                  {Press("right"), See("details_credits.png", 60), Press("right"),
                   See("series_details.png", 60), Press("left"), See("details_credits.png", 60),
                   Press("r"), See("details_next_comic.png", 120), Press("l"),
                   See("series_details.png", 120)}})}},
        // Issue 1 to its end: the panel offers issue 2; left turns back to the last page, which
        // curls back over the blank back cover for its own time (its last frames look like the
        // page); then up (the page key: right would first end the view's way back to the last
        // panel) turns onto the panel again; cross opens issue 2 at its cover. Issue 2 to its
        // end: the library holds no issue 3, so the panel points to the store; circle leaves
        // for All Comics, where issue 1 was opened, on issue 2, the comic read last.
        {"ReadToTheEnd",
         kSeries,
         {Concat({ToTheFirstIssuesDetails(),
                  {Press("cross"), See("view_entry_help.png", 90), Press("cross"),
                   See("view_cover.png")},
                  ReadToTheLastPage(),
                  {Press("right"), See("end_next_issue.png", 120, kPanelMotion), Press("left"),
                   See("series_back_cover.png", 120), Pause(1000), Press("up"),
                   See("end_next_issue.png", 120, kPanelMotion), Press("cross"),
                   See("view_entry_help.png", 120), Press("cross"), See("view_cover.png")},
                  ReadToTheLastPage(),
                  {Press("right"), See("end_store.png", 120, kPanelMotion), Press("circle"),
                   See("series_carousel_issue2.png", 120)}})}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Series, ReaderJourneyTest, ::testing::ValuesIn(SeriesJourneys()),
                         JourneyName);
