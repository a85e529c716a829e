#include "resource/io/source_file.h"

#include <kiv/io.h>

namespace quv::rsc_io {

SourceFile::~SourceFile() {
    Close();
}

std::shared_ptr<SourceFile> SourceFile::Open(const char* path, int32_t* error) {
    const int fd = path ? kivIoOpen(path, KIV_O_RDONLY, 0) : KIV_IO_ERROR_NOT_FOUND;
    if (error) *error = fd < 0 ? fd : 0;
    if (fd < 0) return nullptr;
    return std::shared_ptr<SourceFile>(new SourceFile(fd));
}

int64_t SourceFile::Read(void* buf, size_t size) {
    if (fd_ < 0) return KIV_IO_ERROR_BAD_FD;
    size_t done = 0;
    while (done < size) {
        const int got = kivIoRead(fd_, static_cast<char*>(buf) + done, size - done);
        if (got < 0) return got;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t SourceFile::Seek(int64_t offset) {
    if (fd_ < 0) return KIV_IO_ERROR_BAD_FD;
    if (offset < 0) return KIV_IO_ERROR_INVALID;
    return kivIoLseek(fd_, offset, KIV_SEEK_SET);
}

int64_t SourceFile::GetFileSize() const {
    if (fd_ < 0) return KIV_IO_ERROR_BAD_FD;
    // The size is the end position; the read position is put back where it was.
    const KivOff pos = kivIoLseek(fd_, 0, KIV_SEEK_CUR);
    if (pos < 0) return pos;
    const KivOff end = kivIoLseek(fd_, 0, KIV_SEEK_END);
    kivIoLseek(fd_, pos, KIV_SEEK_SET);
    return end;
}

int32_t SourceFile::Close() {
    if (fd_ < 0) return 0;
    const int err = kivIoClose(fd_);
    fd_ = -1;
    return err < 0 ? err : 0;
}

}  // namespace quv::rsc_io
