#include "gxm/upload_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gxm/write_tracker.h"

namespace kivhost::gxm {
namespace {

constexpr size_t kInitialBytes = 64 * 1024;

}  // namespace

UploadBuffer::~UploadBuffer() {
    if (buffer_ != 0 && DeviceOpen()) glDeleteBuffers(1, &buffer_);
}

GLuint UploadBuffer::Buffer() {
    if (buffer_ == 0) {
        glGenBuffers(1, &buffer_);
        // A name becomes a buffer when it is first bound.
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    }
    return buffer_;
}

void UploadBuffer::Upload(GLenum target, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (has_last_ && last_.size() == bytes && std::memcmp(last_.data(), p, bytes) == 0) return;
    glBindBuffer(target, Buffer());
    if (bytes > capacity_) {
        capacity_ = std::max(kInitialBytes, std::bit_ceil(bytes));
        glBufferData(target, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    }
    // The driver reads the memory holding its locks: dropped pages are filled before.
    FillDroppedPages(data, bytes);
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    last_.assign(p, p + bytes);
    has_last_ = true;
}

}  // namespace kivhost::gxm
