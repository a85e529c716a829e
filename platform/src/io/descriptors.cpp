/*
 * Keeps a process-wide table of shared handles behind one mutex. AddHandle reuses the lowest empty
 * slot before growing, FindHandle copies the pointer out, and TakeHandle empties the slot. The
 * host file is flushed and closed in ~Handle when the last reference goes, which happens outside
 * the table lock.
 */
#include "io/descriptors.h"

#include "io/file_keeper.h"

#include <kiv/io.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace kivhost::io {
namespace {

constexpr int kFirstDescriptor = 3;
constexpr size_t kMaxDescriptors = 1024;

struct Table {
    std::mutex lock;
    std::vector<std::shared_ptr<Handle>> handles;  // index = descriptor - kFirstDescriptor
};

Table& TheTable() {
    // Never deleted, so calls made during process exit still find a live table.
    static Table* table = new Table;
    return *table;
}

}  // namespace

Handle::~Handle() {
    if (dir) closedir(dir);
    // Order matters: the flush needs the open descriptor, and the keeper is told only after the
    // close.
    if (fd >= 0 && durable && written) fsync(fd);
    if (fd >= 0) close(fd);
    if (keeper) keeper->Seal(host_path);
}

int AddHandle(std::shared_ptr<Handle> handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    for (size_t i = 0; i < t.handles.size(); ++i) {
        if (!t.handles[i]) {
            t.handles[i] = std::move(handle);
            return int(i) + kFirstDescriptor;
        }
    }
    if (t.handles.size() >= kMaxDescriptors) return KIV_IO_ERROR_TOO_MANY_FILES;
    t.handles.push_back(std::move(handle));
    // The first handle lands at index 0 and gets 0 + 3 = 3.
    return int(t.handles.size() - 1) + kFirstDescriptor;
}

std::shared_ptr<Handle> FindHandle(int fd) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    size_t i = size_t(fd - kFirstDescriptor);
    if (fd < kFirstDescriptor || i >= t.handles.size()) return nullptr;
    return t.handles[i];
}

std::shared_ptr<Handle> TakeHandle(int fd) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    size_t i = size_t(fd - kFirstDescriptor);
    if (fd < kFirstDescriptor || i >= t.handles.size()) return nullptr;
    return std::move(t.handles[i]);
}

}  // namespace kivhost::io
