// Journeys of reading a comic.
#include <vector>

#include "reader_journey.h"

using namespace kivtest;

namespace {

// From the top menu into the library's one comic, its entry help closed: Collection, All, its
// details, Read.
std::vector<JourneyStep> OpenTheOnlyComic() {
    return {Press("cross"), See("collection_criteria.png"),
            Press("cross"), See("panels_carousel.png"),
            Press("cross"), See("panels_details.png"),
            Press("cross"), See("panels_entry_help.png", 90),
            Press("cross"), See("panels_page1.png")};
}

std::vector<ReaderJourney> ReadingJourneys() {
    return {
        // The panels sample's second page starts a clip on its way to its first panel:
        // the sound is in the audio output. Each step waits for the view to come to rest.
        {"SoundtrackPlaysWhileReading",
         {"panels.lodex"},
         {Concat({FirstStart("panels_top_menu.png"),
                  OpenTheOnlyComic(),
                  {Press("right"), See("panels_page1_panel1.png", 90), Press("right"),
                   See("panels_page1_panel2.png", 90), Press("right"),
                   See("panels_page1_panel3.png", 90), Press("right"),
                   See("panels_page2_panel1.png", 120), Press("right"),
                   See("panels_page2_panel2.png", 90), Pause(1000)}})},
         [](const JourneyRunRoot& root, const JourneyRun&) {
             EXPECT_GT(LoudestSample(root / "sound.wav"), 1000);
         },
         {"KIV_AUDIO=sound.wav"}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Reading, ReaderJourneyTest, ::testing::ValuesIn(ReadingJourneys()),
                         JourneyName);
