#include "resource/io/source_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quv::rsc_io {
namespace {

constexpr int32_t kErrorNotFound = static_cast<int32_t>(0x80010002);
constexpr int32_t kErrorIo = static_cast<int32_t>(0x80010005);
constexpr int32_t kErrorBadFile = static_cast<int32_t>(0x80010009);

// "dev:rest" names the folder dev below the run root; a path without a device is used as is.
std::string HostPath(const char* path) {
    std::string p(path);
    const size_t colon = p.find(':');
    if (colon == std::string::npos || p.find('/') < colon) return p;
    const char* root = std::getenv("KIV_ROOT");
    std::string rest = p.substr(colon + 1);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    return std::string(root ? root : ".") + "/" + p.substr(0, colon) + "/" + rest;
}

}  // namespace

SourceFile::~SourceFile() { Close(); }

std::shared_ptr<SourceFile> SourceFile::Open(const char* path, int32_t* error) {
    if (path == nullptr) {
        if (error) *error = kErrorNotFound;
        return nullptr;
    }
    std::FILE* fp = std::fopen(HostPath(path).c_str(), "rb");
    if (fp == nullptr) {
        if (error) *error = kErrorNotFound;
        return nullptr;
    }
    if (error) *error = 0;
    return std::shared_ptr<SourceFile>(new SourceFile(fp));
}

int64_t SourceFile::Read(void* buf, size_t size) {
    if (!handle_) return kErrorBadFile;
    const size_t got = std::fread(buf, 1, size, static_cast<std::FILE*>(handle_));
    if (got < size && std::ferror(static_cast<std::FILE*>(handle_))) return kErrorIo;
    return static_cast<int64_t>(got);
}

int64_t SourceFile::Seek(int64_t offset) {
    if (!handle_) return kErrorBadFile;
    if (offset < 0 || std::fseek(static_cast<std::FILE*>(handle_), offset, SEEK_SET) != 0)
        return kErrorIo;
    return offset;
}

int64_t SourceFile::GetFileSize() const {
    if (!handle_) return kErrorBadFile;
    auto* fp = static_cast<std::FILE*>(handle_);
    const long pos = std::ftell(fp);
    std::fseek(fp, 0, SEEK_END);
    const long end = std::ftell(fp);
    std::fseek(fp, pos, SEEK_SET);
    return end < 0 ? kErrorIo : end;
}

int32_t SourceFile::Close() {
    if (!handle_) return 0;
    std::fclose(static_cast<std::FILE*>(handle_));
    handle_ = nullptr;
    return 0;
}

}  // namespace quv::rsc_io
