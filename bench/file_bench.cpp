// Files: a 64 MiB HTTP file from loopback nginx read through HttpFile in 1 MiB ranged reads,
// against curl's command-line client fetching the same file; and a local file read through
// LocalFile against plain read(2).
#include <fcntl.h>
#include <kiv/io.h>
#include <kiv/sysmodule.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/common/loopback_http.h"
#include "misc/file/http_file.h"
#include "misc/file/local_file.h"
#include "ratio_reporter.h"

extern char** environ;

namespace {

constexpr size_t kFileSize = 64u << 20;
constexpr size_t kPiece = 1u << 20;

// What the benchmarks share. The two local paths name the same file: ReadLocalFile goes through
// the host layer's device name, ReadPlain through the path on the host.
struct Fixture {
    loopback::Nginx nginx;
    std::string url;
    std::string local_host_path;
    std::string local_device_path = "host0:bench/big.bin";
};

// Points at a local of main, which sets it before the benchmarks run. They use it without a null
// check.
Fixture* fixture = nullptr;

// Reads the file to its end in 1 MiB pieces; the bytes read.
size_t ReadToEnd(quv::File* file, std::vector<char>& buf) {
    size_t total = 0;
    // A null file skips the loop and gives 0, so a failed open shows up in the callers as a wrong
    // size. Zero (the end) and negative results (errors) both stop the reading.
    while (file) {
        int32_t got = file->Read(buf.data(), buf.size());
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    return total;
}

void ReadHttpFile(benchmark::State& state) {
    if (!fixture->nginx.running()) {
        state.SkipWithError("nginx did not start");
        return;
    }
    std::vector<char> buf(kPiece);
    for (auto _ : state) {
        // The file is opened anew in each iteration, so the time covers opening as well as
        // reading. The same holds for the curl and local cases.
        int32_t result = 0;
        quv::FilePtr file =
            quv::HttpFile::Open(fixture->url.c_str(), &result, quv::HttpFile::ENABLE_RANGE_GET, 63);
        if (ReadToEnd(file.get(), buf) != kFileSize) state.SkipWithError("short HTTP read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void FetchWithCurl(benchmark::State& state) {
    if (!fixture->nginx.running()) {
        state.SkipWithError("nginx did not start");
        return;
    }
    std::string url = fixture->url;
    for (auto _ : state) {
        // posix_spawnp wants writable char pointers and a null at the end, hence the casts and the
        // local copy of the URL. The body goes to /dev/null, so no disk write is timed.
        char* argv[] = {const_cast<char*>("curl"),
                        const_cast<char*>("-s"),
                        const_cast<char*>("--http1.1"),
                        const_cast<char*>("-o"),
                        const_cast<char*>("/dev/null"),
                        url.data(),
                        nullptr};
        pid_t pid;
        // Starts as a failure, so a spawn that never happened is reported too. waitpid overwrites
        // it, and 0 then means that curl exited normally with code 0.
        int status = 1;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) == 0)
            waitpid(pid, &status, 0);
        if (status != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void ReadLocalFile(benchmark::State& state) {
    std::vector<char> buf(kPiece);
    for (auto _ : state) {
        quv::FilePtr file =
            quv::LocalFile::Open(fixture->local_device_path.c_str(), KIV_O_RDONLY, 0, nullptr);
        if (ReadToEnd(file.get(), buf) != kFileSize) state.SkipWithError("short local read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

void ReadPlain(benchmark::State& state) {
    std::vector<char> buf(kPiece);
    for (auto _ : state) {
        int fd = open(fixture->local_host_path.c_str(), O_RDONLY | O_CLOEXEC);
        size_t total = 0;
        // The descriptor is tested before read is called, so a failed open leaves the total at 0
        // and fails the size check below. A read error, -1, ends the loop just as the end of the
        // file does.
        for (ssize_t got; fd >= 0 && (got = read(fd, buf.data(), buf.size())) > 0;)
            total += static_cast<size_t>(got);
        if (fd >= 0) close(fd);
        if (total != kFileSize) state.SkipWithError("short read(2)");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

}  // namespace

// Wall-clock time is needed for the HTTP pair: curl runs in a process of its own, whose work would
// not appear in this process's CPU time.
BENCHMARK(ReadHttpFile)->Name("Http64MiB/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FetchWithCurl)->Name("Http64MiB/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadLocalFile)->Name("Local64MiB/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPlain)->Name("Local64MiB/reference")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The run root is a folder of the benchmark's own, set before the host layer reads it.
    loopback::TempFolder root;
    // The last argument, 1, replaces a KIV_ROOT that is already set, so the run does not write
    // into another root.
    setenv("KIV_ROOT", root.path().c_str(), 1);
    std::filesystem::create_directories(root.path() / "host0" / "bench");
    Fixture f;
    f.nginx.WritePattern("big.bin", kFileSize);
    f.url = "http://127.0.0.1:" + std::to_string(f.nginx.port()) + "/big.bin";
    f.local_host_path = (root.path() / "host0" / "bench" / "big.bin").string();
    // The copy must follow WritePattern, which makes the source. Both transports then deliver the
    // same 64 MiB, the size that each case checks for.
    std::filesystem::copy_file(f.nginx.www() / "big.bin", f.local_host_path);
    fixture = &f;
    kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP);
    int result = kiv_bench::RunWithRatios(argc, argv);
    // Unloaded only after the benchmarks have returned, while the server and the temporary folder
    // still exist; those go when main's locals are destroyed.
    kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP);
    return result;
}
