// Host file status to the file layer's status record, and back for the fields that
// kivIoChstat changes.
#pragma once

#include <kiv/io.h>
#include <sys/stat.h>

namespace kivhost::io {

void ToIoStat(const struct stat& host, KivIoStat* out);

// Host time of a date-time record (UTC).
timespec ToTimespec(const KivDateTime& time);

}  // namespace kivhost::io
