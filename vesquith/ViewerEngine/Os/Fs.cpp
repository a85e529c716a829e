// Fs: one platform call per step, failures reported only as results.
#include "Os/Fs.h"

#include <kiv/io.h>
#include <kiv/rtc.h>

#include <cstring>

namespace {

// Turns the engine's file requests into platform calls and the platform's results into the
// engine's own values. Open flags, seek origins and status records are translated on the way;
// negative handles become -1, and other failures become false without the platform's error code.
// No state is kept between calls, so the caller owns each handle and must close it with the call
// that matches how it was opened.
int64_t PosixSeconds(const KivDateTime& time) {
    KivInt64 seconds = 0;
    kivRtcGetPosixTime(&time, &seconds);
    return seconds;
}

void ConvertStat(const KivIoStat& from, Fs::FileStat& to) {
    // Exactly one type is chosen; the owner's permission bits are then added to it.
    uint32_t mode = KIV_S_ISDIR(from.st_mode)                    ? Fs::kModeDirectory
                    : KIV_S_ISREG(from.st_mode)                  ? Fs::kModeFile
                    : (from.st_mode & KIV_S_IFMT) == KIV_S_IFLNK ? Fs::kModeLink
                                                                 : Fs::kModeOther;
    if (from.st_mode & KIV_S_IRUSR) mode |= Fs::kModeRead;
    if (from.st_mode & KIV_S_IWUSR) mode |= Fs::kModeWrite;
    if (from.st_mode & KIV_S_IXUSR) mode |= Fs::kModeExecute;
    to.mode = mode;
    to.size = uint32_t(from.st_size);
    to.accessTime = PosixSeconds(from.st_access_time);
    to.creationTime = PosixSeconds(from.st_create_time);
    to.modificationTime = PosixSeconds(from.st_modify_time);
}

}  // namespace

// Each flag is translated on its own, so they combine: 50 is kWrite, kCreate and kTruncate
// together.
int Fs::PlatformOpenFlags(unsigned flags) {
    int platform = 0;
    if (flags & kRead) platform |= KIV_O_RDONLY;
    if (flags & kWrite) platform |= KIV_O_WRONLY;
    if (flags & kReadWrite) platform |= KIV_O_RDWR;
    if (flags & kAppend) platform |= KIV_O_APPEND;
    if (flags & kCreate) platform |= KIV_O_CREAT;
    if (flags & kTruncate) platform |= KIV_O_TRUNC;
    if (flags & kExclusive) platform |= KIV_O_EXCL;
    return platform;
}

int Fs::Open(const char* path, unsigned flags) {
    // The mode is 0x1C0, octal 700, when kCreate is set: read, write and execute for the owner
    // alone.
    const int handle = kivIoOpen(path, PlatformOpenFlags(flags), PlatformOpenMode(flags));
    return handle >= 0 ? handle : -1;
}

bool Fs::Close(int& handle) {
    const bool closed = kivIoClose(handle) == 0;
    // Cleared even when the close failed, so the caller's variable cannot be used for a second
    // close.
    handle = -1;
    return closed;
}

bool Fs::Read(int handle, void* buffer, unsigned size, unsigned& bytesRead) {
    if (!IsValidHandle(handle) || !buffer) return false;
    // Succeeds without touching bytesRead, so a caller that may ask for 0 bytes sets the count
    // beforehand.
    if (size == 0) return true;
    bytesRead = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (bytesRead < size) {
        const int n = kivIoRead(handle, out + bytesRead, size - bytesRead);
        if (n < 0) {
            bytesRead = 0;
            return false;
        }
        // The end of the file is a success: 100 bytes asked with 60 left gives true and a count of
        // 60. Callers that need all of them must compare the count.
        if (n == 0) break;
        bytesRead += unsigned(n);
    }
    return true;
}

bool Fs::Write(int handle, const void* buffer, unsigned size, unsigned& bytesWritten) {
    if (!IsValidHandle(handle) || !buffer) return false;
    if (size == 0) return true;
    bytesWritten = 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    while (bytesWritten < size) {
        const int n = kivIoWrite(handle, in + bytesWritten, size - bytesWritten);
        if (n <= 0) {  // accepting nothing would repeat for ever
            // Bytes accepted by earlier rounds are not taken back, so a count of 0 does not mean
            // that the file is unchanged.
            bytesWritten = 0;
            return false;
        }
        bytesWritten += unsigned(n);
    }
    return true;
}

bool Fs::Seek(int handle, int offset, unsigned origin, unsigned& newPosition) {
    if (!IsValidHandle(handle)) return false;
    // The origin is tested bit by bit and kFromCurrent wins: 6 seeks from the current position,
    // and a value with neither bit from the start.
    const int whence = origin & kFromCurrent ? KIV_SEEK_CUR
                       : origin & kFromEnd   ? KIV_SEEK_END
                                             : KIV_SEEK_SET;
    const KivOff position = kivIoLseek(handle, KivOff(offset), whence);
    if (position < 0) {
        newPosition = 0;
        return false;
    }
    newPosition = uint32_t(position);
    return true;
}

bool Fs::GetFileStat(const char* path, FileStat& stat) {
    KivIoStat platform;
    if (kivIoGetstat(path, &platform) != 0) return false;
    ConvertStat(platform, stat);
    return true;
}

bool Fs::Remove(const char* path) {
    return kivIoRemove(path) == 0;
}

bool Fs::Rename(const char* oldPath, const char* newPath) {
    return kivIoRename(oldPath, newPath) == 0;
}

bool Fs::MakeDir(const char* path, unsigned) {
    const int result = kivIoMkdir(path, 0);
    // An existing name counts as success, so true does not tell whether this call created the
    // directory. The mode argument is ignored.
    return result == 0 || result == KIV_IO_ERROR_EXISTS;
}

int Fs::OpenDir(const char* path) {
    const int handle = kivIoDopen(path);
    return handle >= 0 ? handle : -1;
}

bool Fs::CloseDir(int& handle) {
    const bool closed = kivIoDclose(handle) == 0;
    handle = -1;
    return closed;
}

bool Fs::ReadDir(int handle, DirEntry& entry) {
    KivIoDirent platform;
    // Whatever the platform call leaves unset then reads as zero.
    std::memset(&platform, 0, sizeof platform);
    // The end of the directory and an error both give false, and entry is left untouched.
    if (kivIoDread(handle, &platform) <= 0) return false;
    ConvertStat(platform.d_stat, entry.stat);
    // Copies a fixed 255 bytes and then sets the last one, so the name is terminated at any
    // length.
    std::memcpy(entry.name, platform.d_name, sizeof entry.name - 1);
    entry.name[sizeof entry.name - 1] = '\0';
    return true;
}
