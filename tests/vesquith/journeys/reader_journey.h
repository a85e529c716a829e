// The reader's journeys: each a row of steps run twice, in a window on an X server of the
// test's own and as an exact virtual-frame script, on a run root of its own. A file of journeys
// lists its rows and instantiates the suite with them:
//   INSTANTIATE_TEST_SUITE_P(Store, ReaderJourneyTest, ::testing::ValuesIn(StoreJourneys()),
//                            JourneyName);
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "journey.h"

struct ReaderJourney {
    using Check = std::function<void(const kivtest::JourneyRunRoot&, const kivtest::JourneyRun&)>;
    using Prepare = std::function<void(const kivtest::JourneyRunRoot&)>;
    ReaderJourney(std::string name, std::vector<std::string> comics,
                  std::vector<std::vector<kivtest::JourneyStep>> runs, Check check = {},
                  std::vector<std::string> settings = {}, Prepare prepare = {},
                  Prepare restart = {})
        : name(std::move(name)),
          comics(std::move(comics)),
          runs(std::move(runs)),
          check(std::move(check)),
          settings(std::move(settings)),
          prepare(std::move(prepare)),
          restart(std::move(restart)) {}

    std::string name;                 // the test's name (letters, digits and underscores)
    std::vector<std::string> comics;  // the build's sample comics in the run root
    std::vector<std::vector<kivtest::JourneyStep>> runs;  // one program start each, in order
    // After the last run: what it left (saves, files) and printed.
    Check check;
    std::vector<std::string> settings;  // more "KIV_NAME=value" settings
    // Before the first run: changes to the run root (a file taken away, a save put in).
    Prepare prepare;
    // Before each later run: what happens to the run root between two starts.
    Prepare restart;
};

// Shown as its name in test listings.
void PrintTo(const ReaderJourney& journey, std::ostream* out);

std::string JourneyName(const ::testing::TestParamInfo<ReaderJourney>& info);

// The covers under "Recently added" on the top menu load on threads of their own, in the
// machine's time: the journeys leave them out of their frames.
const kivtest::FrameArea kRecentlyAddedCovers = {0, 224, 300, 48};
// With them the resume cover's title lines, laid out by the library's screens, which the
// journeys over a comic's own views do not judge.
const std::vector<kivtest::FrameArea> kTopMenuCovers = {kRecentlyAddedCovers, {290, 60, 190, 45}};

// The steps of the parts, one after another.
std::vector<kivtest::JourneyStep> Concat(std::vector<std::vector<kivtest::JourneyStep>> parts);

// The first start on an empty save folder: the notice about automatic saving answered, the top
// menu shown (its golden frame named for the journey's library).
std::vector<kivtest::JourneyStep> FirstStart(const std::string& topMenu = "top_menu.png");

// The largest sample of a 16-bit PCM WAV file (the audio output's sink), 0 when it holds none or
// cannot be read.
int LoudestSample(const std::filesystem::path& wav);

// The busy indicator at the bottom right: it turns in the machine's time, so every journey
// leaves it out.
extern const kivtest::FrameArea kBusyIndicator;

// The credits page's region, which scrolls by itself: in a window the place a capture meets it
// at follows the machine's time.
extern const kivtest::FrameArea kCreditsScroll;

// On the Bookmarks screen: the bookmark card's date, the wall clock's in a window (with one comic
// bookmarked no arrows pulse beside its cover: there is no other to move to).
extern const std::vector<kivtest::FrameArea> kBookmarkDate;

// A journey's setup on its run root (the program, the goldens, kBusyIndicator left out).
kivtest::JourneySetup JourneySetupFor(const kivtest::JourneyRunRoot& root,
                                      const std::vector<std::string>& settings = {});

class ReaderJourneyTest : public ::testing::TestWithParam<ReaderJourney> {};
