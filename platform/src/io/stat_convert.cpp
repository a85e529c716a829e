#include "io/stat_convert.h"

#include <cstring>

#include "rtc/calendar.h"

namespace kivhost::io {
namespace {

KivDateTime ToDateTime(const statx_timestamp& ts) {
    int64_t micros = int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
    return rtc::DateTimeOf(rtc::TickFromPosixMicros(micros));
}

}  // namespace

bool ReadIoStat(int dirfd, const char* path, int flags, KivIoStat* out) {
    struct statx host;
    if (::statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &host) != 0) return false;
    std::memset(out, 0, sizeof(*out));
    uint16_t mode = 0;
    if (S_ISDIR(host.stx_mode))
        mode = KIV_S_IFDIR;
    else if (S_ISREG(host.stx_mode))
        mode = KIV_S_IFREG;
    else if (S_ISLNK(host.stx_mode))
        mode = KIV_S_IFLNK;
    if (host.stx_mode & S_IRUSR) mode |= KIV_S_IRUSR;
    if (host.stx_mode & S_IWUSR) mode |= KIV_S_IWUSR;
    if (host.stx_mode & S_IXUSR) mode |= KIV_S_IXUSR;
    out->st_mode = mode;
    out->st_size = host.stx_size;
    // The creation time is the file's birth, which rewriting its contents leaves alone (the
    // host's change time moves with every write). A file system that keeps no birth time gives
    // the modification time instead.
    out->st_create_time =
        ToDateTime((host.stx_mask & STATX_BTIME) ? host.stx_btime : host.stx_mtime);
    out->st_access_time = ToDateTime(host.stx_atime);
    out->st_modify_time = ToDateTime(host.stx_mtime);
    return true;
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
