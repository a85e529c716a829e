// Host file status to the file layer's status record, and back for the fields that
// kivIoChstat changes.
#pragma once

#include <kiv/io.h>
#include <sys/stat.h>

namespace kivhost::io {

// The status of `path` (relative to the folder `dirfd`; `flags` as statx's, e.g.
// AT_SYMLINK_NOFOLLOW) as the file layer reports it; false with errno set when there is none.
bool ReadIoStat(int dirfd, const char* path, int flags, KivIoStat* out);

// Host time of a date-time record (UTC).
timespec ToTimespec(const KivDateTime& time);

}  // namespace kivhost::io
