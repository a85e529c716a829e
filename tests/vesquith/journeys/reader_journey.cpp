// Runs each journey in a window and as a virtual-frame script.
#include "reader_journey.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace kivtest;

void PrintTo(const ReaderJourney& journey, std::ostream* out) {
    *out << journey.name;
}

// gtest builds the full test name from this, so each name in a suite must be unique and hold only
// letters, digits and underscores.
std::string JourneyName(const ::testing::TestParamInfo<ReaderJourney>& info) {
    return info.param.name;
}

// Keeps the order of the parts and of the steps within each; an empty part adds nothing.
std::vector<JourneyStep> Concat(std::vector<std::vector<JourneyStep>> parts) {
    std::vector<JourneyStep> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<JourneyStep> FirstStart(const std::string& topMenu) {
    return {See("first_start_notice.png"), Press("cross"),
            See(topMenu, 60, {kRecentlyAddedCovers})};
}

int LoudestSample(const std::filesystem::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    // Samples start after a 44-byte header and are read as little-endian pairs. The bound i + 1
    // leaves out an odd last byte, and a file that is missing or no longer than its header gives
    // 0.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        // The cast to int16_t restores the sign: bytes 0x18 0xFC make 0xFC18, which is -1000 and
        // counts as 1000. Widening to int before abs lets -32768 count as 32768.
        const int16_t sample = int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(int(sample)));
    }
    return loudest;
}

const FrameArea kBusyIndicator = {444, 232, 28, 30};

const FrameArea kCreditsScroll = {0, 24, 480, 224};

const std::vector<FrameArea> kBookmarkDate = {{20, 205, 180, 25}};

JourneySetup JourneySetupFor(const JourneyRunRoot& root, const std::vector<std::string>& settings) {
    JourneySetup setup;
    setup.program = KIV_JOURNEY_PROGRAM;
    setup.runRoot = root.path();
    setup.settings = settings;
    setup.goldenDir = KIV_JOURNEY_GOLDENS;
    setup.ignored = {kBusyIndicator};
    return setup;
}

TEST_P(ReaderJourneyTest, InWindow) {
    const ReaderJourney& journey = GetParam();
    // One run root serves all the starts, so what one start saves is there for the next.
    JourneyRunRoot root(journey.comics);
    if (journey.prepare) journey.prepare(root);
    XServer server;
    ASSERT_TRUE(server.Ok()) << server.Why();
    JourneyRun run;
    for (size_t i = 0; i < journey.runs.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        if (i > 0 && journey.restart) journey.restart(root);
        // A failed start ends the test here, so neither the later starts nor the journey's check
        // run.
        ASSERT_TRUE(
            RunInWindow(server, JourneySetupFor(root, journey.settings), journey.runs[i], &run));
    }
    if (journey.check) journey.check(root, run);
}

TEST_P(ReaderJourneyTest, Virtual) {
    const ReaderJourney& journey = GetParam();
    // A fresh root, sharing no saves with the window test.
    JourneyRunRoot root(journey.comics);
    if (journey.prepare) journey.prepare(root);
    JourneyRun run;
    for (size_t i = 0; i < journey.runs.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        if (i > 0 && journey.restart) journey.restart(root);
        ASSERT_TRUE(RunVirtual(JourneySetupFor(root, journey.settings), journey.runs[i], &run));
    }
    if (journey.check) journey.check(root, run);
}
