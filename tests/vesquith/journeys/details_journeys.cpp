// Journeys on a comic's details screen: left and right change its tabs, L and R show the
// previous or next comic of the carousel.
#include <vector>

#include "reader_journey.h"

using namespace kivtest;

namespace {

std::vector<JourneyStep> Concat(std::vector<std::vector<JourneyStep>> parts) {
    std::vector<JourneyStep> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<ReaderJourney> DetailsJourneys() {
    return {
        // The first issue's details: right shows its credits and, past the last tab, its
        // summary again; left wraps back to the credits. R shows the second issue's details,
        // L the first issue's again.
        {"TheDetailsScreensKeys",
         {"series-1.lodex", "series-2.lodex"},
         {Concat({FirstStart("series_top_menu.png"),
                  {Press("cross"), See("series_criteria.png"), Press("cross"),
                   See("series_carousel.png", 120), Press("cross"), See("series_details.png", 90),
                   Press("right"), See("details_credits.png", 60), Press("right"),
                   See("series_details.png", 60), Press("left"), See("details_credits.png", 60),
                   Press("r"), See("details_next_comic.png", 120), Press("l"),
                   See("series_details.png", 120)}})}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Details, ReaderJourneyTest, ::testing::ValuesIn(DetailsJourneys()),
                         JourneyName);
