/*
 * Maps each device name to at most one shared keeper under a single mutex. Lookups hand out their
 * own reference, so a keeper that is replaced or removed meanwhile lives on until the calls and
 * open handles using it let go.
 */
#include "io/file_keeper.h"

#include <map>
#include <mutex>

namespace kivhost::io {
namespace {

struct Keepers {
    std::mutex lock;
    std::map<std::string, std::shared_ptr<FileKeeper>> by_device;
};

Keepers& TheKeepers() {
    static Keepers* keepers = new Keepers;
    return *keepers;
}

}  // namespace

void SetFileKeeper(const std::string& device, std::shared_ptr<FileKeeper> keeper) {
    Keepers& k = TheKeepers();
    std::lock_guard<std::mutex> guard(k.lock);
    if (keeper) {
        k.by_device[device] = std::move(keeper);
    } else {
        k.by_device.erase(device);
    }
}

std::shared_ptr<FileKeeper> FileKeeperOf(const std::string& device) {
    Keepers& k = TheKeepers();
    std::lock_guard<std::mutex> guard(k.lock);
    auto it = k.by_device.find(device);
    return it == k.by_device.end() ? nullptr : it->second;
}

}  // namespace kivhost::io
