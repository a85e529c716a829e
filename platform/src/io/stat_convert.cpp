#include "io/stat_convert.h"

#include <cstring>

#include "rtc/calendar.h"

namespace kivhost::io {
namespace {

KivDateTime ToDateTime(const timespec& ts) {
    int64_t micros = int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    return rtc::DateTimeOf(rtc::TickFromPosixMicros(micros));
}

}  // namespace

void ToIoStat(const struct stat& host, KivIoStat* out) {
    std::memset(out, 0, sizeof(*out));
    uint16_t mode = 0;
    if (S_ISDIR(host.st_mode))
        mode = KIV_S_IFDIR;
    else if (S_ISREG(host.st_mode))
        mode = KIV_S_IFREG;
    else if (S_ISLNK(host.st_mode))
        mode = KIV_S_IFLNK;
    if (host.st_mode & S_IRUSR) mode |= KIV_S_IRUSR;
    if (host.st_mode & S_IWUSR) mode |= KIV_S_IWUSR;
    if (host.st_mode & S_IXUSR) mode |= KIV_S_IXUSR;
    out->st_mode = mode;
    out->st_size = host.st_size;
    out->st_create_time = ToDateTime(host.st_ctim);
    out->st_access_time = ToDateTime(host.st_atim);
    out->st_modify_time = ToDateTime(host.st_mtim);
}

timespec ToTimespec(const KivDateTime& time) {
    int64_t micros = rtc::PosixMicrosFromTick(rtc::TickOf(time));
    int64_t seconds = micros / 1000000;
    int64_t rest = micros % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    return timespec{time_t(seconds), long(rest) * 1000};
}

}  // namespace kivhost::io
