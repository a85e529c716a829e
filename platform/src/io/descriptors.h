// The file layer's descriptor table. Descriptors start at 3 (0 to 2 are never handed
// out, so 0 can mean "not open" to callers). A host file stays open until the last call
// using it returns, even when another thread closes the descriptor meanwhile.
#pragma once

#include <dirent.h>

#include <memory>
#include <string>

namespace kivhost::io {

class FileKeeper;

struct Handle {
    enum class Kind { kFile, kDirectory, kConsole };
    Kind kind = Kind::kFile;
    int fd = -1;           // host descriptor of a file
    DIR* dir = nullptr;    // host stream of a directory
    std::string device;    // device of a file, for write budgets
    bool durable = false;  // flushed to the disk at close once written
    bool written = false;
    bool damaged = false;  // its contents are not what was stored: reads fail
    // The keeper told after the close of a file opened for writing, with the file's path.
    std::shared_ptr<FileKeeper> keeper;
    std::string host_path;
    ~Handle();
};

// Enters a handle; returns its descriptor or KIV_IO_ERROR_TOO_MANY_FILES.
int AddHandle(std::shared_ptr<Handle> handle);

// The handle of a descriptor, or null.
std::shared_ptr<Handle> FindHandle(int fd);

// Takes the descriptor out of the table; null when it was not there.
std::shared_ptr<Handle> TakeHandle(int fd);

}  // namespace kivhost::io
