// The locale manager's key lookup over the reader's own "locale_main.xml" against a hash map
// of the same keys and texts: every key of the file looked up in turn, text copied out.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/LocaleManager.h"
#include "Fp/FwMem.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;

namespace {

// keys[i] and values[i] belong to the same entry, in file order.
struct Table {
    std::string text;
    std::vector<std::string> keys;
    std::vector<std::string> values;  // after token replacement, as the locale stores them
};

// Parsed once, on the first call, and shared read-only by both benchmarks, so they look up the
// same keys in the same order.
const Table& MainTexts() {
    static const Table table = [] {
        Table t;
        std::ifstream in(KIV_LOCALE_MAIN, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        t.text = bytes.str();
        // The first table's entries: key="..." value="..." pairs up to its end.
        const size_t end = t.text.find("</table>");
        for (size_t at = t.text.find("<entry key=\""); at < end;
             at = t.text.find("<entry key=\"", at)) {
            // Steps over the 12 characters of the search string to the first character of the key;
            // the 7 added below does the same for value=".
            at += 12;
            const size_t keyEnd = t.text.find('"', at);
            const size_t value = t.text.find("value=\"", keyEnd) + 7;
            const size_t valueEnd = t.text.find('"', value);
            t.keys.push_back(t.text.substr(at, keyEnd - at));
            std::string stored = t.text.substr(value, valueEnd - value);
            Locale::ReplaceTokens(stored.data());
            // Going through c_str() keeps the text up to its first null, so bytes left over behind
            // a text that the in-place replacement shortened are dropped.
            t.values.push_back(stored.c_str());
            // Resumes behind the value, so its contents are not searched for entries.
            at = valueEnd;
        }
        return t;
    }();
    return table;
}

void Ours(benchmark::State& state) {
    // The comma expression runs the initialisation and yields true. Being static, it runs once
    // even when the library calls this function repeatedly, and it comes before the manager is
    // built.
    static const bool memory = (FwMem::Initialise(nullptr, false), true);
    (void)memory;
    const Table& table = MainTexts();
    LocaleManager manager;
    // A private copy, because Add takes a writable pointer and the shared table must stay as it
    // was read.
    std::string text = table.text;
    Locale* locale = manager.Add(LocaleManager::kStatic, text.data(), int(text.size()), nullptr);
    if (!locale) {
        state.SkipWithError("locale_main.xml did not load");
        return;
    }
    // Hashed before the timed loop, so hashing is not part of the lookup time; the reference does
    // likewise.
    std::vector<FwHashedString> keys;
    for (const std::string& key : table.keys) keys.emplace_back(key.c_str());
    char buffer[512];
    String out(buffer, sizeof buffer);
    size_t found = 0;
    for (auto _ : state) {
        for (const FwHashedString& key : keys)
            found += manager.Lookup(key, out, nullptr, kLanguageEnglish);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * keys.size()));
    if (found != state.iterations() * keys.size()) state.SkipWithError("a key was not found");
    // text is declared after manager and so is destroyed first. Removing the locale here takes it
    // out while its text still exists.
    manager.Remove(locale);
}

void Reference(benchmark::State& state) {
    const Table& table = MainTexts();
    // Keyed by the same hash the locale manager's keys carry. On an equal hash emplace keeps the
    // first text.
    std::unordered_map<uint32_t, std::string> map;
    for (size_t i = 0; i < table.keys.size(); ++i)
        map.emplace(FwHashedString(table.keys[i].c_str()).GetHash(), table.values[i]);
    std::vector<uint32_t> keys;
    for (const std::string& key : table.keys) keys.push_back(FwHashedString(key.c_str()).GetHash());
    char buffer[512];
    size_t found = 0;
    for (auto _ : state) {
        for (uint32_t key : keys) {
            auto it = map.find(key);
            if (it == map.end()) continue;
            // The extra byte copies the terminating null, so a text may be at most 511 characters
            // long for this buffer.
            std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
            ++found;
        }
        benchmark::DoNotOptimize(buffer);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * keys.size()));
    if (found != state.iterations() * keys.size()) state.SkipWithError("a key was not found");
}

BENCHMARK(Ours)->Name("locale_lookup/ours");
BENCHMARK(Reference)->Name("locale_lookup/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
