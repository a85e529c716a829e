// Audio output ports: real-time pacing of the null output, flushing, the WAV file, limits.
#include <gtest/gtest.h>
#include <kiv/audio.h>
#include <kiv/testing.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a test can't distort the measured
// durations.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs with KIV_AUDIO set as given, and puts everything back after.
class AudioTest : public ::testing::Test {
protected:
    // Each test calls this before its first Open, so the port is opened with the chosen output
    // already in place.
    void Use(const std::string& setting) { setenv("KIV_AUDIO", setting.c_str(), 1); }
    void TearDown() override {
        // The ports are released while KIV_AUDIO still holds the test's setting; only then is the
        // variable removed and the test state reset. ports_ should therefore hold only ports that
        // are still open.
        for (int port : ports_) kivAudioOutReleasePort(port);
        unsetenv("KIV_AUDIO");
        kivTestReset();
    }
    // Returns whatever the library returned, but records only positive values. An error code thus
    // reaches the test without being released later as if it were a port.
    int Open(int samples, int rate, int mode) {
        int port = kivAudioOutOpenPort(KIV_AUDIO_OUT_PORT_TYPE_BGM, samples, rate, mode);
        if (port > 0) ports_.push_back(port);
        return port;
    }
    std::vector<int> ports_;
};

TEST_F(AudioTest, NullOutputPlaysInRealTime) {
    Use("null");
    int port = Open(256, 48000, KIV_AUDIO_OUT_MODE_STEREO);
    ASSERT_GT(port, 0);
    // 256 sample positions times two channels make 512 interleaved values.
    std::vector<int16_t> frame(256 * 2, 100);
    uint64_t before = kivTestAudioFramesPlayed();
    Clock::time_point start = Clock::now();
    // One frame lasts 256 / 48000 s, about 5.33 ms, so the whole loop queues about 533 ms of
    // sound.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(kivAudioOutOutput(port, frame.data()), 0);
    // Only the last two frames and the one playing may still wait when the queue returns.
    EXPECT_GE(kivTestAudioFramesPlayed() - before, 97u);
    // A null buffer queues nothing and waits until everything queued has played, which is why the
    // count below can be exact.
    ASSERT_EQ(kivAudioOutOutput(port, nullptr), 0);
    // The bound is 533.3 ms less 2 ms of tolerance. There is no upper bound on the time, so a slow
    // machine doesn't fail the test.
    EXPECT_GE(SecondsSince(start), 100 * 256 / 48000.0 - 0.002);
    EXPECT_EQ(kivTestAudioFramesPlayed() - before, 100u);
}

TEST_F(AudioTest, OutputBlocksWhileTwoWaitAndFlushWaitsForAll) {
    Use("null");
    // 128 ms per frame, long enough to tell a blocked call from an immediate one: the first three
    // calls must finish within 64 ms, the fourth not before 126 ms.
    const double frame_seconds = 1024 / 8000.0;
    int port = Open(1024, 8000, KIV_AUDIO_OUT_MODE_MONO);
    ASSERT_GT(port, 0);
    std::vector<int16_t> frame(1024, 1);
    uint64_t before = kivTestAudioFramesPlayed();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(kivAudioOutOutput(port, frame.data()), 0);
    EXPECT_LT(SecondsSince(start), frame_seconds / 2) << "one playing, two waiting: no block";
    ASSERT_EQ(kivAudioOutOutput(port, frame.data()), 0);
    EXPECT_GE(SecondsSince(start), frame_seconds - 0.002) << "a fourth waits for the first";
    // The fourth call returns once the first frame is done. A second finished frame would take
    // another 128 ms, so at most one may be counted here.
    EXPECT_LE(kivTestAudioFramesPlayed() - before, 1u);
    ASSERT_EQ(kivAudioOutOutput(port, nullptr), 0);
    // Four frames take 512 ms from the start, so the flush may not return before 510 ms.
    EXPECT_GE(SecondsSince(start), 4 * frame_seconds - 0.002);
    EXPECT_EQ(kivTestAudioFramesPlayed() - before, 4u);
}

// Each char goes through uint8_t first: where char is signed, a byte of 0x80 or more would
// otherwise spread its sign bit over the higher bytes. The caller must make sure that at + 3 lies
// inside the string.
uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t Le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

TEST_F(AudioTest, WavOutputWritesEveryFrameWithItsVolume) {
    // The process id in the name keeps test processes that run at the same time from writing to
    // the same file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kiv_audio_" + std::to_string(getpid()) + ".wav"))
                           .string();
    Use(path);
    int port = Open(64, 22050, KIV_AUDIO_OUT_MODE_STEREO);
    ASSERT_GT(port, 0);
    std::vector<int16_t> frame(64 * 2);
    // Samples are interleaved, left at even and right at odd indexes. The right channel holds the
    // lowest 16-bit value, which must come through full volume unchanged.
    for (size_t i = 0; i < frame.size(); i += 2) {
        frame[i] = 1000;
        frame[i + 1] = -32768;
    }
    ASSERT_EQ(kivAudioOutOutput(port, frame.data()), 0);
    // 32768 is full volume, so 16384 halves the left channel: 1000 * 16384 / 32768 = 500. The flag
    // selects only the left entry. The frame already output before this call must keep its 1000.
    const KivInt32 volume[2] = {16384, 32768};
    ASSERT_EQ(kivAudioOutSetVolume(port, KIV_AUDIO_VOLUME_FLAG_L, volume), 0);
    ASSERT_EQ(kivAudioOutOutput(port, frame.data()), 0);
    EXPECT_EQ(kivTestAudioFramesPlayed(), 2u) << "unpaced: written at once";

    // The port is still open here, as only TearDown releases it. The sizes in the header must
    // therefore be right after each output and not only once the port is closed.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string wav = bytes.str();
    std::filesystem::remove(path);
    // 44 header bytes and two frames of 64 * 4 bytes make 556. This is an ASSERT because the reads
    // below index into the string by fixed offsets.
    ASSERT_EQ(wav.size(), 44u + 2 * 64 * 4);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(wav, 16), 16u);
    EXPECT_EQ(Le16(wav, 20), 1u);      // PCM
    EXPECT_EQ(Le16(wav, 22), 2u);      // channels
    EXPECT_EQ(Le32(wav, 24), 22050u);  // rate
    EXPECT_EQ(Le32(wav, 28), 22050u * 4);
    EXPECT_EQ(Le16(wav, 32), 4u);
    EXPECT_EQ(Le16(wav, 34), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Le32(wav, 40), 2u * 64 * 4);
    // One output frame takes 64 * 4 = 256 bytes, so sample(1, 0) reads at 44 + 256 = 300. Only the
    // first left and right pair of each frame is looked at.
    auto sample = [&](size_t frame_index, size_t channel) {
        return int16_t(Le16(wav, 44 + frame_index * 256 + channel * 2));
    };
    EXPECT_EQ(sample(0, 0), 1000);
    EXPECT_EQ(sample(0, 1), -32768);
    EXPECT_EQ(sample(1, 0), 500) << "left at half volume";
    EXPECT_EQ(sample(1, 1), -32768) << "right untouched";
}

TEST_F(AudioTest, RefusesBadPortsParametersAndVolumes) {
    Use("null");
    struct Case {
        int type, samples, rate, mode;
    };
    // Each row changes one field of {1, 256, 48000, 1}: the type, then the sample count three
    // times, the rate and the mode. A refusal can thus be traced to that field.
    const Case bad[] = {
        {3, 256, 48000, 1},   {1, 0, 48000, 1},   {1, 100, 48000, 1},
        {1, 65536, 48000, 1}, {1, 256, 44000, 1}, {1, 256, 48000, 2},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " " << c.samples << " " << c.rate << " " << c.mode);
        EXPECT_EQ(kivAudioOutOpenPort(c.type, c.samples, c.rate, c.mode),
                  KIV_AUDIO_OUT_ERROR_INVALID_PARAMETER);
    }
    // Reaching the full number also shows that the refused opens above took up no port.
    for (int i = 0; i < KIV_AUDIO_OUT_MAX_PORTS; ++i) ASSERT_GT(Open(256, 48000, 1), 0);
    EXPECT_EQ(Open(256, 48000, 1), KIV_AUDIO_OUT_ERROR_PORT_FULL);
    // The refused open added nothing to ports_, so the last entry is a port that is really open.
    int port = ports_.back();
    // 32769 is one above full volume. Flag 3 selects both channels and meets it, flag 2 reads only
    // the second entry, 0, and flag 0 selects no channel at all.
    const KivInt32 loud[2] = {32769, 0};
    EXPECT_EQ(kivAudioOutSetVolume(port, 3, loud), KIV_AUDIO_OUT_ERROR_INVALID_VOLUME);
    EXPECT_EQ(kivAudioOutSetVolume(port, 2, loud), 0) << "only the right one is set";
    EXPECT_EQ(kivAudioOutSetVolume(port, 0, loud), KIV_AUDIO_OUT_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivAudioOutSetVolume(port, 1, nullptr), KIV_AUDIO_OUT_ERROR_INVALID_POINTER);
    EXPECT_EQ(kivAudioOutReleasePort(port), 0);
    // Taken off the list so that TearDown doesn't release it a second time.
    ports_.pop_back();
    EXPECT_EQ(kivAudioOutReleasePort(port), KIV_AUDIO_OUT_ERROR_INVALID_PORT);
    EXPECT_EQ(kivAudioOutOutput(port, nullptr), KIV_AUDIO_OUT_ERROR_INVALID_PORT);
    EXPECT_GT(Open(256, 48000, 1), 0) << "a released port can be opened again";
}

}  // namespace
