// Journeys of the program's start.
#include "reader_journey.h"

using namespace kivtest;

namespace {

// Standard output holds what a user needs, the version; debug lines, timings and memory
// statistics go to the debug channel, which is off.
void PrintsOnlyTheVersion(const JourneyRunRoot&, const JourneyRun& run) {
    EXPECT_EQ(run.output, "v1.20.005-WYT; Sep  1 2010; 15:01:32\n");
}

std::vector<ReaderJourney> StartJourneys() {
    return {
        {"FirstStart",
         {"ltr.lodex", "rtl.lodex", "panels.lodex"},
         {FirstStart()},
         PrintsOnlyTheVersion},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Start, ReaderJourneyTest, ::testing::ValuesIn(StartJourneys()),
                         JourneyName);
