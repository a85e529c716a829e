// The reader engine's file streamer against POSIX read (64 MiB in 64 KiB pieces), and its
// thread sleep and wake-up against a std::condition_variable ping-pong.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Fs/Streamer.h"
#include "Os/Thread.h"
#include "ratio_reporter.h"

namespace {

// One file is 1024 pieces, so a full pass makes 1024 reads that return data and one more that
// returns nothing.
constexpr size_t kFileSize = 64u << 20, kPiece = 64u << 10;

// A run root of its own with one 64 MiB file under host0:.
const std::string& RunRoot() {
    // The lambda runs on the first call and later calls return the stored path, so the file is
    // written once per process. The process id in the name keeps two concurrent runs apart.
    static const std::string root = [] {
        std::string r = (std::filesystem::temp_directory_path() /
                         ("kiv_engine_bench_" + std::to_string(getpid())))
                            .string();
        std::filesystem::create_directories(r + "/host0");
        std::ofstream file(r + "/host0/big.bin", std::ios::binary);
        std::vector<char> piece(kPiece, 'x');
        for (size_t written = 0; written < kFileSize; written += kPiece)
            file.write(piece.data(), kPiece);
        setenv("KIV_ROOT", r.c_str(), 1);
        return r;
    }();
    return root;
}

struct RemoveRoot {
    ~RemoveRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(RunRoot(), ignored);
    }
} g_removeRoot;

void Read_ours(benchmark::State& state) {
    // Called for its side effects: big.bin has to exist and KIV_ROOT has to be set before the
    // streamer opens the file by its bare name.
    RunRoot();
    std::vector<char> buffer(kPiece);
    for (auto _ : state) {
        FsStreamer streamer;
        if (!streamer.Open(2, "big.bin", 1, nullptr)) state.SkipWithError("open");
        size_t total = 0;
        // A result of zero or less ends the pass, so end of file and a read error both stop the
        // loop.
        for (int n; (n = streamer.Read(buffer.data(), int(kPiece))) > 0;) total += size_t(n);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void Read_reference(benchmark::State& state) {
    const std::string path = RunRoot() + "/host0/big.bin";
    std::vector<char> buffer(kPiece);
    for (auto _ : state) {
        // Opened anew in each iteration, so the offset starts at 0 and the open is timed, as on
        // the streamer's side.
        const int fd = open(path.c_str(), O_RDONLY);
        size_t total = 0;
        for (ssize_t n; (n = read(fd, buffer.data(), kPiece)) > 0;) total += size_t(n);
        close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

// Ping-pong: the main thread wakes the partner and sleeps until the partner wakes it back.
std::atomic<bool> g_stop{false};
// Set before the partner is spawned, so the handle is in place before Partner can use it.
KivUID g_main = -1;
// Sleeps first, then answers each wake-up with one of its own. The stop flag is tested between the
// two, so the final wake-up ends the thread without waking the main thread again.
int Partner(void*) {
    while (Thread::Sleep() && !g_stop) Thread::WakeUp(g_main);
    return 0;
}

void PingPong_ours(benchmark::State& state) {
    Thread::InitialiseEnvironment();
    g_main = Thread::GetThreadHandle();
    // The library may call this function several times with growing iteration counts, and the
    // previous call left the flag true. Without the reset the new partner would quit at its first
    // wake-up and the main thread would sleep on.
    g_stop = false;
    KivUID partner = Thread::Spawn("PingPong", Partner, 96, 16384, nullptr, 0);
    for (auto _ : state) {
        Thread::WakeUp(partner);
        Thread::Sleep();
    }
    // The flag goes up before the last wake-up. In the other order the partner could still read
    // false, answer and go back to sleep, and WaitEnd would have no end to wait for.
    g_stop = true;
    Thread::WakeUp(partner);
    Thread::WaitEnd(partner, 0);
    Thread::Destroy(partner);
}

void PingPong_reference(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable changed;
    int turn = 0;  // 0 main, 1 partner, 2 stop
    std::thread partner([&] {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            // The wait releases the mutex, which is what lets the main thread take its turn. The
            // predicate covers a turn set before the wait began as well as spurious wake-ups.
            changed.wait(hold, [&] { return turn != 0; });
            if (turn == 2) return;
            turn = 0;
            changed.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> hold(lock);
        turn = 1;
        changed.notify_all();
        changed.wait(hold, [&] { return turn == 0; });
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        turn = 2;
    }
    changed.notify_all();
    partner.join();
}

BENCHMARK(Read_ours)->Name("FsStreamerRead_64MiB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_reference)->Name("FsStreamerRead_64MiB/reference")->Unit(benchmark::kMillisecond);
// Timed by the wall clock, because the main thread sleeps through the partner's half of the trip
// and its own CPU time would leave that out.
BENCHMARK(PingPong_ours)->Name("SleepWakeUpRoundTrip/ours")->UseRealTime();
BENCHMARK(PingPong_reference)->Name("SleepWakeUpRoundTrip/reference")->UseRealTime();

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
