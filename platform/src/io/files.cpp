// Synchronous file calls on POSIX files through the device map.
#include <fcntl.h>
#include <kiv/io.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/descriptors.h"
#include "io/device_map.h"
#include "io/file_keeper.h"
#include "io/stat_convert.h"
#include "io/stored_file.h"
#include "io/tty.h"
#include "io/write_budget.h"
#include "rtc/calendar.h"

using namespace kivhost::io;

namespace {

// Call this straight after the failing host call, before anything else can overwrite errno.
int ErrnoCode() {
    return KIV_IO_ERRNO(errno);
}

// Runs a host call that returns -1 with errno, retrying when a signal cut it short.
template <typename Call>
auto Retry(Call call) {
    decltype(call()) rc;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc;
}

// KIV_O_RDWR doubles as the mask for the access mode. When the masked value matches no case the
// call fails and *out stays unset, so callers check the result first. Flags not named here are
// dropped.
int HostFlags(int flags, int* out) {
    int host;
    switch (flags & KIV_O_RDWR) {
        case KIV_O_RDONLY:
            host = O_RDONLY;
            break;
        case KIV_O_WRONLY:
            host = O_WRONLY;
            break;
        case KIV_O_RDWR:
            host = O_RDWR;
            break;
        default:
            return KIV_IO_ERROR_INVALID;
    }
    if (flags & KIV_O_APPEND) host |= O_APPEND;
    if (flags & KIV_O_CREAT) host |= O_CREAT;
    if (flags & KIV_O_TRUNC) host |= O_TRUNC;
    if (flags & KIV_O_EXCL) host |= O_EXCL;
    *out = host | O_CLOEXEC;
    return 0;
}

// Created files are readable by all and writable by the owner only; the owner's execute
// bit is kept. No caller's mode makes a file world-writable.
mode_t HostCreateMode(KivIoMode mode) {
    return (mode & KIV_S_IXUSR) ? 0755 : 0644;
}

// Flushes the folder entry of a renamed file, so that the new name survives a crash.
void SyncFolderOf(const std::string& host_path) {
    // For "/a/b/c.bin" this is "/a/b". Failures below are not reported, because the rename itself
    // has already taken effect.
    std::string folder = host_path.substr(0, host_path.find_last_of('/'));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Directories are turned away here, so the read, write, sync and seek calls report them as bad
// descriptors. Consoles do pass, and with no host descriptor of their own (fd is -1) each caller
// must handle them before touching handle->fd.
std::shared_ptr<Handle> FileHandle(int fd) {
    auto handle = FindHandle(fd);
    return handle && handle->kind != Handle::Kind::kDirectory ? handle : nullptr;
}

}  // namespace

extern "C" {

// The keeper is told before the host open, since that open may already cut the file. From then on
// the Handle owns the descriptor, so every later return, including a full table in AddHandle,
// closes it through ~Handle. A null path is neither a console nor a device name and ends as a
// fault in ResolvePath.
int kivIoOpen(const char* path, int flags, KivIoMode mode) {
    int host_flags;
    int rc = HostFlags(flags, &host_flags);
    if (rc < 0) return rc;
    auto handle = std::make_shared<Handle>();
    if (IsConsole(path)) {
        handle->kind = Handle::Kind::kConsole;
        return AddHandle(handle);
    }
    handle->device = DeviceName(path);
    // A save's files came from wherever the person copied the save: a link there holds no
    // stored file, wherever it points.
    const Links links = IsDurableDevice(handle->device) ? Links::kNeverFollow : Links::kFollow;
    std::string host_path;
    rc = ResolvePath(path, &host_path, links);
    if (rc < 0) return rc;
    auto keeper = FileKeeperOf(handle->device);
    // O_TRUNC counts as writing even with read-only access, because it changes the stored
    // contents.
    bool writing = host_flags & (O_WRONLY | O_RDWR | O_TRUNC);
    if (keeper && writing) keeper->Unseal(host_path);
    // A FIFO, a socket, a device (or such a link) holds no stored file and is never opened, so
    // nothing waits on one: it opens for reading as a damaged file does (every read fails), and
    // is refused for writing.
    handle->fd = OpenRegularFile(host_path, host_flags, HostCreateMode(mode), links);
    if (handle->fd == -ENXIO) {
        if (writing) return KIV_IO_ERROR_INVALID;
        handle->fd = -1;
        handle->damaged = true;
        return AddHandle(handle);
    }
    // OpenRegularFile returns the error negated, so -ENOENT becomes the code for ENOENT. The
    // negative fd left in the handle is ignored by ~Handle.
    if (handle->fd < 0) return KIV_IO_ERRNO(-handle->fd);
    handle->durable = IsDurableDevice(handle->device);
    // Only writers carry the keeper, which makes ~Handle seal the file after its close. Readers
    // are checked once, here; a mismatch does not fail the open but makes each later read return
    // an I/O error.
    if (keeper && writing) {
        handle->keeper = keeper;
        handle->host_path = host_path;
    } else if (keeper) {
        handle->damaged = !keeper->Verify(host_path, handle->fd);
    }
    return AddHandle(handle);
}

int kivIoClose(int fd) {
    auto handle = FindHandle(fd);
    if (!handle || handle->kind == Handle::Kind::kDirectory) return KIV_IO_ERROR_BAD_FD;
    // This empties the slot only. The local `handle` still holds a reference, so the flush, close
    // and seal run when it goes at return, or later if another thread is still inside a call on
    // the same file.
    TakeHandle(fd);
    return 0;
}

int kivIoRead(int fd, void* buf, KivSize nbytes) {
    auto handle = FileHandle(fd);
    if (!handle) return KIV_IO_ERROR_BAD_FD;
    if (!buf && nbytes) return KIV_IO_ERROR_FAULT;
    // The byte count is returned as an int, so a larger request is shortened to the greatest int
    // instead of turning into a negative result.
    if (nbytes > 0x7FFFFFFF) nbytes = 0x7FFFFFFF;
    // Must come before the host read: a damaged handle may have no host descriptor at all.
    if (handle->damaged) return KIV_IO_ERROR_IO;
    int host_fd = handle->kind == Handle::Kind::kConsole ? STDIN_FILENO : handle->fd;
    ssize_t n = Retry([&] { return ::read(host_fd, buf, nbytes); });
    return n < 0 ? ErrnoCode() : int(n);
}

int kivIoWrite(int fd, const void* buf, KivSize nbytes) {
    auto handle = FileHandle(fd);
    if (!handle) return KIV_IO_ERROR_BAD_FD;
    if (!buf && nbytes) return KIV_IO_ERROR_FAULT;
    if (nbytes > 0x7FFFFFFF) nbytes = 0x7FFFFFFF;
    if (handle->kind == Handle::Kind::kConsole) {
        kivhost::tty::Write(static_cast<const char*>(buf), nbytes);
        return int(nbytes);
    }
    // The budget may grant less than was asked: with 100 bytes requested and 60 granted, at most
    // 60 are written and the caller sees the short count. Only a grant of 0 for a non-empty write
    // means no space; an empty write goes on to the host.
    size_t allowed = TakeWriteBudget(handle->device, nbytes);
    if (allowed == 0 && nbytes > 0) return KIV_IO_ERROR_NO_SPACE;
    ssize_t n = Retry([&] { return ::write(handle->fd, buf, allowed); });
    // Makes ~Handle flush the file at close when its device is durable; a handle that wrote
    // nothing skips that flush.
    if (n > 0) handle->written = true;
    return n < 0 ? ErrnoCode() : int(n);
}

int kivIoSync(int fd) {
    auto handle = FileHandle(fd);
    if (!handle) return KIV_IO_ERROR_BAD_FD;
    if (handle->kind == Handle::Kind::kConsole) return 0;
    return Retry([&] { return ::fsync(handle->fd); }) < 0 ? ErrnoCode() : 0;
}

KivOff kivIoLseek(int fd, KivOff offset, int whence) {
    auto handle = FileHandle(fd);
    if (!handle) return KIV_IO_ERROR_BAD_FD;
    if (handle->kind == Handle::Kind::kConsole) return KIV_IO_ERRNO(ESPIPE);
    int host_whence;
    switch (whence) {
        case KIV_SEEK_SET:
            host_whence = SEEK_SET;
            break;
        case KIV_SEEK_CUR:
            host_whence = SEEK_CUR;
            break;
        case KIV_SEEK_END:
            host_whence = SEEK_END;
            break;
        default:
            return KIV_IO_ERROR_INVALID;
    }
    off_t pos = ::lseek(handle->fd, off_t(offset), host_whence);
    // Positions and error codes share the return value, with errors negative.
    return pos < 0 ? KivOff(ErrnoCode()) : KivOff(pos);
}

int kivIoRemove(const char* path) {
    std::string host_path;
    // Removing a link takes the link away, never what it points to.
    int rc = ResolvePath(path, &host_path, Links::kNeverFollow);
    if (rc < 0) return rc;
    struct stat st;
    // lstat looks at the name itself, so a link to a folder can still be removed. The check
    // precedes Unseal so that a refused folder never reaches the keeper.
    if (lstat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return KIV_IO_ERROR_IS_DIR;
    if (auto keeper = FileKeeperOf(DeviceName(path))) keeper->Unseal(host_path);
    return ::unlink(host_path.c_str()) == 0 ? 0 : ErrnoCode();
}

int kivIoRename(const char* oldPath, const char* newPath) {
    std::string from, to;
    // A rename moves or replaces a link itself, never what it points to.
    int rc = ResolvePath(oldPath, &from, Links::kNeverFollow);
    if (rc < 0) return rc;
    rc = ResolvePath(newPath, &to, Links::kNeverFollow);
    if (rc < 0) return rc;
    // Captures the paths by reference, so it must run before this call returns. The keeper runs it
    // as the middle step of its own record change, and the folder is flushed only once the rename
    // has succeeded.
    auto move = [&] {
        if (::rename(from.c_str(), to.c_str()) != 0) return ErrnoCode();
        if (IsDurableDevice(DeviceName(newPath))) SyncFolderOf(to);
        return 0;
    };
    // The destination's keeper takes precedence; the source's is used only when the destination
    // device has none. One keeper therefore handles the whole move.
    auto keeper = FileKeeperOf(DeviceName(newPath));
    if (!keeper) keeper = FileKeeperOf(DeviceName(oldPath));
    return keeper ? keeper->Rename(from, to, move) : move();
}

int kivIoMkdir(const char* path, KivIoMode mode) {
    std::string host_path;
    int rc = ResolvePath(path, &host_path);
    if (rc < 0) return rc;
    // The caller's mode is not used: folders are created with 0755, less the process umask.
    return ::mkdir(host_path.c_str(), 0755) == 0 ? 0 : ErrnoCode();
}

int kivIoRmdir(const char* path) {
    std::string host_path;
    int rc = ResolvePath(path, &host_path);
    if (rc < 0) return rc;
    return ::rmdir(host_path.c_str()) == 0 ? 0 : ErrnoCode();
}

int kivIoGetstat(const char* path, KivIoStat* stat) {
    if (!stat) return KIV_IO_ERROR_FAULT;
    std::string host_path;
    int rc = ResolvePath(path, &host_path);
    if (rc < 0) return rc;
    // Flags of 0 follow a final link, matching ResolvePath's default, which has checked that the
    // target stays inside the device folder.
    if (!ReadIoStat(AT_FDCWD, host_path.c_str(), 0, stat)) return ErrnoCode();
    return 0;
}

// Applies mode, then size, then times, and stops at the first failure, leaving earlier changes in
// place. Times come last because cutting the file would move its modification time again.
int kivIoChstat(const char* path, const KivIoStat* stat, unsigned int cbit) {
    if (!stat) return KIV_IO_ERROR_FAULT;
    std::string host_path;
    int rc = ResolvePath(path, &host_path);
    if (rc < 0) return rc;
    const char* p = host_path.c_str();
    if (cbit & KIV_CST_MODE) {
        struct stat st;
        if (::stat(p, &st) != 0) return ErrnoCode();
        mode_t owner = ((stat->st_mode & KIV_S_IRUSR) ? S_IRUSR : 0) |
                       ((stat->st_mode & KIV_S_IWUSR) ? S_IWUSR : 0) |
                       ((stat->st_mode & KIV_S_IXUSR) ? S_IXUSR : 0);
        // The caller sets only the owner bits; group and other bits stay as on the host, minus
        // world-write. For a host mode of 0666 and a request for owner read, 066 loses 002 and
        // gains 0400, giving 0464.
        if (::chmod(p, (st.st_mode & 077 & ~S_IWOTH) | owner) != 0) return ErrnoCode();
    }
    if (cbit & KIV_CST_SIZE) {
        auto keeper = FileKeeperOf(DeviceName(path));
        // The keeper's record is withdrawn before the contents change and made anew after the cut,
        // as no handle is there to seal it at close.
        if (keeper) keeper->Unseal(host_path);
        if (::truncate(p, off_t(stat->st_size)) != 0) return ErrnoCode();
        if (keeper) keeper->Seal(host_path);
    }
    if (cbit & (KIV_CST_AT | KIV_CST_MT)) {
        // Both entries start as "leave alone", so asking for KIV_CST_MT only keeps the access
        // time. An invalid date returns before utimensat, so neither time changes.
        timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
        const KivDateTime* given[2] = {&stat->st_access_time, &stat->st_modify_time};
        const unsigned bits[2] = {KIV_CST_AT, KIV_CST_MT};
        for (int i = 0; i < 2; ++i) {
            if (!(cbit & bits[i])) continue;
            if (!kivhost::rtc::IsValid(*given[i])) return KIV_IO_ERROR_INVALID;
            times[i] = ToTimespec(*given[i]);
        }
        if (::utimensat(AT_FDCWD, p, times, 0) != 0) return ErrnoCode();
    }
    return 0;
}

int kivIoDopen(const char* path) {
    std::string host_path;
    int rc = ResolvePath(path, &host_path);
    if (rc < 0) return rc;
    auto handle = std::make_shared<Handle>();
    handle->kind = Handle::Kind::kDirectory;
    // The handle owns the stream, so it is closed by ~Handle even when the table turns out to be
    // full.
    handle->dir = ::opendir(host_path.c_str());
    if (!handle->dir) return ErrnoCode();
    return AddHandle(handle);
}

int kivIoDread(int fd, KivIoDirent* entry) {
    if (!entry) return KIV_IO_ERROR_FAULT;
    auto handle = FindHandle(fd);
    if (!handle || handle->kind != Handle::Kind::kDirectory) return KIV_IO_ERROR_BAD_FD;
    // readdir returns null both at the end and on failure; only a cleared errno tells them apart.
    // The result is 1 for an entry, 0 at the end, or an error code.
    errno = 0;
    dirent* found = ::readdir(handle->dir);
    if (!found) return errno ? ErrnoCode() : 0;
    std::memset(entry, 0, sizeof(*entry));
    // Copies at most one byte less than the field holds, so the zeroed last byte ends the name;
    // longer names are cut.
    std::memcpy(entry->d_name, found->d_name,
                std::min(std::strlen(found->d_name), sizeof(entry->d_name) - 1));
    // Links are reported as links: their targets may lie outside the device.
    ReadIoStat(dirfd(handle->dir), found->d_name, AT_SYMLINK_NOFOLLOW, &entry->d_stat);
    return 1;
}

int kivIoDclose(int fd) {
    auto handle = FindHandle(fd);
    if (!handle || handle->kind != Handle::Kind::kDirectory) return KIV_IO_ERROR_BAD_FD;
    // As in kivIoClose, the stream closes when the last reference goes, so a kivIoDread under way
    // on another thread keeps it open.
    TakeHandle(fd);
    return 0;
}

}  // extern "C"
