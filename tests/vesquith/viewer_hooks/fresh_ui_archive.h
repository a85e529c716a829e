// Runs of the program one after another in one test process: every start-up gives the UI
// archive it ran on to the heap and leaves the media manager to the process's end, so each run
// gets a copy of the archive as the process started with it and forgets the earlier run's
// media manager.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "App/MediaManager.h"

extern unsigned char* kUiLodex;
extern unsigned int kUiLodexSize;
// The leak checker, when the program is built with it.
extern "C" void __lsan_ignore_object(const void*) __attribute__((weak));

namespace viewer_runs {

inline const std::vector<uint8_t>& OriginalUiArchive() {
    static const std::vector<uint8_t> original(kUiLodex, kUiLodex + kUiLodexSize);
    return original;
}
// Taken before any run gives the archive away.
inline const bool kArchiveKept = !OriginalUiArchive().empty();

// The media manager a program leaves to its end is left behind by the run before (never
// destroyed, as at process end).
inline void ForgetEarlierRun() {
    if (__lsan_ignore_object && MediaManager::ms_pSingleton)
        __lsan_ignore_object(MediaManager::ms_pSingleton);
    MediaManager::ms_pSingleton = nullptr;
}

inline void GiveFreshUiArchive() {
    ForgetEarlierRun();
    const std::vector<uint8_t>& original = OriginalUiArchive();
    auto* copy = new unsigned char[original.size()];
    // The heap keeps it as an arena of its own for the rest of the process.
    if (__lsan_ignore_object) __lsan_ignore_object(copy);
    std::copy(original.begin(), original.end(), copy);
    kUiLodex = copy;
    kUiLodexSize = unsigned(original.size());
}

}  // namespace viewer_runs
