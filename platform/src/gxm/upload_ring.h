// Draw data streamed into one GL buffer that lives as long as its context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gxm/gl_device.h"

namespace kivhost::gxm {

// Each upload goes after the previous one, so that no buffer storage is made or resized per
// draw; past the end, writing starts again at the front (the GL keeps what an earlier draw
// still reads). Bytes equal to the previous upload are not uploaded again.
class UploadRing {
public:
    UploadRing() = default;
    UploadRing(const UploadRing&) = delete;
    UploadRing& operator=(const UploadRing&) = delete;
    ~UploadRing();

    // The offset in Buffer() at which `bytes` of `data` are, uploaded through `target`.
    GLintptr Upload(GLenum target, const void* data, size_t bytes);
    // Where the previous upload is (0 before the first).
    GLintptr LastOffset() const { return last_offset_; }
    GLuint Buffer();

private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
    size_t next_ = 0;
    GLintptr last_offset_ = 0;
    bool has_last_ = false;
    std::vector<uint8_t> last_;
};

}  // namespace kivhost::gxm
