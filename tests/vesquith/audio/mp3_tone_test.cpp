// Tone MP3s through the MP3 decoder against the reference decoder over the same bytes.
#include <gtest/gtest.h>
#include <kiv/audiodec.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Audio/Mp3Decoder.h"
#include "Audio/MusicPlayer.h"
#include "Audio/WaveDecoder.h"
#include "Fp/FwMem.h"
#include "Fs/AsyncStreamer.h"
#include "Fs/Streamer.h"
#include "Os/Thread.h"
#include "device_folder.h"
#include "false_sync_mp3.h"
#include "reference_pcm.h"
#include "sound_writer.h"

namespace {

std::vector<short> DecoderPcm(std::string mp3) {
    MemoryStreamer memory;
    memory.Open(mp3.data(), unsigned(mp3.size()));
    AsyncStreamer streamer(&memory, false);
    Mp3Decoder decoder;
    std::vector<unsigned char> in(0x28000), out(9216);
    EXPECT_TRUE(decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 9216));
    decoder.SetStreamer(&streamer);
    std::vector<short> pcm;
    if (!decoder.Initialise()) {
        ADD_FAILURE() << "the header did not parse";
        return pcm;
    }
    decoder.SetRepeatCounter(0);
    for (int turn = 0; turn < 100000; ++turn) {
        if (!decoder.AddStreamData()) break;
        short* samples = nullptr;
        bool finished = false;
        int bytes = decoder.Decode(samples, finished);
        if (finished || bytes < 0) break;
        if (bytes > 0)
            pcm.insert(pcm.end(), samples, samples + bytes / 2);
        else
            Thread::Delay(200);
    }
    decoder.Terminate();
    return pcm;
}

// Each case starts the decoder library and stops it again, also when it fails.
class Mp3ToneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Thread::InitialiseEnvironment());
        KivAudiodecInitParam param = {8, 1};
        ASSERT_EQ(kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &param), 0);
    }
    void TearDown() override { kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3); }
};

TEST_F(Mp3ToneTest, DecodesAsTheReferenceDecoderDoes) {
    struct Row {
        const char* name;
        int channels;
        kivsound::Mp3Spec mp3;
    } rows[] = {
        {"CBR 128 kbit/s stereo", 2, {128, false}},
        {"VBR with an info frame", 2, {192, true}},
        {"mono, widened to both channels", 1, {64, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kivsound::ToneSpec tone;
        tone.channels = row.channels;
        tone.seconds = 0.5;
        std::string mp3 = kivsound::Mp3File(tone, row.mp3);
        ASSERT_FALSE(mp3.empty());
        std::vector<short> expected = ReferencePcm(mp3, row.channels);
        if (row.channels == 1) {
            std::vector<short> wide;
            for (short s : expected) wide.insert(wide.end(), {s, s});
            expected = wide;
        }
        std::vector<short> got = DecoderPcm(mp3);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
    }
}

// Tags, garbage and a cut end around the frames leave the frames' PCM; a damaged header is
// skipped to the next frame.
TEST_F(Mp3ToneTest, TagsGarbageAndDamageAroundTheFrames) {
    kivsound::ToneSpec tone;
    tone.seconds = 0.5;
    const std::string bare = kivsound::Mp3File(tone, {128, false});
    const size_t samplesPerFrame = 1152 * 2;
    struct Row {
        const char* name;
        kivsound::Damage damage;
        size_t framesLost;  // frames of the bare file's PCM that do not come out, at most
    } rows[] = {
        {"ID3v2 and ID3v1 tags", {-1, 0, 0, true, 1024}, 0},
        {"garbage before the first frame", {-1, 0, 300, false, -1}, 0},
        {"a cut last frame", {-1, 100, 0, false, -1}, 1},
        // The next frame is found although the cleared one's last byte is 0xFF.
        {"a cleared header", {5, 0, 0, false, -1}, 1},
    };
    std::vector<short> whole = ReferencePcm(bare, 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<short> got = DecoderPcm(kivsound::Damaged(bare, row.damage));
        ASSERT_LE(got.size() + row.framesLost * samplesPerFrame, whole.size());
        ASSERT_GT(got.size() + 3 * samplesPerFrame, whole.size());
        if (row.framesLost == 0) {
            EXPECT_TRUE(got == whole);
        } else if (row.damage.clearFrame < 0) {
            EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin()));
        } else {
            // Up to the damaged frame the PCM is the reference's.
            size_t before = size_t(row.damage.clearFrame) * samplesPerFrame;
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + before, whole.begin()));
        }
    }
}

// What only MPEG-1 Layer III and the strict WAVE header accept: an MP3 whose own first frame is
// of another version (whatever false MPEG-1 headers its audio data holds) and header-field edits
// are refused at the decoder's start, the plain files are not; a started track is timed from
// its first frame, past a tag and any bytes before that frame.
TEST_F(Mp3ToneTest, DecodersRefuseWhatTheyDoNotPlay) {
    kivsound::ToneSpec tone;
    tone.seconds = 2.0;
    const std::string vbr = kivsound::Mp3File(tone, {192, true});
    const std::string cbr = kivsound::Mp3File(tone, {128, false});
    struct Row {
        const char* name;
        bool mp3;
        std::string file;
        bool starts;
    } rows[] = {
        {"MPEG-1", true, cbr, true},
        {"MPEG-1 VBR", true, vbr, true},
        {"VBR with bytes between its ID3v2 tag and first frame", true,
         kivsound::Damaged(vbr, {-1, 0, 300, false, 1024}), true},
        {"CBR with 16000 bytes between its ID3v2 tag and first frame", true,
         kivsound::Damaged(cbr, {-1, 0, 16000, false, 1024}), true},
        {"MPEG-2", true, kivsound::Mp3File({22050, 2, 2.0, 440.0}, {64, false, kivsound::Mpeg::k2}),
         false},
        {"MPEG-2.5 with false MPEG-1 headers", true, kivtest::Mpeg2_5WithFalseMpeg1Headers(),
         false},
        {"plain WAVE", false, kivsound::WaveFile(tone), true},
        {"format 3", false, kivsound::WaveFile(tone, {{"format", 3}}), false},
        {"byte rate", false, kivsound::WaveFile(tone, {{"byte_rate", 1}}), false},
        {"data size", false, kivsound::WaveFile(tone, {{"data_size", 4}}), false},
        {"unknown field", false, kivsound::WaveFile(tone, {{"colour", 1}}), false},
    };
    std::vector<unsigned char> in(0x30000), out(9216);
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryStreamer memory;
        memory.Open(row.file.data(), unsigned(row.file.size()));
        AsyncStreamer streamer(&memory, false);
        Mp3Decoder mp3;
        WaveDecoder wave;
        AudioDecoder& decoder = row.mp3 ? static_cast<AudioDecoder&>(mp3) : wave;
        ASSERT_TRUE(decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 9216));
        decoder.SetStreamer(&streamer);
        EXPECT_EQ(decoder.Initialise(), row.starts);
        // The encoder's delay and padding make an MP3 up to a few frames longer than its tone.
        if (row.starts) {
            EXPECT_NEAR(decoder.GetTotalTrackTimeInSecs(), tone.seconds, 0.1);
        }
        decoder.Terminate();
    }
}

// The player writes, through the WAV sink, the reference decoder's PCM at volume 0.25.
TEST_F(Mp3ToneTest, PlayerWritesTheTrackToTheWavSink) {
    FwMem::Initialise(nullptr, true);
    kivtest::DeviceFolder folder("mp3_player");
    kivsound::ToneSpec tone;
    tone.seconds = 0.5;
    std::string mp3 = kivsound::Mp3File(tone, {128, false});
    folder.Write("tone.mp3", mp3);
    std::string path = folder.Name() + "/tone.mp3";
    std::filesystem::path sink = folder.Host() / "out.wav";
    setenv("KIV_AUDIO", sink.c_str(), 1);
    {
        MusicPlayer player(MusicPlayer::kMp3, nullptr, false);
        player.SetStreamSource(MusicPlayer::kFileServer, -1);
        MusicPlayerRequest request{0, path.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0.0f};
        ASSERT_TRUE(player.RequestRegister(request));
        for (int i = 0; i < 4000 && player.GetState() != MusicPlayer::kFinished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(player.GetState(), MusicPlayer::kFinished);
        EXPECT_NEAR(player.GetTotalTrackTimeInSecs(), 0.5f, 0.05f);
    }
    unsetenv("KIV_AUDIO");
    const std::vector<short> expected = ReferencePcmAtStartVolume(mp3);
    const std::vector<short> got = SinkPcm(sink);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    FwMem::Shutdown();
}

}  // namespace
