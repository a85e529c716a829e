// MediaFileHelpers: which files of the comics folder are media at all, and the timer that
// reports how long a media item's loads take.
#pragma once

#include <cstdint>

#include "Fs/FileServerStack.h"

namespace MediaFileHelpers {

// A packed archive (".lodex") or a book container (".mnb", ".mp4") on the current file server.
bool IsSupportedMediaFile(const char* path);

// Why a folder's listing could not be opened: there is no such folder (a card without comics
// yet), or it is there and cannot be read (not allowed, or a file in its place).
enum FolderFailure : int { kNoFolder = -2, kUnreadableFolder = -3 };
FolderFailure WhyFolderFailed(FileServerStack::FileServerType type, const char* folder);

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
