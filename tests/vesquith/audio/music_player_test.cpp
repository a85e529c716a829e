// Tests of the music player: requests and refusals, and tracks played into the WAV sink.
#include <gtest/gtest.h>
#include <kiv/testing.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Audio/MusicPlayer.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "device_folder.h"

namespace {

std::string WaveBytes(unsigned rate, unsigned dataBytes) {
    auto le = [](std::string& s, unsigned v, int n) {
        for (int i = 0; i < n; ++i) s += char(v >> (8 * i));
    };
    std::string b = "RIFF";
    le(b, 36 + dataBytes, 4);
    b += "WAVEfmt ";
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, 2, 2);
    le(b, rate, 4);
    le(b, rate * 4, 4);
    le(b, 4, 2);
    le(b, 16, 2);
    b += "data";
    le(b, dataBytes, 4);
    for (unsigned i = 0; i < dataBytes; ++i) b += char((i * 13) ^ (i >> 8));
    return b;
}

// Polls the player's state; the deadline only ends a test that went wrong, and is far beyond
// what a loaded machine or a sanitizer build takes.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MusicPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Thread::InitialiseEnvironment());
        FwMem::Initialise(nullptr, true);
    }
    // Plays a WAVE track of file server 0 to the end; `before` runs ahead of the register,
    // `during` right after it.
    void Play(const std::string& path, float start, const std::function<void(MusicPlayer&)>& before,
              const std::function<void(MusicPlayer&)>& during) {
        MusicPlayer player(MusicPlayer::kWave, nullptr, false);
        player.SetStreamSource(MusicPlayer::kFileServer, -1);
        if (before) before(player);
        MusicPlayerRequest request{0, path.c_str(), 0, nullptr, nullptr, nullptr, nullptr, start};
        EXPECT_TRUE(player.RequestRegister(request));
        if (during) during(player);
        EXPECT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kFinished; }));
        EXPECT_TRUE(player.RequestUnregister());
        EXPECT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kIdle; }));
    }
    // Into a sink of its own, which takes frames as fast as they come: the sink's bytes after
    // its 44-byte header.
    std::string PlayWave(const std::string& sinkName, const std::string& path, float start,
                         const std::function<void(MusicPlayer&)>& before,
                         const std::function<void(MusicPlayer&)>& during) {
        std::filesystem::path sink = SinkPath(sinkName);
        setenv("KIV_AUDIO", sink.c_str(), 1);
        Play(path, start, before, during);
        unsetenv("KIV_AUDIO");
        const std::string written = ReadAll(sink);
        EXPECT_GE(written.size(), 44u);
        return written.size() < 44 ? std::string() : written.substr(44);
    }
    // Paced as a device plays, so requests made just after the register meet the track still
    // playing however late their thread runs: the port frames played.
    uint64_t PlayPaced(const std::string& path, const std::function<void(MusicPlayer&)>& during) {
        setenv("KIV_AUDIO", "null", 1);
        const uint64_t before = kivTestAudioFramesPlayed();
        Play(path, 0.0f, nullptr, during);
        unsetenv("KIV_AUDIO");
        return kivTestAudioFramesPlayed() - before;
    }
    // The host keeps its WAV sink open while the path stays the same and appends to it: every
    // run gets a file of its own, also when the test is repeated.
    std::filesystem::path SinkPath(const std::string& name) {
        static int runs = 0;
        return folder_.Host() / (name + "_" + std::to_string(++runs) + ".wav");
    }
    kivtest::DeviceFolder folder_{"music"};
};

TEST_F(MusicPlayerTest, RefusesWhatItCannotPlay) {
    MusicPlayer player(MusicPlayer::kMp3, nullptr, false);
    EXPECT_FALSE(player.RequestRegister(0, "song.mp3"));  // no stream source yet
    player.SetStreamSource(MusicPlayer::kFileServer, -1);
    struct Row {
        const char* path;
        bool accepted;
    } rows[] = {{"a.wav", false}, {"b.m4a", false}, {"c", false}, {"d.MP3", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(player.RequestRegister(0, row.path), row.accepted);
    }
    EXPECT_FALSE(player.RequestSetVolume(1.5f));
    EXPECT_FALSE(player.RequestSetVolume(-0.1f));
    // The missing file ends in the stopped state and must be unregistered.
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kStopped; }));
    EXPECT_FALSE(player.RequestRegister(0, "e.mp3"));
    EXPECT_TRUE(player.RequestUnregister());
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kIdle; }));
    MusicPlayer::SupportedFormat format;
    EXPECT_TRUE(MusicPlayer::CheckFormatIsSupported("x.Wav", MusicPlayer::kWave, format));
    EXPECT_EQ(format, MusicPlayer::kWave);
}

std::atomic<int> g_restarts{0}, g_ends{0};

TEST_F(MusicPlayerTest, WaveTrackRepeatsIntoTheWavSink) {
    const unsigned dataBytes = 256 * 4 * 50;  // whole port frames
    std::string track = WaveBytes(22050, dataBytes);
    folder_.Write("track.wav", track);
    std::string path = folder_.Name() + "/track.wav";  // on file server 0, "host0:"
    std::filesystem::path sink = SinkPath("out");
    setenv("KIV_AUDIO", sink.c_str(), 1);
    {
        MusicPlayer player(MusicPlayer::SupportedFormat(MusicPlayer::kMp3 | MusicPlayer::kWave),
                           nullptr, false);
        player.SetStreamSource(MusicPlayer::kFileServer, -1);
        g_restarts = 0;
        g_ends = 0;
        MusicPlayerRequest request{
            0,       path.c_str(), 2, [](void*) { ++g_ends; }, nullptr, [](void*) { ++g_restarts; },
            nullptr, 0.0f};
        ASSERT_TRUE(player.RequestRegister(request));
        ASSERT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kFinished; }));
        EXPECT_EQ(g_restarts.load(), 2);
        EXPECT_EQ(g_ends.load(), 1);
        EXPECT_TRUE(player.RequestUnregister());
        ASSERT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kIdle; }));
    }
    unsetenv("KIV_AUDIO");
    std::string written = ReadAll(sink);
    ASSERT_GE(written.size(), 44u);
    std::string pcm = written.substr(44);
    ASSERT_EQ(pcm.size(), 3u * dataBytes);
    std::string data = track.substr(44);
    // Volume 0.25 scales each sample; compare the copies with one another and with the source
    // through the same scale.
    EXPECT_EQ(pcm.substr(0, dataBytes), pcm.substr(dataBytes, dataBytes));
    EXPECT_EQ(pcm.substr(0, dataBytes), pcm.substr(2 * dataBytes, dataBytes));
    const int16_t* in = reinterpret_cast<const int16_t*>(data.data());
    const int16_t* out = reinterpret_cast<const int16_t*>(pcm.data());
    EXPECT_NEAR(out[1000], in[1000] / 4, 1);
}

// Requests made while a track starts or plays: the sink gets every byte, as many times as asked.
TEST_F(MusicPlayerTest, RequestsWhilePlayingLoseNothing) {
    const unsigned kPortFrameBytes = 256 * 4;  // a port frame: 256 stereo samples
    const unsigned dataBytes = kPortFrameBytes * 200;
    std::string track = WaveBytes(48000, dataBytes);
    folder_.Write("track.wav", track);
    std::string path = folder_.Name() + "/track.wav";
    struct Row {
        const char* name;
        bool pauseAndPlay;
        int repeatAfterRegister;  // -2: none; else asked while the register is still pending
        unsigned copies;
    } rows[] = {
        {"pause then play", true, -2, 1},
        {"a repeat count asked during the register", false, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const uint64_t frames = PlayPaced(path, [&](MusicPlayer& player) {
            if (row.repeatAfterRegister != -2) {
                EXPECT_TRUE(player.RequestSetRepeatCounter(row.repeatAfterRegister));
            }
            if (row.pauseAndPlay) {
                EXPECT_TRUE(player.RequestPause());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                EXPECT_TRUE(player.RequestPlay());
            }
        });
        EXPECT_EQ(frames, row.copies * dataBytes / kPortFrameBytes);
    }
}

// Where playing starts and how loud: a start at 0.5 plays exactly the second half, a volume of
// 0.5 asked before the register halves every sample, and a restart plays the whole track again
// from its first frame after what was heard before it, also once the track was read or played
// to its end.
TEST_F(MusicPlayerTest, StartPositionVolumeAndRestart) {
    const unsigned dataBytes = 256 * 4 * 100;
    const std::string track = WaveBytes(48000, dataBytes);
    folder_.Write("track.wav", track);
    const std::string path = folder_.Name() + "/track.wav";
    const std::string data = track.substr(44);
    enum Restart { kNone, kWhilePlaying, kOnceFinished };
    struct Row {
        const char* name;
        float start;
        float volume;  // < 0: left at the starting 0.25
        Restart restart;
    } rows[] = {{"start at 0.5", 0.5f, -1.0f, kNone},
                {"volume 0.5", 0.0f, 0.5f, kNone},
                {"restart", 0.0f, -1.0f, kWhilePlaying},
                {"restart once finished", 0.0f, -1.0f, kOnceFinished}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string pcm = PlayWave(
            std::string(row.name).substr(0, 5), path, row.start,
            [&](MusicPlayer& player) {
                if (row.volume < 0.0f) return;
                EXPECT_TRUE(player.RequestSetVolume(row.volume));
                EXPECT_TRUE(WaitFor([&] { return !player.HasPendingMessage(); }));
            },
            [&](MusicPlayer& player) {
                if (row.restart == kNone) return;
                const auto finished = [&] { return player.GetState() == MusicPlayer::kFinished; };
                if (row.restart == kOnceFinished) {
                    ASSERT_TRUE(WaitFor(finished));
                }
                EXPECT_TRUE(player.RequestPause());
                EXPECT_TRUE(WaitFor([&] { return player.GetState() == MusicPlayer::kPaused; }));
                EXPECT_TRUE(player.RequestRestart());
                EXPECT_TRUE(player.RequestPlay());
            });
        const std::string expected = row.start > 0.0f ? data.substr(dataBytes / 2) : data;
        if (row.restart == kWhilePlaying) {
            ASSERT_GE(pcm.size(), expected.size());
        } else {
            ASSERT_EQ(pcm.size(), (row.restart == kOnceFinished ? 2 : 1) * expected.size());
        }
        // The heard track is the end of what was written.
        const size_t samples = expected.size() / 2;
        const int16_t* in = reinterpret_cast<const int16_t*>(expected.data());
        const int16_t* out =
            reinterpret_cast<const int16_t*>(pcm.data() + pcm.size() - expected.size());
        const float volume = row.volume >= 0.0f ? row.volume : 0.25f;
        size_t off = 0;
        for (size_t i = 0; i < samples; ++i)
            if (std::abs(out[i] - int(in[i] * volume)) > 1) ++off;
        EXPECT_EQ(off, 0u);
    }
}

}  // namespace
