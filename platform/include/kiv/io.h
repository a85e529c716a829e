/* File I/O: synchronous and asynchronous file calls, directories and file status.
 *
 * Paths are "device:path". A device maps to the folder of the same name (without the
 * colon) under the run root: "app0:data/a.bin" is <root>/app0/data/a.bin. '/' separates
 * folders; a '\' is part of a name, kept as it is in the host's file name ("a\b.bin" is one
 * file). A path whose ".." or symbolic link would lead out of its device folder is refused
 * with KIV_IO_ERROR_NOT_FOUND; an unknown device gives KIV_IO_ERROR_NO_DEVICE. "tty0:" is
 * the debug console (standard output and input).
 *
 * Calls return 0, a descriptor (>= 3, never 0), a byte count or an operation id on
 * success, and a negative code on failure: 0x80010000 | errno for file-system errors. */
#ifndef KIV_IO_H
#define KIV_IO_H

#include <kiv/rtc.h>
#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_IO_ERRNO(e) ((int32_t)(0x80010000u | (uint32_t)(e)))
#define KIV_IO_ERROR_NOT_PERMITTED KIV_IO_ERRNO(1)
#define KIV_IO_ERROR_NOT_FOUND KIV_IO_ERRNO(2)
#define KIV_IO_ERROR_IO KIV_IO_ERRNO(5)
#define KIV_IO_ERROR_BAD_FD KIV_IO_ERRNO(9)
#define KIV_IO_ERROR_NO_MEMORY KIV_IO_ERRNO(12)
#define KIV_IO_ERROR_ACCESS KIV_IO_ERRNO(13)
#define KIV_IO_ERROR_FAULT KIV_IO_ERRNO(14)
#define KIV_IO_ERROR_BUSY KIV_IO_ERRNO(16)
#define KIV_IO_ERROR_EXISTS KIV_IO_ERRNO(17)
#define KIV_IO_ERROR_NO_DEVICE KIV_IO_ERRNO(19)
#define KIV_IO_ERROR_NOT_DIR KIV_IO_ERRNO(20)
#define KIV_IO_ERROR_IS_DIR KIV_IO_ERRNO(21)
#define KIV_IO_ERROR_INVALID KIV_IO_ERRNO(22)
#define KIV_IO_ERROR_TOO_MANY_FILES KIV_IO_ERRNO(24)
#define KIV_IO_ERROR_NO_SPACE KIV_IO_ERRNO(28)
#define KIV_IO_ERROR_READ_ONLY KIV_IO_ERRNO(30)
#define KIV_IO_ERROR_NAME_TOO_LONG KIV_IO_ERRNO(36)
#define KIV_IO_ERROR_NOT_EMPTY KIV_IO_ERRNO(39)
/* Not a file-system error: the id names no asynchronous operation. */
#define KIV_IO_ERROR_UNKNOWN_OP ((int32_t)0x80010100)

/* ---- Open flags and modes ---- */
#define KIV_O_RDONLY 0x0001
#define KIV_O_WRONLY 0x0002
#define KIV_O_RDWR (KIV_O_RDONLY | KIV_O_WRONLY)
#define KIV_O_NBLOCK 0x0004
#define KIV_O_APPEND 0x0100
#define KIV_O_CREAT 0x0200
#define KIV_O_TRUNC 0x0400
#define KIV_O_EXCL 0x0800

/* Kind and owner-permission bits of KivIoStat.st_mode (also the `mode` of open/mkdir). */
#define KIV_S_IFMT 0xF000
#define KIV_S_IFDIR 0x1000
#define KIV_S_IFREG 0x2000
#define KIV_S_IFLNK 0x4000
#define KIV_S_IRUSR 0x0100
#define KIV_S_IWUSR 0x0080
#define KIV_S_IXUSR 0x0040
#define KIV_S_IRWXU 0x01C0
#define KIV_S_ISDIR(m) (((m)&KIV_S_IFMT) == KIV_S_IFDIR)
#define KIV_S_ISREG(m) (((m)&KIV_S_IFMT) == KIV_S_IFREG)

#define KIV_SEEK_SET 0
#define KIV_SEEK_CUR 1
#define KIV_SEEK_END 2

typedef int KivIoMode;

typedef struct KivIoStat {
    uint16_t st_mode;
    KivUInt32 st_attr;
    KivInt64 st_size;
    /* Times in UTC. (Not named st_?time: the host C library makes those names macros.) */
    KivDateTime st_create_time; /* on this host: the last status change */
    KivDateTime st_access_time;
    KivDateTime st_modify_time;
    KivUInt32 st_private[6];
} KivIoStat;

/* Fields kivIoChstat changes (the cbit mask). Times are UTC. */
#define KIV_CST_MODE 0x0001
#define KIV_CST_SIZE 0x0004
#define KIV_CST_CT 0x0008
#define KIV_CST_AT 0x0010
#define KIV_CST_MT 0x0020

typedef struct KivIoDirent {
    KivIoStat d_stat;
    char d_name[256];
    void* d_private;
    int dummy;
} KivIoDirent;

/* ---- Synchronous calls ---- */
/* A file that is created gets the host permissions 0644 under the umask, or 0755 when
 * `mode` has KIV_S_IXUSR: no mode makes it writable by others. Opening a folder gives
 * KIV_IO_ERROR_IS_DIR (folders are read with kivIoDopen). A FIFO, a socket or a device holds
 * no stored file and is never opened: for reading it gives a descriptor whose every read
 * fails with KIV_IO_ERROR_IO, for writing KIV_IO_ERROR_INVALID. On "savedata0:" a symbolic
 * link, wherever it points, is taken the same way. */
int kivIoOpen(const char* path, int flags, KivIoMode mode);
int kivIoClose(int fd);
/* Bytes read, 0 at the end of the file. */
int kivIoRead(int fd, void* buf, KivSize nbytes);
int kivIoWrite(int fd, const void* buf, KivSize nbytes);
/* Writes the file's data through to its device before answering. */
int kivIoSync(int fd);
/* The new position. */
KivOff kivIoLseek(int fd, KivOff offset, int whence);
/* A symbolic link is removed (or, by kivIoRename, moved or replaced) itself, wherever it
 * points. */
int kivIoRemove(const char* path);
int kivIoRename(const char* oldPath, const char* newPath);
/* An existing folder gives KIV_IO_ERROR_EXISTS. */
int kivIoMkdir(const char* path, KivIoMode mode);
int kivIoRmdir(const char* path);
int kivIoGetstat(const char* path, KivIoStat* stat);
int kivIoChstat(const char* path, const KivIoStat* stat, unsigned int cbit);
/* Directories: dread gives a positive value per entry ("." and ".." included), 0 at the
 * end. */
int kivIoDopen(const char* path);
int kivIoDread(int fd, KivIoDirent* entry);
int kivIoDclose(int fd);

/* ---- Asynchronous calls ----
 * Each returns an operation id at once; a small pool of worker threads runs it. The
 * result (a descriptor, byte count, position or error code) is collected with
 * kivKernelWaitEvent / kivKernelPollEvent on the id, which is then released with
 * kivIoComplete. The descriptor an asynchronous open gives is an ordinary one. */
KivUID kivIoOpenAsync(const char* path, int flags, KivIoMode mode);
KivUID kivIoCloseAsync(int fd);
KivUID kivIoReadAsync(int fd, void* buf, KivSize nbytes);
KivUID kivIoWriteAsync(int fd, const void* buf, KivSize nbytes);
KivUID kivIoLseekAsync(int fd, KivOff offset, int whence);
/* Releases a finished operation's id. A pending one gives KIV_IO_ERROR_BUSY. */
int kivIoComplete(KivUID opId);
/* Cancels an operation that has not started and releases its id; one that is running
 * (or finished) gives KIV_IO_ERROR_BUSY, after which the caller waits for it. */
int kivIoCancel(KivUID opId);

KIV_EXTERN_C_END

#endif
