/*
 * Streams draw data into one GL buffer: each upload lands behind the previous one, and the write
 * position returns to 0 when the rest of the storage is too small. Callers draw from the offset
 * that Upload returns; repeated bytes get the previous offset back without a GL call.
 */
#include "gxm/upload_ring.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kivhost::gxm {
namespace {

constexpr size_t kInitialBytes = 256 * 1024;
// Offsets suit every index and attribute type.
constexpr size_t kAlignment = 16;

}  // namespace

UploadRing::~UploadRing() {
    if (buffer_ != 0 && DeviceOpen()) glDeleteBuffers(1, &buffer_);
}

GLuint UploadRing::Buffer() {
    if (buffer_ == 0) {
        glGenBuffers(1, &buffer_);
        // A name becomes a buffer when it is first bound.
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_);
    }
    return buffer_;
}

GLintptr UploadRing::Upload(GLenum target, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (has_last_ && last_.size() == bytes && std::memcmp(last_.data(), p, bytes) == 0) {
        return last_offset_;
    }
    glBindBuffer(target, Buffer());
    // Rounded up to a multiple of 16: 100 bytes take 112, so the next upload starts at 112.
    const size_t span = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    if (span > capacity_) {
        // A span of 300000 gets 524288 bytes.
        capacity_ = std::max(kInitialBytes, std::bit_ceil(span));
        glBufferData(target, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        next_ = 0;
    } else if (next_ + span > capacity_) {
        next_ = 0;
    }
    glBufferSubData(target, GLintptr(next_), GLsizeiptr(bytes), data);
    last_offset_ = GLintptr(next_);
    next_ += span;
    last_.assign(p, p + bytes);
    has_last_ = true;
    return last_offset_;
}

}  // namespace kivhost::gxm
