// MediaFileHelpers and RealProfilerTimer.
#include "App/MediaFileHelpers.h"

#include <kiv/kernel.h>

#include <cstdio>

#include "Fp/FwBaseAssert.h"
#include "Fs/FileManager.h"

// Asks the file manager whether a path is media and why a folder could not be listed, and formats
// elapsed times for the debug output. Without a file manager, nothing is supported and every
// folder counts as missing.
bool MediaFileHelpers::IsSupportedMediaFile(const char* path) {
    FileManager* files = FileManager::ms_pSingleton;
    return files && path && (files->IsLodexFile(path) || files->IsMnbBookFile(path));
}

MediaFileHelpers::FolderFailure MediaFileHelpers::WhyFolderFailed(
    FileServerStack::FileServerType type, const char* folder) {
    FileManager* files = FileManager::ms_pSingleton;
    return files && folder && files->FileExistsFs(type, folder) ? kUnreadableFolder : kNoFolder;
}

RealProfilerTimer::RealProfilerTimer() : m_start(kivKernelGetSystemTimeWide()) {}

// 1500000 microseconds print as "1.500 sec." after the label; a null label prints as nothing. The
// return value is snprintf's, the length of the uncut text, so it can exceed the size.
int RealProfilerTimer::Format(char* out, unsigned size, const char* label, uint64_t elapsedMicros) {
    return std::snprintf(out, size, "%s%.3f sec.\n", label ? label : "",
                         float(elapsedMicros) / 1000000.0f);
}

void RealProfilerTimer::Report(const char* label) const {
    char line[256];
    Format(line, sizeof line, label, kivKernelGetSystemTimeWide() - m_start);
    FwBasePrintf("%s", line);
}
