// Tests of the asynchronous streamer, the ring buffer, the MP3 helpers, the decoders and the
// sound banks.
#include <gtest/gtest.h>
#include <kiv/audiodec.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Audio/Mp3Decoder.h"
#include "Audio/Mp3Header.h"
#include "Audio/RingBuffer.h"
#include "Audio/SoundManager.h"
#include "Audio/WaveDecoder.h"
#include "Fp/FwMem.h"
#include "Fs/AsyncStreamer.h"
#include "Fs/Streamer.h"
#include "Os/Thread.h"

// Exercises the audio classes on data built in memory. Helpers write MP3 frames and WAVE files
// into vectors, a MemoryStreamer reads them, an AsyncStreamer carries out the posted requests, and
// the decoders pull their input through it. A decoder needs SetIOBuffers, SetStreamer and
// Initialise in that order, then turns of AddStreamData and Decode, which Drain repeats until the
// end is reported. The ring buffer, the MP3 helpers and the sound banks are called directly.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;  // the engine's heap, for the test program

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since the streamers' threads and Thread::Delay
    // are used throughout.
    static void SetUpTestSuite() { ASSERT_TRUE(Thread::InitialiseEnvironment()); }
};

// Returns the status and leaves the request's value in result. In these tests 1 means completed,
// and 2 means that nothing was posted or that a seek failed.
int Wait(AsyncStreamer& streamer, int& result) {
    return streamer.WaitForAsyncResult(&result, 100);
}

// MPEG 1 Layer III, 128 kbit/s, 44,100 Hz, stereo: 417 bytes, 418 padded.
constexpr unsigned char kFrameHeader[4] = {0xFF, 0xFB, 0x90, 0x00};

// Each frame is the four header bytes and 413 zero bytes. 144 x 128000 / 44100 is 417.96, cut to
// 417, so the headers lie at exact multiples of 417.
std::vector<char> Mp3Frames(int frames) {
    std::vector<char> bytes;
    for (int i = 0; i < frames; ++i) {
        size_t at = bytes.size();
        bytes.resize(at + 417, 0);
        std::memcpy(&bytes[at], kFrameHeader, 4);
    }
    return bytes;
}

// Low byte first, whatever the host's byte order: 44100 is 0xAC44 and is stored as 44 AC 00 00.
// The vector must already reach at + 4 bytes.
void PutLe32(std::vector<char>& b, size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}
void PutLe16(std::vector<char>& b, size_t at, unsigned v) {
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}

// Builds a 44-byte header and then the data, as 16-bit stereo PCM. The header test overwrites
// single fields at these same offsets, so the layout and that test must change together.
std::vector<char> WaveFile(unsigned rate, unsigned dataBytes) {
    std::vector<char> b(44 + dataBytes);
    std::memcpy(&b[0], "RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 4,096 data bytes give 44 + 4096 - 8 =
    // 4132.
    PutLe32(b, 4, unsigned(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    PutLe32(b, 16, 16);
    PutLe16(b, 20, 1);
    PutLe16(b, 22, 2);
    PutLe32(b, 24, rate);
    // One sample for both channels takes 2 x 2 = 4 bytes, so the byte rate is four times the
    // sampling rate and the block size below is 4.
    PutLe32(b, 28, rate * 4);
    PutLe16(b, 32, 4);
    PutLe16(b, 34, 16);
    std::memcpy(&b[36], "data", 4);
    PutLe32(b, 40, dataBytes);
    // 7 is odd, so the pattern passes through all 256 byte values before it repeats.
    for (unsigned i = 0; i < dataBytes; ++i) b[44 + i] = char(i * 7);
    return b;
}

TEST_F(AudioTest, StreamerPostsAndPolls) {
    std::vector<char> data(10000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i);
    MemoryStreamer memory;
    memory.Open(data.data(), unsigned(data.size()));
    AsyncStreamer streamer(&memory, false);
    // No request gives -5, so the 0 checked below must have been written by the poll.
    int result = -5;
    EXPECT_EQ(streamer.PollForAsyncResult(&result), 2);
    EXPECT_EQ(result, 0);

    std::vector<char> buffer(4096);
    ASSERT_TRUE(streamer.RequestAsyncRead(buffer.data(), 4096));
    EXPECT_EQ(Wait(streamer, result), 1);
    EXPECT_EQ(result, 4096);
    EXPECT_EQ(std::memcmp(buffer.data(), data.data(), 4096), 0);
    // Wait has already collected the 4096, so a second poll still reports success but with a value
    // of 0.
    EXPECT_EQ(streamer.PollForAsyncResult(&result), 1);
    EXPECT_EQ(result, 0);

    // A seek replaced before the thread ran leaves only the read.
    ASSERT_TRUE(streamer.RequestAsyncSeek(9000, IStreamer::kSeekBegin));
    // Posted without waiting for the seek, so both orders are allowed. If the seek was replaced,
    // the read goes on from 4096 and gets 4096 bytes; if it ran first, only 1,000 bytes remain
    // after 9000.
    ASSERT_TRUE(streamer.RequestAsyncRead(buffer.data(), 4096));
    EXPECT_EQ(Wait(streamer, result), 1);
    EXPECT_TRUE(result == 4096 || result == 1000) << result;

    // Posting succeeds even for a place outside the 10,000 bytes; the failure shows only in the
    // status.
    ASSERT_TRUE(streamer.RequestAsyncSeek(20000, IStreamer::kSeekBegin));
    EXPECT_EQ(Wait(streamer, result), 2);
    // 9999 is the last byte, so the read of 10 that follows gets 1.
    ASSERT_TRUE(streamer.RequestAsyncSeek(9999, IStreamer::kSeekBegin));
    EXPECT_EQ(Wait(streamer, result), 1);
    ASSERT_TRUE(streamer.RequestAsyncRead(buffer.data(), 10));
    EXPECT_EQ(Wait(streamer, result), 1);
    EXPECT_EQ(result, 1);
    // Reading at the end is not a failure: the status is 1 and the byte count is 0.
    ASSERT_TRUE(streamer.RequestAsyncRead(buffer.data(), 10));
    EXPECT_EQ(Wait(streamer, result), 1);
    EXPECT_EQ(result, 0);  // the end of the data

    // Closing with a read posted lets the read finish first.
    ASSERT_TRUE(streamer.RequestAsyncSeek(0, IStreamer::kSeekBegin));
    streamer.Close();
    EXPECT_FALSE(memory.IsOpen());
}

// Without a stream thread each post is done when it returns, and polls as the thread's do.
TEST_F(AudioTest, StreamerOnThePostersThreadFinishesEachPostAtOnce) {
    std::vector<char> data(100);
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i);
    MemoryStreamer memory;
    memory.Open(data.data(), unsigned(data.size()));
    AsyncStreamer streamer(&memory, AsyncStreamer::OnPostersThread{});
    int result = -5;
    EXPECT_EQ(streamer.PollForAsyncResult(&result), 2);
    ASSERT_TRUE(streamer.RequestAsyncSeek(90, IStreamer::kSeekBegin));
    // A plain poll is enough here, with no wait, because the post itself did the work. The value
    // of a seek is the new position.
    EXPECT_EQ(streamer.PollForAsyncResult(&result), 1);
    EXPECT_EQ(result, 90);
    char buffer[20] = {};
    ASSERT_TRUE(streamer.RequestAsyncRead(buffer, 20));
    EXPECT_EQ(streamer.PollForAsyncResult(&result), 1);
    EXPECT_EQ(result, 10);  // the rest of the data
    EXPECT_EQ(buffer[0], char(90));
    // The post is still accepted when its work fails, so a caller has to poll to learn of it.
    ASSERT_TRUE(streamer.RequestAsyncSeek(200, IStreamer::kSeekBegin));
    EXPECT_EQ(streamer.PollForAsyncResult(&result), 2);  // outside the data
    streamer.Close();
    EXPECT_FALSE(memory.IsOpen());
}

TEST_F(AudioTest, StreamerOpensThroughItsThreadAndRefusesLongPaths) {
    FsStreamer file;
    AsyncStreamer streamer(&file, false);
    int result = -1;
    ASSERT_TRUE(streamer.RequestAsyncOpen(0, "no/such/file.mp3", 1));
    EXPECT_EQ(Wait(streamer, result), 1);
    EXPECT_EQ(result, 0);  // a failed open completes with 0
    // 1,023 characters is the longest path taken; one more is refused at the post.
    EXPECT_FALSE(streamer.RequestAsyncOpen(0, std::string(1024, 'a').c_str(), 1));
    EXPECT_TRUE(streamer.RequestAsyncOpen(0, std::string(1023, 'a').c_str(), 1));
    EXPECT_EQ(Wait(streamer, result), 1);

    // With true as the second argument, the open and the read are both refused and the status
    // stays 2.
    AsyncStreamer wrapper(&file, true);
    EXPECT_FALSE(wrapper.RequestAsyncOpen(0, "x.mp3", 1));
    EXPECT_FALSE(wrapper.RequestAsyncRead(&result, 4));
    EXPECT_EQ(wrapper.PollForAsyncResult(&result), 2);
}

TEST_F(AudioTest, RingBufferWrapsCompactsAndResets) {
    unsigned char store[100];
    RingBuffer<unsigned char> ring;
    ring.Set(store, 100);
    unsigned char in[100], out[100];
    for (int i = 0; i < 100; ++i) in[i] = (unsigned char)i;
    // The count is cut to the free space, which also keeps the copy inside the 100 bytes of the
    // source.
    EXPECT_EQ(ring.Put(in, 120), 100u);  // more than free
    EXPECT_EQ(ring.Drop(90), 90u);
    EXPECT_EQ(ring.Put(in, 20), 20u);  // 30 bytes from offset 90
    // 30 bytes are held, but only 10 lie in one piece before the end of the store. Get returns a
    // direct pointer, so it gives null for a span that wraps.
    EXPECT_EQ(ring.Get(20), nullptr);
    EXPECT_NE(ring.Get(10), nullptr);
    // Consume copies across the wrap: ten bytes of 90 to 99 from the old data, then 0 to 9 from
    // the new.
    EXPECT_EQ(ring.Consume(out, 20), 20u);
    EXPECT_EQ(out[0], 90);
    EXPECT_EQ(out[10], 0);
    EXPECT_EQ(ring.GetCount(), 10u);
    ring.Consume(out, 10);
    EXPECT_EQ(ring.GetReadOffset(), 0u);  // reset when empty

    RingBuffer<unsigned char> compact;
    compact.Set(store, 100);
    // In compact mode the held bytes move to the front when new ones would not fit behind them.
    // After the drop, 10 bytes lie at offset 70 with 20 free behind; 50 more arrive, and all 60
    // can then be had in one piece.
    compact.SetCompact(true);
    compact.Put(in, 80);
    compact.Drop(70);
    compact.Put(in, 50);
    EXPECT_EQ(compact.GetReadOffset(), 0u);
    ASSERT_NE(compact.Get(60), nullptr);
    EXPECT_EQ(compact.Get(60)[0], 70);
    EXPECT_EQ(compact.Get(60)[10], 0);
}

// Checks which four-byte headers are accepted and the frame length in bytes. MPEG 1 Layer III uses
// 144 x B / R, so 320 kbit/s at 48 kHz gives 144 x 320000 / 48000 = 960; MPEG 2 halves the factor,
// and 72 x 80000 / 22050 is cut to 261.
TEST_F(AudioTest, Mp3HeadersAndFrameLengths) {
    struct Row {
        unsigned char bytes[4];
        bool valid;
        unsigned length;
    } rows[] = {
        {{0xFF, 0xFB, 0x90, 0x00}, true, 417},  // MPEG 1 L3 128 kbit/s 44.1 kHz
        {{0xFF, 0xFB, 0x92, 0x00}, true, 418},  // padded
        {{0xFF, 0xFB, 0xE4, 0xC0}, true, 960},  // 320 kbit/s mono at 48 kHz
        {{0xFF, 0xF3, 0x90, 0x00}, true, 261},  // MPEG 2 L3 80 kbit/s 22.05 kHz: 72 x B / R
        {{0xFF, 0xFB, 0x00, 0x00}, false, 0},   // free format
        {{0xFF, 0xFB, 0xF0, 0x00}, false, 0},   // bit-rate index 15
        {{0xFF, 0xFB, 0x9C, 0x00}, false, 0},   // sampling index 3
        {{0xFF, 0xEB, 0x90, 0x00}, false, 0},   // version 1
        {{0xFF, 0xF9, 0x90, 0x00}, false, 0},   // layer 0
        {{0xFF, 0xFB, 0x90, 0x10}, false, 0},   // mode extension outside joint stereo
        {{0xFF, 0xFB, 0x90, 0x50}, true, 417},  // joint stereo with mode extension
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << int(row.bytes[1]) << " " << int(row.bytes[2])
                                        << " " << int(row.bytes[3]));
        Mp3Header header(row.bytes);
        EXPECT_EQ(header.IsValid(), row.valid);
        // The length is asked for only when the header is valid, as the rates behind it have no
        // meaning otherwise.
        if (row.valid) {
            EXPECT_EQ(header.ComputeFrameLength(), row.length);
        }
    }
    // The argument is the raw version field of the header, where 0 stands for 2.5 and 1 is
    // reserved.
    EXPECT_STREQ(Mp3::GetMp3MpegVersion(0), "2.5");
    EXPECT_STREQ(Mp3::GetMp3MpegVersion(1), "???");
}

// A sync pattern can turn up by chance in other data, so a header counts only when another one
// follows a frame length later. The result is an offset into the data, or -1.
TEST_F(AudioTest, FrameSearchSkipsGarbageAndFalseSyncs) {
    std::vector<char> frames = Mp3Frames(3);
    struct Row {
        std::vector<unsigned char> prefix;
        int expected;  // offset of the first frame, -1 when none
    } rows[] = {
        {{}, 0},
        {{1, 2, 3}, 3},
        {{0xFF, 0xFB, 0x90}, 3},  // a false sync with no frame one length later
        {{0xFF}, 1},              // a frame behind a byte of 0xFF
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix.size());
        std::vector<unsigned char> data(row.prefix);
        data.insert(data.end(), frames.begin(), frames.end());
        EXPECT_EQ(Mp3::FindMp3Header(data.data(), unsigned(data.size())), row.expected);
    }
    // The sync byte is the last of the data, so a whole header cannot follow and the search must
    // not read past the end.
    unsigned char lone[] = {1, 2, 0xFF};
    EXPECT_EQ(Mp3::FindMp3Header(lone, 3), -1);
    // One frame alone has no second header to confirm it.
    std::vector<char> one = Mp3Frames(1);
    // The confirming header would begin at offset 417, which is where the data ends.
    EXPECT_EQ(Mp3::FindMp3Header(reinterpret_cast<unsigned char*>(one.data()), 417), -1);
    // A false MPEG 1 sync whose frame length lands on an MPEG 2 header (frames of another
    // stream) confirms nothing.
    std::vector<unsigned char> mixed(417 + 261 + 4, 0);
    // Headers stand at 0 (MPEG 1), 417 and 678 (both MPEG 2), and the four spare bytes leave room
    // for the whole last header.
    std::memcpy(mixed.data(), kFrameHeader, 4);
    const unsigned char mpeg2[4] = {0xFF, 0xF3, 0x90, 0x00};
    std::memcpy(&mixed[417], mpeg2, 4);
    std::memcpy(&mixed[417 + 261], mpeg2, 4);
    // The headers at 417 and 678 confirm each other, yet this search does not take them;
    // FindFirstFrame below does.
    EXPECT_EQ(Mp3::FindMp3Header(mixed.data(), unsigned(mixed.size())), -1);
    // The stream's own first frame is the first header of any version confirmed by the next.
    EXPECT_EQ(Mp3::FindFirstFrame(mixed.data(), unsigned(mixed.size())), 417);
}

TEST_F(AudioTest, Mp3TagsTimesAndSeeking) {
    std::vector<char> file(1034, 0);
    // The tag's size holds seven bits in each byte, so 00 00 08 00 is 8 x 128 = 1024. With the
    // 10-byte tag header, the audio starts at 1034. The length is passed as 10 because the literal
    // contains zero bytes.
    std::memcpy(file.data(), "ID3\x04\x00\x00\x00\x00\x08\x00", 10);
    std::vector<char> frames = Mp3Frames(20);
    file.insert(file.end(), frames.begin(), frames.end());
    MemoryStreamer memory;
    memory.Open(file.data(), unsigned(file.size()));
    EXPECT_EQ(Mp3::GetMp3DataStart(&memory), 1034);
    EXPECT_EQ(Mp3::GetMp3DataEnd(&memory), int(file.size()));
    // The tag goes on a copy, as growing file itself could move the bytes whose address memory was
    // given.
    std::vector<char> tagged(file);
    tagged.resize(tagged.size() + 128, 0);
    std::memcpy(&tagged[file.size()], "TAG", 3);
    MemoryStreamer withTag;
    withTag.Open(tagged.data(), unsigned(tagged.size()));
    EXPECT_EQ(Mp3::GetMp3DataEnd(&withTag), int(file.size()));

    // At a constant rate the time comes from the size: 1,000,000 x 8 / 128,000 = 62.5 seconds.
    EXPECT_FLOAT_EQ(Mp3::ComputeTrackTime(0, 1000000, false, 0, 44100, 128), 62.5f);
    // With a variable rate it comes from the frame count: 1000 x 1152 / 44100 = 26.12 seconds.
    EXPECT_NEAR(Mp3::ComputeTrackTime(0, 0, true, 1000, 44100, 0), 26.12f, 0.01f);

    int end = int(file.size());
    EXPECT_EQ(Mp3::SeekToPosition(&memory, 1034, end, 0.0f), 1034);
    // A fraction of 1 gives the start of the data, not its end.
    EXPECT_EQ(Mp3::SeekToPosition(&memory, 1034, end, 1.0f), 1034);
    int middle = Mp3::SeekToPosition(&memory, 1034, end, 0.5f);
    // The place found must be a frame boundary at or after the middle. Here the 20 frames take
    // 8,340 bytes and half of that is 4,170, or ten frames.
    EXPECT_EQ((middle - 1034) % 417, 0);
    EXPECT_GE(middle, 1034 + (end - 1034) / 2);
}

// Each row spoils one field of an otherwise valid file, and Initialise must refuse it. The last
// member tells whether the field is four bytes wide or two.
TEST_F(AudioTest, WaveHeaderFieldsAreChecked) {
    struct Row {
        const char* name;
        size_t at;
        unsigned value;
        bool word;
    } rows[] = {
        {"riff size", 4, 1, true},  {"fmt size", 16, 18, true}, {"format", 20, 3, false},
        {"channels", 22, 1, false}, {"rate", 24, 44000, true},  {"byte rate", 28, 1, true},
        {"block", 32, 2, false},    {"bits", 34, 8, false},     {"data size", 40, 4, true},
    };
    std::vector<unsigned char> in(0x30000), out(2048);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<char> file = WaveFile(44100, 4096);
        if (row.word)
            PutLe32(file, row.at, row.value);
        else
            PutLe16(file, row.at, row.value);
        MemoryStreamer memory;
        memory.Open(file.data(), unsigned(file.size()));
        AsyncStreamer streamer(&memory, false);
        WaveDecoder decoder;
        ASSERT_TRUE(decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 2048));
        decoder.SetStreamer(&streamer);
        EXPECT_FALSE(decoder.Initialise());
    }
    // These nine sampling rates are accepted; the 44000 in the rows above is not one of them.
    for (unsigned rate : {8000u, 11025u, 12000u, 16000u, 22050u, 24000u, 32000u, 44100u, 48000u}) {
        SCOPED_TRACE(rate);
        std::vector<char> file = WaveFile(rate, 4096);
        MemoryStreamer memory;
        memory.Open(file.data(), unsigned(file.size()));
        AsyncStreamer streamer(&memory, false);
        WaveDecoder decoder;
        ASSERT_TRUE(decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 2048));
        // Buffers can be set only once; the second call is refused and the decoder still
        // initialises with the first.
        EXPECT_FALSE(decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 2048));
        decoder.SetStreamer(&streamer);
        EXPECT_TRUE(decoder.Initialise());
        EXPECT_EQ(decoder.GetSamplingRate(), rate);
    }
}

// Runs a decoder to its end, collecting PCM.
std::vector<char> Drain(AudioDecoder& decoder, int* restarts) {
    std::vector<char> pcm;
    // The limit on turns makes a decoder that never finishes fail the test instead of hanging it.
    for (int turn = 0; turn < 100000; ++turn) {
        if (!decoder.AddStreamData()) break;
        short* samples = nullptr;
        bool finished = false;
        int bytes = decoder.Decode(samples, finished);
        if (finished) break;
        if (bytes > 0) {
            // The samples are copied out before the next turn, because Decode hands back a pointer
            // and not a buffer of the caller's.
            pcm.insert(pcm.end(), reinterpret_cast<char*>(samples),
                       reinterpret_cast<char*>(samples) + bytes);
            // UpdateElapsedTime stands first in the condition so that it runs for each decoded
            // block, even when the caller passes no counter. It returns true when a repeat has
            // begun.
            if (decoder.UpdateElapsedTime() && restarts) ++*restarts;
        } else {
            // No bytes and no end means that the input has not arrived yet, so the stream thread
            // gets time to deliver it.
            Thread::Delay(200);
        }
    }
    return pcm;
}

// A WAVE decoder over a 44,100 Hz file in memory, fed through its own stream thread.
struct WaveInMemory {
    explicit WaveInMemory(unsigned dataBytes) : file(WaveFile(44100, dataBytes)) {
        memory.Open(file.data(), unsigned(file.size()));
        // The buffers are declared after the decoder but exist by now, since all members are built
        // before this body runs. The outcome is kept for the test to assert on, as a constructor
        // cannot use a fatal assertion.
        buffered = decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 2048);
        decoder.SetStreamer(&streamer);
    }
    std::vector<char> file;
    MemoryStreamer memory;
    // Declared after memory, so it is built later and destroyed earlier than the streamer it reads
    // from.
    AsyncStreamer streamer{&memory, false};
    WaveDecoder decoder;
    std::vector<unsigned char> in = std::vector<unsigned char>(0x30000);
    std::vector<unsigned char> out = std::vector<unsigned char>(2048);
    bool buffered = false;
};

TEST_F(AudioTest, WaveDecoderPlaysRepeatsAndSeeks) {
    WaveInMemory track(200000);
    ASSERT_TRUE(track.buffered);
    const std::vector<char>& file = track.file;
    WaveDecoder& decoder = track.decoder;
    ASSERT_TRUE(decoder.Initialise());
    EXPECT_FLOAT_EQ(decoder.GetTotalTrackTimeInSecs(), 1.0f);  // 50,000 samples: 1 s, truncated
    // The counter holds the extra plays, so 2 gives three copies of the data and two restarts.
    decoder.SetRepeatCounter(2);
    int restarts = 0;
    std::vector<char> pcm = Drain(decoder, &restarts);
    std::vector<char> data(file.begin() + 44, file.end());
    ASSERT_EQ(pcm.size(), data.size() * 3);
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_TRUE(std::equal(data.begin(), data.end(), pcm.begin() + copy * data.size())) << copy;
    EXPECT_EQ(restarts, 2);

    // A move in the middle plays from there, without the old place's bytes.
    ASSERT_TRUE(decoder.Initialise());
    decoder.SetRepeatCounter(0);
    // Twenty turns of at most one 1,024-byte block each stay far short of the middle, so the move
    // below really jumps ahead while old input is still buffered.
    for (int i = 0; i < 20; ++i) {
        short* samples;
        bool finished;
        decoder.AddStreamData();
        decoder.Decode(samples, finished);
        Thread::Delay(200);
    }
    // Half of 200,000 data bytes is 100,000, counted from the end of the 44-byte header.
    ASSERT_TRUE(decoder.SetPlayPosition(0.5f));
    std::vector<char> rest = Drain(decoder, nullptr);
    std::vector<char> half(file.begin() + 44 + 100000, file.end());
    EXPECT_EQ(rest, half);
}

// Calls AddStreamData until `done` holds, as the player's turns would with nothing decoded.
bool FeedUntil(AudioDecoder& decoder, const std::function<bool()>& done) {
    // The condition is tested before each turn, so nothing is fed once it holds. The limit on
    // turns bounds the wait.
    for (int turn = 0; turn < 20000 && !done(); ++turn) {
        if (!decoder.AddStreamData()) return false;
        Thread::Delay(200);
    }
    // Asked again here, so running out of turns returns false unless the last turn met the
    // condition.
    return done();
}

// A track the header read holds whole: its end is read while its first frames play.
TEST_F(AudioTest, WaveDecoderReadsAShortTrackAheadOfPlaying) {
    // Ten blocks of 1,024 bytes, small enough for the header read to bring in the whole track.
    WaveInMemory track(10 * 1024);
    ASSERT_TRUE(track.buffered);
    const std::vector<char> data(track.file.begin() + 44, track.file.end());
    WaveDecoder& decoder = track.decoder;
    short* samples = nullptr;
    bool finished = false;

    // The restart is reported even when the read met the end after a single frame was played.
    ASSERT_TRUE(decoder.Initialise());
    decoder.SetRepeatCounter(1);
    // No AddStreamData is needed before this first block, because Initialise has already read the
    // data along with the header.
    ASSERT_EQ(decoder.Decode(samples, finished), 1024);
    EXPECT_FALSE(decoder.UpdateElapsedTime());
    // The counter drops when the reader goes back to the start, which happens well before the
    // listener reaches the second play.
    ASSERT_TRUE(FeedUntil(decoder, [&] { return decoder.GetRepeatCounter() == 0; }));
    ASSERT_EQ(decoder.Decode(samples, finished), 1024);
    // The block just decoded still belongs to the first play, but the restart is reported here,
    // and only once: Drain counts none below.
    EXPECT_TRUE(decoder.UpdateElapsedTime());
    int restarts = 0;
    // Two plays of 10,240 bytes less the two blocks already taken leave 18,432.
    EXPECT_EQ(Drain(decoder, &restarts).size(), 2 * data.size() - 2 * 1024);
    EXPECT_EQ(restarts, 0);

    // A move once the end was read plays on from the new place, not the end of the track.
    struct Row {
        const char* name;
        float to;
    } rows[] = {{"back to the start", 0.0f}, {"to the middle", 0.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(decoder.Initialise());
        decoder.SetRepeatCounter(0);
        ASSERT_EQ(decoder.Decode(samples, finished), 1024);
        // IsLooping turns false once the end has been read with no repeats left. The move has to
        // come after that point to test leaving the finished state.
        ASSERT_TRUE(FeedUntil(decoder, [&] { return !decoder.IsLooping(); }));
        ASSERT_TRUE(decoder.SetPlayPosition(row.to));
        const std::vector<char> heard = Drain(decoder, nullptr);
        // The middle is 0.5 x 10,240 = 5,120 bytes into the data.
        const std::vector<char> from(data.begin() + size_t(row.to * float(data.size())),
                                     data.end());
        EXPECT_EQ(heard.size(), from.size());
        EXPECT_TRUE(heard == from);
    }
}

TEST_F(AudioTest, Mp3DecoderDecodesFramesAndFinishes) {
    KivAudiodecInitParam param = {8, 1};
    // The codec library must be open before the decoder is set up, and it is closed only after the
    // inner scope has destroyed the decoder.
    ASSERT_EQ(kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &param), 0);
    std::vector<char> file = Mp3Frames(30);
    MemoryStreamer memory;
    memory.Open(file.data(), unsigned(file.size()));
    AsyncStreamer streamer(&memory, false);
    {
        Mp3Decoder decoder;
        // The output buffer holds two decoded frames of 4,608 bytes.
        std::vector<unsigned char> in(0x28000), out(9216);
        ASSERT_TRUE(decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 9216));
        decoder.SetStreamer(&streamer);
        ASSERT_TRUE(decoder.Initialise());
        EXPECT_EQ(decoder.GetSamplingRate(), 44100u);
        EXPECT_EQ(decoder.GetOutputSamplePerAudioFrame(), 1152u);
        decoder.SetRepeatCounter(0);
        std::vector<char> pcm = Drain(decoder, nullptr);
        // A frame decodes to 1152 samples x 2 channels x 2 bytes = 4608 bytes, and none of the 30
        // frames may be lost at either end.
        EXPECT_EQ(pcm.size(), 30u * 4608u);
        decoder.Terminate();
    }
    kivAudiodecTermLibrary(KIV_AUDIODEC_TYPE_MP3);
}

TEST_F(AudioTest, BanksAreSafeAndNeverPlay) {
    // The engine's memory has to be up before the manager and the bank are made.
    FwMem::Initialise(nullptr, true);
    SoundManager manager;
    Bank* bank = new Bank;
    EXPECT_EQ(bank->PlaySound("Popup"), 0);
    EXPECT_EQ(bank->PlaySound("no such sound"), 0);
    bank->StopSound(3);
    EXPECT_FALSE(bank->IsReady());
    // No load was requested for this bank, so the test reports the completion itself, by key,
    // before it waits.
    SoundManager::LoadedCallBack(bank->GetLoadKey());
    bank->WaitForLoad();
    EXPECT_FALSE(bank->IsReady());
    // The key is read while the bank still exists, for use after the delete.
    unsigned key = bank->GetLoadKey();
    delete bank;
    SoundManager::LoadedCallBack(key);  // a completion for a deleted bank finds nothing
    manager.SetMasterVolume(0.7f);
    // Setting a volume has no effect here: it still reads as 0.
    EXPECT_EQ(manager.GetMasterVolume(), 0.0f);
    FwMem::Shutdown();
}

}  // namespace
