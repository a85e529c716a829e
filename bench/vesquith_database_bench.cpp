// Sorting the media database: DatabaseRegistry::Sort of 1000 records into catalogue order
// against std::sort of the same records with the same comparison. Each run starts from the
// same shuffled block (the copy is part of both sides).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "App/DatabaseRegistry.h"
#include "ratio_reporter.h"

// Builds one unsorted database image through the registry, then restores it before every sort on
// both sides. SortOurs sorts inside a store the registry is attached to, while SortReference
// treats the same bytes as a header followed by an array of entries.
extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

constexpr unsigned kRecords = 1000;

class BenchStore : public DatabaseStore {
public:
    // The base class fields point into m_block, which has room for the header and exactly kRecords
    // entries.
    BenchStore() : m_block(sizeof(DatabaseHeader) + kRecords * sizeof(DatabaseEntry)) {
        m_buffer = m_block.data();
        m_bufferSize = unsigned(m_block.size());
        m_capacity = kRecords;
    }
    // m_block is destroyed before the base destructor runs, so the pointer is cleared here rather
    // than left dangling.
    ~BenchStore() override { m_buffer = nullptr; }

private:
    std::vector<char> m_block;
};

// A library of 60 series in two languages with shuffled issues.
const std::vector<char>& ShuffledImage() {
    static const std::vector<char> image = [] {
        BenchStore store;
        DatabaseRegistry registry;
        registry.Initialise(&store);
        // The fixed seed and the order of the draws (series, language, issue) decide the data;
        // reordering them changes what is sorted.
        std::mt19937 random(56);
        for (unsigned i = 0; i < kRecords; ++i) {
            MetadataInfo metadata;
            std::snprintf(metadata.m_seriesName, sizeof metadata.m_seriesName,
                          "The Chronicles of Series %u", unsigned(random() % 60));
            std::snprintf(metadata.m_language, sizeof metadata.m_language, "%s",
                          random() % 2 ? "en" : "fr");
            metadata.m_seriesNumber = int(random() % 200);
            char name[80];
            std::snprintf(name, sizeof name, "comic_%04u.lodex", i);
            registry.Add(name, 1, 2, 3, ArchiveInfo(), metadata);
        }
        return std::vector<char>(store.GetBuffer(), store.GetBuffer() + store.GetBufferSize());
    }();
    return image;
}

void SortOurs(benchmark::State& state) {
    BenchStore store;
    DatabaseRegistry registry;
    registry.Initialise(&store);
    const std::vector<char>& image = ShuffledImage();
    for (auto _ : state) {
        // Sorting works in place, so without this copy later passes would start from sorted
        // records. The header is copied too, which fills a store that was empty when the registry
        // was attached.
        std::memcpy(store.GetBuffer(), image.data(), image.size());
        registry.Sort(false);
        benchmark::DoNotOptimize(store.GetBuffer()[12]);
    }
}

void SortReference(benchmark::State& state) {
    std::vector<char> block(ShuffledImage().size());
    auto* entries = reinterpret_cast<DatabaseEntry*>(block.data() + sizeof(DatabaseHeader));
    const std::vector<char>& image = ShuffledImage();
    for (auto _ : state) {
        std::memcpy(block.data(), image.data(), image.size());
        std::sort(entries, entries + kRecords, [](const DatabaseEntry& a, const DatabaseEntry& b) {
            // The comparison returns a signed result; testing for below zero makes equal records
            // compare false, as std::sort requires.
            return DatabaseRegistry::CompareByCatalogueName(a, b) < 0;
        });
        benchmark::DoNotOptimize(block[12]);
    }
}

BENCHMARK(SortOurs)->Name("database_sort_1000/ours");
BENCHMARK(SortReference)->Name("database_sort_1000/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
