// Journeys of the program's start.
#include "reader_journey.h"

using namespace kivtest;

namespace {

std::vector<ReaderJourney> StartJourneys() {
    return {
        {"FirstStart", {"ltr.lodex", "rtl.lodex", "panels.lodex"}, {FirstStart()}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Start, ReaderJourneyTest, ::testing::ValuesIn(StartJourneys()),
                         JourneyName);
