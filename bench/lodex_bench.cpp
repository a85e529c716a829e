// Packed archives: Lodex::Load of a 32 MiB file in 64 KiB blocks, from memory and from host0,
// against a plain loop that reads and inflates the same blocks with zlib; the name digest
// against libcrypto's MD5.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "Archive/Lodex.h"
#include "Archive/MD5.h"
#include "Archive/SyncLodexLoader.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "lodex_writer.h"
#include "ratio_reporter.h"

// Measures unpacking one 32 MiB file from an archive and hashing with MD5, each beside a zlib or
// libcrypto counterpart. A shared Fixture builds the archive once, keeps it in memory and writes
// it to disk; Load goes through SyncLodexLoader while Loop walks the block table itself. The bool
// captured at registration picks the source, and both sides report the same byte count per
// iteration, so their throughputs compare directly.
extern "C" KivUInt32 kivLibcHeapSize;
// Defined outside the unnamed namespace to keep external linkage; the declaration above gives it C
// linkage.
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr size_t kFileSize = 32u << 20;

// One archive of one big file, in memory and on host0, with its block table for the loop.
struct Fixture {
    Fixture() {
        // The fixed seed gives the same bytes on each run, so timings stay comparable.
        std::mt19937 random(3);
        kivlodex::File file{"big.bin", kivlodex::Bytes(kFileSize)};
        // Eight equally likely letters carry 3 bits per byte, so the data compresses, but not to
        // almost nothing as a constant fill would.
        for (uint8_t& b : file.bytes) b = static_cast<uint8_t>("abcdefgh"[random() % 8]);
        std::string error;
        kivlodex::Write({file}, {}, &archive, &error);
        kivlodex::Build({file}, {}, &layout, &error);
        // The block data is the tail of the archive, so its start is the total size less the data
        // size. An archive of 1,000 bytes with 900 of data would start it at 100.
        dataStart = archive.size() - layout.data.size();
        path = std::string(KIV_BENCH_RUN_ROOT) + "/host0/lodex_bench.lodex";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), archive.size());
        // The last argument 0 leaves a KIV_ROOT already set in the environment as it is.
        setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
    }
    ~Fixture() { std::remove(path.c_str()); }
    kivlodex::Bytes archive;
    kivlodex::Layout layout;
    size_t dataStart = 0;
    std::string path;
};

Fixture& Data() {
    // Built on the first call and shared by Load and Loop; its destructor removes the file at
    // program exit.
    static Fixture fixture;
    return fixture;
}

MemManager& Manager() {
    static MemManager manager;
    return manager;
}

void Load(benchmark::State& state, bool fromFile) {
    Fixture& data = Data();
    // Called just to construct the static manager before the Allocator below is made.
    Manager();
    // Declared before the request, which keeps a pointer to it, so it is destroyed after the
    // request.
    FsStreamer file;
    LodexHandle handle;
    NUK::Lodex::Lodex::Request request("bench", nullptr, 0);
    if (fromFile) {
        int size = 0;
        file.Open(0, "lodex_bench.lodex", 1, &size);
        request.m_streamer = &file;
    } else {
        request.LoadFromMemory(reinterpret_cast<char*>(data.archive.data()), data.archive.size());
    }
    if (SyncLodexLoader::OpenArchive(request, handle) != SyncLodexLoader::kAllOk) {
        state.SkipWithError("the archive does not mount");
        return;
    }
    Allocator allocator("bench");
    for (auto _ : state) {
        unsigned size = 0;
        void* out = SyncLodexLoader::LoadHandle(handle, "big.bin", &size, &allocator);
        benchmark::DoNotOptimize(out);
        // Freed inside the timed loop, so each iteration starts with the 32 MiB returned; Loop
        // likewise counts its allocation and free.
        allocator.Free(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

// The same blocks read one by one and inflated raw with an 8 KiB window.
void Loop(benchmark::State& state, bool fromFile) {
    Fixture& data = Data();
    int fd = fromFile ? open(data.path.c_str(), O_RDONLY) : -1;
    // Holds one stored block: 64 KiB is 65,536 bytes, which leaves 4,464 to spare for a block that
    // grew when packed.
    std::vector<uint8_t> scratch(70000);
    for (auto _ : state) {
        uint8_t* out = static_cast<uint8_t*>(std::aligned_alloc(64, kFileSize));
        size_t at = data.dataStart, produced = 0;
        // Each table entry is a block's stored length. Blocks lie back to back, so adding the
        // lengths to at finds the next one: lengths 500 and 300 put the third block 800 bytes
        // after dataStart.
        for (uint64_t stored : data.layout.table) {
            const uint8_t* block = data.archive.data() + at;
            if (fromFile) {
                lseek(fd, off_t(at), SEEK_SET);
                if (read(fd, scratch.data(), stored) != ssize_t(stored)) break;
                block = scratch.data();
            } else {
                // Copied although it could be inflated in place, so the memory case also pays for
                // moving the stored bytes.
                std::memcpy(scratch.data(), block, stored);
                block = scratch.data();
            }
            z_stream stream = {};
            // A negative window size selects raw deflate with no zlib header or checksum, and 13
            // bits give 8,192 bytes.
            inflateInit2(&stream, -13);
            // Inflating starts after the block's first two bytes, which are not part of the raw
            // stream; avail_in is shortened to match.
            stream.next_in = const_cast<uint8_t*>(block) + 2;
            stream.avail_in = unsigned(stored - 2);
            stream.next_out = out + produced;
            // Offers the whole rest of the output, so Z_FINISH can complete the block in one call;
            // total_out then tells how far to advance.
            stream.avail_out = unsigned(kFileSize - produced);
            inflate(&stream, Z_FINISH);
            produced += stream.total_out;
            inflateEnd(&stream);
            at += stored;
        }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    if (fd >= 0) close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSize);
}

void Md5Ours(benchmark::State& state) {
    std::vector<unsigned char> bytes(size_t(state.range(0)), 'x');
    for (auto _ : state) {
        // Made anew in each iteration, since a finalized digest cannot take in another message.
        NUK::Lodex::MD5 md5;
        md5.update(bytes.data(), unsigned(bytes.size()));
        md5.finalize();
        benchmark::DoNotOptimize(md5.digest()[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void Md5Reference(benchmark::State& state) {
    std::vector<unsigned char> bytes(size_t(state.range(0)), 'x');
    unsigned char digest[16];
    for (auto _ : state) {
        unsigned int length = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest[0]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void NameOurs(benchmark::State& state) {
    for (auto _ : state) {
        // This constructor hashes the whole string, so the digest is read without update or
        // finalize.
        NUK::Lodex::MD5 md5("S1M2X3Y4.sdx1", false);
        benchmark::DoNotOptimize(md5.digest()[0]);
    }
}

void NameReference(benchmark::State& state) {
    unsigned char digest[16];
    for (auto _ : state) {
        unsigned int length = 0;
        // The length 13 leaves out the terminating zero. With MD5's padding the name fits one
        // 64-byte block, so this mostly times the fixed cost per call.
        EVP_Digest("S1M2X3Y4.sdx1", 13, digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest[0]);
    }
}

BENCHMARK_CAPTURE(Load, memory, false)
    ->Name("Load32MiB_memory/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Loop, memory, false)
    ->Name("Load32MiB_memory/reference")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, host0, true)->Name("Load32MiB_host0/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Loop, host0, true)
    ->Name("Load32MiB_host0/reference")
    ->Unit(benchmark::kMillisecond);
// The argument is the buffer size, 1,048,576 bytes, which the functions read through
// state.range(0).
BENCHMARK(Md5Ours)->Name("Md5_1MiB/ours")->Arg(1 << 20);
BENCHMARK(Md5Reference)->Name("Md5_1MiB/reference")->Arg(1 << 20);
BENCHMARK(NameOurs)->Name("Md5_13ByteName/ours");
BENCHMARK(NameReference)->Name("Md5_13ByteName/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
