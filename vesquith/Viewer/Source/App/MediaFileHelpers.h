// MediaFileHelpers: which files of the comics folder are media at all, and the timer that
// reports how long a media item's loads take.
#pragma once

#include <cstdint>

namespace MediaFileHelpers {

// A packed archive (".lodex") or a book container (".mnb", ".mp4") on the current file server.
bool IsSupportedMediaFile(const char* path);

}  // namespace MediaFileHelpers

// Takes the system time when made; Report prints the label and the seconds since then on the
// framework base's formatted output (the debug output).
class RealProfilerTimer {
public:
    RealProfilerTimer();
    void Report(const char* label) const;
    // "%s%.3f sec.\n" of the label and the elapsed microseconds.
    static int Format(char* out, unsigned size, const char* label, uint64_t elapsedMicros);

private:
    uint64_t m_start;
};
