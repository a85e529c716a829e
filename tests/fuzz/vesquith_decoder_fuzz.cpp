// Fuzz target of the music player's decoders: any bytes as a track, through the MP3 decoder's
// frame loop (the platform's frame decoder behind it) or the WAVE decoder, fed by the same
// posts and polls the player makes, with a repeat and a seek. Every call must return, and PCM
// handed out must lie in the decoder's output halves.
#include <kiv/audiodec.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Audio/Mp3Decoder.h"
#include "Audio/WaveDecoder.h"
#include "Fs/AsyncStreamer.h"
#include "Fs/Streamer.h"
#include "Os/Thread.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x1000000;

namespace {

// The player's turns: feed, decode, until the end or a bounded number of turns.
void Play(StreamedAudioDecoder& decoder, const std::vector<unsigned char>& out, int turns) {
    const unsigned char* first = out.data();
    const unsigned char* last = out.data() + out.size();
    for (int turn = 0; turn < turns; ++turn) {
        if (!decoder.AddStreamData()) return;
        short* pcm = nullptr;
        bool finished = false;
        const int bytes = decoder.Decode(pcm, finished);
        if (bytes > 0) {
            const auto* at = reinterpret_cast<const unsigned char*>(pcm);
            if (at < first || at + bytes > last) __builtin_trap();
        }
        decoder.UpdateElapsedTime();
        decoder.GetPlayPosition();
        if (finished || bytes < 0) return;
    }
}

void Run(StreamedAudioDecoder& decoder, AsyncStreamer& streamer, unsigned controls) {
    std::vector<unsigned char> in(decoder.GetMinimumInputBufferSize());
    std::vector<unsigned char> out(decoder.GetMinimumOutputBufferSize());
    if (!decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), unsigned(out.size())))
        __builtin_trap();
    decoder.SetStreamer(&streamer);
    if (decoder.Initialise()) {
        decoder.SetRepeatCounter(controls & 1);
        decoder.GetTotalTrackTimeInSecs();
        Play(decoder, out, 64);
        decoder.SetPlayPosition(float((controls >> 1) & 15) / 16.0f);
        Play(decoder, out, 64);
    }
    decoder.Terminate();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!Thread::InitialiseEnvironment()) __builtin_trap();
    KivAudiodecInitParam param = {sizeof(KivAudiodecInitParam), 1};
    if (kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &param) != 0) __builtin_trap();
    return 0;
}

// A track that starts as a RIFF file goes to the WAVE decoder, any other to the MP3 decoder; the
// size picks the repeats and where to seek, so that the build's sounds are seeds as they are.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const unsigned controls = unsigned(size);
    std::vector<char> track(data, data + size);
    MemoryStreamer memory;
    memory.Open(track.data(), unsigned(track.size()));
    AsyncStreamer streamer(&memory, AsyncStreamer::OnPostersThread{});
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
        WaveDecoder decoder;
        Run(decoder, streamer, controls);
    } else {
        Mp3Decoder decoder;
        Run(decoder, streamer, controls);
    }
    return 0;
}
