// Opening the files of folders that a person fills (a save copied from another card, comics):
// only a regular file is ever opened, a FIFO or a device never, so no open waits; a temporary
// is made afresh instead of being opened over whatever has that name; a file is read whole only
// within a stated size.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace kivhost::io {

enum class Links {
    kFollow,      // a link in the last part of the path is followed (the caller checked where to)
    kNeverFollow  // a link there holds no stored file
};

// Opens `path` with the host open flags (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, …): the
// descriptor of a regular file, which blocks as usual; otherwise -ENOENT when nothing is there,
// -EISDIR for a folder, -ENXIO for a FIFO, a socket, a device or (kNeverFollow) a link, none of
// which is opened, or another -errno. What is not a regular file is never cut.
int OpenRegularFile(const std::string& path, int flags, mode_t mode, Links links);

// Creates `path` as a new empty file for writing, after removing whatever other than a folder
// had that name (a stale temporary, a link, a FIFO): the descriptor, or -errno.
int CreateFreshFile(const std::string& path, mode_t mode);

// True when the open file holds at most `limit` bytes.
bool SizeWithin(int fd, uint64_t limit);

// The whole file of `fd`: 0, -EFBIG when it holds more than `limit` bytes, or -errno.
int ReadWithin(int fd, uint64_t limit, std::string* bytes);

}  // namespace kivhost::io
