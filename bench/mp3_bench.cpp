// MP3 decoding: a 60 s stereo 128 kbit/s tone through the reader's MP3 decoder (ring buffer,
// stream thread, host frame decoder) into memory, against libmpg123 decoding the same bytes;
// the mpg123 command decoding the track file to standard output is timed beside.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <kiv/audiodec.h>
#include <mpg123.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Audio/Mp3Decoder.h"
#include "Fs/AsyncStreamer.h"
#include "Fs/Streamer.h"
#include "Os/Thread.h"
#include "ratio_reporter.h"
#include "sound_writer.h"

// Times decoding one generated 60 second MP3 track in three ways: through Mp3Decoder fed by an
// AsyncStreamer, through libmpg123 in this process, and by running the mpg123 command. The first
// two gather 16-bit samples in a vector and report how many they got, so equal work can be
// checked. The third reads the track from a temporary file and throws its output away.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

const std::string& Track() {
    // Encoded once on first use, outside the timed loops, and shared by the three benchmarks.
    static const std::string track = [] {
        kivsound::ToneSpec tone;
        tone.seconds = 60.0;
        return kivsound::Mp3File(tone, {128, false});
    }();
    return track;
}

void BM_Mp3Decode_ours(benchmark::State& state) {
    // The libraries are started once per process; a failure is remembered too, so later calls skip
    // at once.
    static bool started = [] {
        KivAudiodecInitParam param = {8, 1};
        return Thread::InitialiseEnvironment() &&
               kivAudiodecInitLibrary(KIV_AUDIODEC_TYPE_MP3, &param) == 0;
    }();
    if (!started) {
        state.SkipWithError("the decoder library did not start");
        return;
    }
    // A copy of its own gives Open a writable buffer that outlives the streamers reading it.
    std::string track = Track();
    std::vector<unsigned char> in(0x28000), out(9216);
    std::vector<short> pcm;
    // Room for 60 s of stereo at 44,100 Hz, 5,292,000 samples, plus 8,192 spare, so growing the
    // vector does not disturb the timing.
    pcm.reserve(60 * 44100 * 2 + 8192);
    for (auto _ : state) {
        MemoryStreamer memory;
        memory.Open(track.data(), unsigned(track.size()));
        // Holds a pointer to memory, and the decoder one to the streamer; the order of declaration
        // destroys the users first.
        AsyncStreamer streamer(&memory, false);
        Mp3Decoder decoder;
        decoder.SetIOBuffers(in.data(), unsigned(in.size()), out.data(), 9216);
        decoder.SetStreamer(&streamer);
        if (!decoder.Initialise()) {
            state.SkipWithError("the track did not parse");
            return;
        }
        decoder.SetRepeatCounter(0);
        pcm.clear();
        for (;;) {
            // Each round first tops up the decoder's input, then asks for output; false ends the
            // track.
            if (!decoder.AddStreamData()) break;
            short* samples = nullptr;
            bool finished = false;
            // The result counts bytes: 4,608 means 2,304 samples to append. Zero means nothing is
            // ready yet, so the loop waits briefly and tries again, while a negative value ends
            // it.
            int bytes = decoder.Decode(samples, finished);
            if (finished || bytes < 0) break;
            if (bytes > 0)
                pcm.insert(pcm.end(), samples, samples + bytes / 2);
            else
                Thread::Delay(100);
        }
        decoder.Terminate();
        benchmark::DoNotOptimize(pcm.data());
    }
    // The vector is cleared in each iteration, so this is the count of the last decode, not a sum.
    state.counters["samples"] = double(pcm.size());
}

void BM_Mp3Decode_reference(benchmark::State& state) {
    const std::string& track = Track();
    mpg123_init();
    std::vector<short> pcm;
    pcm.reserve(60 * 44100 * 2 + 8192);
    for (auto _ : state) {
        mpg123_handle* mh = mpg123_new(nullptr, nullptr);
        mpg123_param(mh, MPG123_ADD_FLAGS,
                     MPG123_NO_READAHEAD | MPG123_IGNORE_INFOFRAME | MPG123_QUIET, 0);
        // With gapless trimming off, the encoder's delay and padding stay in the output, as does
        // whatever the ignored info frame would have cut.
        mpg123_param(mh, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        mpg123_open_feed(mh);
        // The whole track is fed at once, so a later request for more data means the end and
        // leaves the loop below.
        mpg123_feed(mh, reinterpret_cast<const unsigned char*>(track.data()), track.size());
        pcm.clear();
        for (;;) {
            off_t frame;
            unsigned char* audio;
            size_t size;
            int rc = mpg123_decode_frame(mh, &frame, &audio, &size);
            // Announces the output format and carries no audio, so decoding simply goes on.
            if (rc == MPG123_NEW_FORMAT) continue;
            if (rc != MPG123_OK) break;
            const short* s = reinterpret_cast<const short*>(audio);
            // The audio buffer belongs to the handle and is reused by the next decode call, so the
            // samples are copied now; size is in bytes.
            pcm.insert(pcm.end(), s, s + size / 2);
        }
        mpg123_delete(mh);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.counters["samples"] = double(pcm.size());
}

// Runs `mpg123 -q -s FILE` with its PCM to /dev/null; false when it could not run or failed.
bool RunCommand(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied in the child, so this process's own standard output, where results are printed, is
    // untouched.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The argument array needs writable char pointers, so the words live in strings that last
    // through the spawn.
    std::string program = "mpg123", quiet = "-q", to_stdout = "-s", file = path;
    char* argv[] = {program.data(), quiet.data(), to_stdout.data(), file.data(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "mpg123", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: after a failed spawn pid is still 0, and waitpid would then wait for any
    // child of the process group. Death by a signal counts as failure too.
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void BM_Mp3Decode_command(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("kiv_mp3_bench_" + std::to_string(getpid()) + ".mp3"))
                           .string();
    {
        // The inner block closes the stream, so the file is fully written before the command opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out << Track();
    }
    for (auto _ : state) {
        if (!RunCommand(path)) {
            state.SkipWithError("mpg123 -q -s did not run (is the mpg123 package installed?)");
            // Leaves the loop rather than the function, so the temporary file is still removed.
            break;
        }
    }
    std::filesystem::remove(path);
}

}  // namespace

// Wall time, since decoding also involves a stream thread that the main thread's CPU time would
// miss.
BENCHMARK(BM_Mp3Decode_ours)->Name("Mp3Decode/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mp3Decode_reference)
    ->Name("Mp3Decode/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Includes process start and file reading in each iteration, so it is not a pure decoding time.
// Wall time is needed because the work happens in a child process.
BENCHMARK(BM_Mp3Decode_command)
    ->Name("Mp3Decode/mpg123_command")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

KIV_BENCH_MAIN_WITH_RATIOS()
