// A folder of its own under host0: of the run root for one test, removed at the end. Test
// cases run in parallel processes, so the name carries the process id.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class HostFolder {
public:
    explicit HostFolder(const std::string& prefix)
        : name_(prefix + "_" + std::to_string(getpid())),
          host_(std::filesystem::path(std::getenv("KIV_ROOT") ? std::getenv("KIV_ROOT") : ".") /
                "host0" / name_) {
        std::filesystem::remove_all(host_);
        std::filesystem::create_directories(host_);
    }
    ~HostFolder() { std::filesystem::remove_all(host_); }

    // The device path of a name inside the folder.
    std::string Path(const std::string& name) const { return "host0:" + name_ + "/" + name; }
    const std::filesystem::path& Host() const { return host_; }
    // Writes the file and returns its device path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(host_ / name, std::ios::binary) << bytes;
        return Path(name);
    }

private:
    std::string name_;
    std::filesystem::path host_;
};
