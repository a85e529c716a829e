// Fuzz target of the service side of the platform's method calls: any bytes as what a client
// put into the pipes, a connect frame and then request frames, read by the service host's frame
// reader and answered by the keyboard service's model. A frame that breaks the rules is refused
// whole; an accepted call carries only bytes the frame held.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "ime/ipc_frames.h"
#include "ime/keyboard_service.h"
#include "ime/service_host.h"

namespace {

using namespace kivhost;

// The input's bytes as a pipe's: each take is whole or fails and takes nothing.
class BytesSource : public ipc::FrameSource {
public:
    BytesSource(const uint8_t* data, size_t size) : data_(data), left_(size) {}
    bool Take(void* buffer, uint32_t size) override {
        if (size > left_) return false;
        std::memcpy(buffer, data_, size);
        data_ += size;
        left_ -= size;
        return true;
    }
    size_t Left() const { return left_; }

private:
    const uint8_t* data_;
    size_t left_;
};

size_t InputBytes(const ipc::Call& call) {
    size_t total = 0;
    for (const ipc::Bytes& block : call.inputs) total += block.size();
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BytesSource source(data, size);
    ipc::ConnectFrame connect;
    if (!ipc::ReadConnectFrame(source, connect)) return 0;
    if (connect.data.size() + 4 * connect.queueSizes.size() > size) __builtin_trap();
    std::unique_ptr<ipc::Handler> keyboard = ime::NewKeyboardModel();
    if (keyboard->Connect(1, connect.data).result != 0) return 0;
    const ipc::RequestLimits limits{1, ipc::Word(connect.header, 5), ipc::Word(connect.header, 8),
                                    ipc::Word(connect.header, 7) & 0xFF};
    for (int frames = 0; frames < 64; ++frames) {
        const size_t before = source.Left();
        ipc::RequestFrame frame;
        if (!ipc::ReadRequestFrame(source, limits, frame)) break;
        if (frame.disconnect) {
            keyboard->Disconnected(1);
            break;
        }
        if (InputBytes(frame.call) > before) __builtin_trap();
        keyboard->Invoke(frame.call);
    }
    return 0;
}
