// What the owner of a device does around the files stored there: the save-data service keeps
// a record of each file's contents and checks it before a file is read. The file calls tell
// the device's keeper when a file is opened, changed, closed after writing and renamed.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kivhost::io {

class FileKeeper {
public:
    virtual ~FileKeeper() = default;
    // True when the file just opened for reading (`fd`) holds what was last stored there.
    virtual bool Verify(const std::string& host_path, int fd) = 0;
    // Before the file is opened for writing, cut or removed.
    virtual void Unseal(const std::string& host_path) = 0;
    // After a file opened for writing has been closed and flushed.
    virtual void Seal(const std::string& host_path) = 0;
    // Runs `rename` (0 or an error code) with the record of `from` moving to `to`, so that a
    // crash at any point leaves each name readable with the contents it has.
    virtual int Rename(const std::string& from, const std::string& to,
                       const std::function<int()>& rename) = 0;
};

// Sets the keeper of a device (without the colon); null removes it.
void SetFileKeeper(const std::string& device, std::shared_ptr<FileKeeper> keeper);

// The keeper of a device, or null.
std::shared_ptr<FileKeeper> FileKeeperOf(const std::string& device);

}  // namespace kivhost::io
