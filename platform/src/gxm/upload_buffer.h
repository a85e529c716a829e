// Draw data uploaded into one GL buffer that lives as long as its context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gxm/gl_device.h"

namespace kivhost::gxm {

// Each upload overwrites the front of the buffer (the GL keeps what an earlier draw reads), so
// that no storage is made per draw and the bindings that read the buffer stay where they are:
// a binding that moves or a buffer made anew has the GL driver set up its vertex state again,
// which in the software rasteriser costs more than a small draw itself. The storage grows when
// an upload needs more. Bytes equal to the previous upload are not uploaded again.
class UploadBuffer {
public:
    UploadBuffer() = default;
    UploadBuffer(const UploadBuffer&) = delete;
    UploadBuffer& operator=(const UploadBuffer&) = delete;
    ~UploadBuffer();

    // Puts `bytes` of `data` at the start of Buffer(), through `target`.
    void Upload(GLenum target, const void* data, size_t bytes);
    GLuint Buffer();

private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
    bool has_last_ = false;
    std::vector<uint8_t> last_;
};

}  // namespace kivhost::gxm
