// The test-sound tool writes the MPEG version and the rate it is asked for, or refuses them, and
// checks every value it is given: an option the file's kind does not take, a value out of
// range or not in decimal is refused with exit code 2 and nothing written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "common/test_folder.h"
#include "sound_writer.h"

namespace {

// The version bits and the sampling index of the first frame's header, as a pair.
std::pair<int, int> VersionAndRateIndex(const std::string& mp3) {
    // A refused spec is expected to give fewer than four bytes, so this pair of -1 is what a
    // refused row's versionBits and rateIndex are compared with.
    if (mp3.size() < 4) return {-1, -1};
    // Plain char may be signed; the cast keeps bytes from 0x80 up positive before they are
    // shifted.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(mp3[i]); };
    // The header is read at the very start of the bytes, so a file beginning with a tag would give
    // wrong values. A second byte of 0xFB shifts to 0x1F and masks to 3, MPEG-1; a third byte of
    // 0x18 shifts to 6 and masks to 2, the 32 kHz index.
    return {(byte(1) >> 3) & 3, (byte(2) >> 2) & 3};
}

}  // namespace

// Version bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5; a version's rates by index: 44.1, 48, 32 kHz
// and their halves and quarters.
TEST(KivsoundTest, Mp3FilesAreOfTheVersionAndRateAsked) {
    using kivsound::Mpeg;
    // versionBits also decides which outcome is expected: 0 or more means the spec is taken and
    // its fault is empty, -1 means no file and a fault containing the given text.
    struct Row {
        Mpeg version;
        int rate, kbps;
        int versionBits, rateIndex;  // -1: refused
        const char* fault;
    } rows[] = {
        {Mpeg::k1, 44100, 128, 3, 0, ""},
        {Mpeg::k1, 32000, 32, 3, 2, ""},
        {Mpeg::k2, 22050, 64, 2, 0, ""},
        {Mpeg::k2, 16000, 8, 2, 2, ""},
        {Mpeg::k2_5, 11025, 16, 0, 0, ""},
        {Mpeg::k2_5, 8000, 32, 0, 2, ""},
        {Mpeg::k1, 22050, 64, -1, -1, "MPEG 1 is written at 32000, 44100 or 48000 Hz, not 22050"},
        {Mpeg::k2, 44100, 64, -1, -1, "MPEG 2 is written at 16000, 22050 or 24000 Hz, not 44100"},
        {Mpeg::k2_5, 22050, 32, -1, -1, "MPEG 2.5 is written at 8000, 11025 or 12000 Hz"},
        {Mpeg::k1, 44100, 33, -1, -1, "MPEG 1 Layer III bit rates are 32 40 48"},
        {Mpeg::k2_5, 8000, 80, -1, -1,
         "MPEG 2.5 Layer III bit rates are 8 16 24 32 40 48 56 64 "
         "kbit/s, not 80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rate << " Hz " << row.kbps << " kbit/s");
        const kivsound::ToneSpec tone{row.rate, 1, 0.2, 440.0};
        const kivsound::Mp3Spec spec{row.kbps, false, row.version};
        const std::string mp3 = kivsound::Mp3File(tone, spec);
        EXPECT_EQ(VersionAndRateIndex(mp3), std::make_pair(row.versionBits, row.rateIndex));
        // Searching for an empty string succeeds in any text, so for the accepted rows this proves
        // nothing; the check on empty() below covers them.
        EXPECT_NE(kivsound::Mp3Fault(tone, spec).find(row.fault), std::string::npos)
            << kivsound::Mp3Fault(tone, spec);
        EXPECT_EQ(kivsound::Mp3Fault(tone, spec).empty(), row.versionBits >= 0);
    }
}

// Runs the tool once per row through the shell and checks that exit code, message and output file
// agree. The words reach the shell unquoted, so neither the folder's path nor a value in a row may
// hold a space.
TEST(KivsoundTest, EveryOptionIsChecked) {
    kivtest::TestFolder folder("kivsound");
    const std::string out = (folder / "out").string();
    struct Row {
        const char* args;
        int exitCode;
        const char* said;                    // what the refusal says
        // Left at -1, the header is not looked at, as for WAV files and refusals. In the first row
        // 022050 must be read as decimal: taken as octal it would be 9256, not the MPEG-2 rate
        // with index 0.
        std::pair<int, int> header{-1, -1};  // an MP3's version bits and rate index
    } rows[] = {
        {"mp3 OUT rate=022050 mpeg=2 kbps=064 seconds=0.1 clear=3 cut=10", 0, "", {2, 0}},
        {"mp3 OUT rate=8000 mpeg=2.5 kbps=32 seconds=0.1 vbr=1", 0, "", {0, 2}},
        {"wav OUT rate=08000 bits=8 channels=1 seconds=0.1 field=format:03", 0, ""},
        {"mp3 OUT rate=22050", 2, "MPEG 1 is written at 32000, 44100 or 48000 Hz, not 22050"},
        {"mp3 OUT mpeg=3", 2, "mpeg=3: mpeg takes 1, 2 or 2.5"},
        {"mp3 OUT kbps=0x80", 2, "kbps=0x80: kbps takes a bit rate"},
        {"mp3 OUT bits=8", 2, "bits is an option of wav files"},
        {"wav OUT vbr=1", 2, "vbr is an option of mp3 files"},
        {"wav OUT garbage=10", 2, "garbage is an option of mp3 files"},
        {"mp3 OUT field=format:3", 2, "field is an option of wav files"},
        {"mp3 OUT channels=3", 2, "channels=3: channels takes 1 or 2"},
        {"wav OUT bits=12", 2, "bits takes 8 or 16"},
        {"mp3 OUT seconds=0", 2, "seconds takes a length above 0"},
        {"mp3 OUT seconds=0x1", 2, "seconds takes a length"},
        {"mp3 OUT rate=abc", 2, "rate=abc: rate takes a rate in Hz"},
        {"mp3 OUT tone=30000", 2, "a tone of 30000 Hz is not below half the rate of 44100 Hz"},
        {"mp3 OUT seconds=0.1 clear=9999", 2, "the file has no frame 9999 to clear"},
        {"mp3 OUT seconds=0.1 cut=9999999", 2, "cut leaves nothing of the file's"},
        {"mp3 OUT id3v2=268435456", 2, "id3v2 takes a tag body's byte count"},
        {"wav OUT field=colour:1", 2, "unknown header field"},
        {"wav OUT field=format:-1", 2, "field takes NAME:VALUE"},
        {"mp3 OUT volume=3", 2, "unknown key volume"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        std::string args = row.args;
        // Every row needs the word OUT: without it find returns npos and replace throws.
        args.replace(args.find("OUT"), 3, out);
        // A file left by an earlier accepted row would make a refusal look as if it had written
        // something.
        std::filesystem::remove(out);
        // popen reads standard output only, so standard error is joined to it to catch the
        // refusals.
        FILE* pipe = popen((std::string(KIV_KIVSOUND) + " " + args + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
        // The output is read to its end first, then pclose waits for the command and returns its
        // wait status, not its exit code.
        const int rc = pclose(pipe);
        // Exit code 2 arrives as status 512 and is unpacked here; a command ended by a signal
        // becomes -1, which matches no row.
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, row.exitCode) << said;
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        // Checked both ways: success must leave a file, and a refusal must leave none.
        EXPECT_EQ(std::filesystem::exists(out), row.exitCode == 0);
        if (row.header.first >= 0) {
            std::ifstream in(out, std::ios::binary);
            const std::string mp3{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
            EXPECT_EQ(VersionAndRateIndex(mp3), row.header);
        }
    }
}
