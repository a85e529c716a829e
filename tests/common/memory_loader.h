// MemoryLoader: the engine's synchronous loader over files held in memory, for tests of
// loads served by the asynchronous loader's thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Resources/SyncLoader.h"

namespace testing_support {

// Serves the files it holds; every other path reads as missing.
class MemoryLoader : public SyncLoader {
public:
    void* LoadFs(FileServerStack::FileServerType, char const* path, unsigned int* size,
                 Allocator* allocator) override {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_served;
        *size = 0;
        auto found = m_files.find(path);
        if (found == m_files.end()) return nullptr;
        Allocator* from = allocator ? allocator : GetDefaultAllocator();
        void* buffer = from->Alloc(int(found->second.size()), 16);
        std::memcpy(buffer, found->second.data(), found->second.size());
        *size = unsigned(found->second.size());
        return buffer;
    }
    void Add(std::string path, std::vector<uint8_t> bytes) {
        m_files[std::move(path)] = std::move(bytes);
    }
    int Served() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_served;
    }

private:
    std::mutex m_lock;
    std::map<std::string, std::vector<uint8_t>> m_files;
    int m_served = 0;
};

}  // namespace testing_support
