// SHA-1 of a 1 MiB message: ours against OpenSSL's.
#include <openssl/sha.h>

#include <vector>

#include "misc/hash/sha1.h"
#include "ratio_reporter.h"

namespace {

const std::vector<uint8_t>& Message() {
    static const std::vector<uint8_t> message = [] {
        std::vector<uint8_t> bytes(1 << 20);
        // Linear congruential steps in wrapping 32-bit arithmetic give the same bytes on every
        // run. The top byte is taken because the low bits of such a generator repeat quickly: seed
        // 1 becomes 1015568748, whose top byte is 60.
        uint32_t seed = 1;
        for (auto& b : bytes)
            b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        return bytes;
    }();
    return message;
}

void Sha1_ours(benchmark::State& state) {
    const auto& message = Message();
    uint8_t digest[SHA1HashSize];
    for (auto _ : state) {
        // The context carries state from SHA1Input to SHA1Result, so each pass makes its own and
        // resets it before feeding the message.
        SHA1Context context;
        SHA1Reset(&context);
        SHA1Input(&context, message.data(), static_cast<unsigned>(message.size()));
        SHA1Result(&context, digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

void Sha1_reference(benchmark::State& state) {
    const auto& message = Message();
    unsigned char digest[SHA_DIGEST_LENGTH];
    for (auto _ : state) {
        SHA1(message.data(), message.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    // Both factors are widened to 64 bits before the product.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}

}  // namespace

BENCHMARK(Sha1_ours)->Name("Sha1_1MiB/ours");
BENCHMARK(Sha1_reference)->Name("Sha1_1MiB/reference");

KIV_BENCH_MAIN_WITH_RATIOS()
