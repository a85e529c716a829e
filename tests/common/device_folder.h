// A folder of its own under a device of the run root for one test, removed at the end. Test
// cases run in parallel processes, so the name carries the process id.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kivtest {

class DeviceFolder {
public:
    explicit DeviceFolder(const std::string& prefix, const std::string& device = "host0")
        : name_(prefix + "_" + std::to_string(getpid())),
          device_(device),
          host_(std::filesystem::path(std::getenv("KIV_ROOT") ? std::getenv("KIV_ROOT") : ".") /
                device / name_) {
        std::filesystem::remove_all(host_);
        std::filesystem::create_directories(host_);
    }
    ~DeviceFolder() { std::filesystem::remove_all(host_); }

    // The device path of a name inside the folder ("host0:prefix_N/name").
    std::string Path(const std::string& name) const { return device_ + ":" + name_ + "/" + name; }
    const std::filesystem::path& Host() const { return host_; }
    const std::string& Name() const { return name_; }
    // Writes the file and returns its device path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(host_ / name, std::ios::binary) << bytes;
        return Path(name);
    }

private:
    std::string name_;
    std::string device_;
    std::filesystem::path host_;
};

}  // namespace kivtest
