// Reading the frames a client puts into a service's pipes: a connect frame from the service's
// own pipe, request frames from each client's request pipe. The reader takes its bytes from a
// source, which on the service thread is a kernel message pipe; it checks every size against
// the frame's length and the limits the client announced, so a broken frame is refused whole,
// and tells how much of a refused frame is left when its length can be trusted.
#pragma once

#include <cstdint>
#include <vector>

namespace kivhost::ipc {

using Bytes = std::vector<uint8_t>;

// A call as the handler sees it: a plain call has one input and one output capacity
// (an asynchronous one none); a vectored call has its blocks and capacities.
struct Call {
    uint32_t handle = 0;  // the connection
    uint32_t method = 0;
    bool asynchronous = false;
    bool vectored = false;
    std::vector<Bytes> inputs;
    std::vector<uint32_t> capacities;
};

// Where the frame bytes come from: Take gives exactly `size` bytes or fails.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual bool Take(void* buffer, uint32_t size) = 0;
};

constexpr uint32_t kConnectHeaderSize = 64, kSyncHeaderSize = 32, kAsyncHeaderSize = 48;

// The 32-bit little-endian word `index` of a header.
uint32_t Word(const uint8_t* bytes, unsigned index);

struct ConnectFrame {
    uint8_t header[kConnectHeaderSize] = {};
    std::vector<uint32_t> queueSizes;
    Bytes data;
};

// False when the frame breaks the rules (kind, length, queue count, data size) or is cut.
bool ReadConnectFrame(FrameSource& source, ConnectFrame& frame);

// What a connection's connect frame allowed.
struct RequestLimits {
    uint32_t handle = 0;
    uint32_t syncRequestMaxSize = 0, asyncRequestMaxSize = 0;
    uint32_t asyncSlots = 0;
};

struct RequestFrame {
    bool disconnect = false;
    // An asynchronous call's header carries its request id, event flag, pattern and slot.
    uint8_t header[kAsyncHeaderSize] = {};
    Call call;
    // After a refused frame: whether its length word can be trusted (its whole header was read,
    // of a call kind, and the length lies within the connection's limit and covers what was
    // read), and then the frame's bytes still in the source, before the next frame.
    bool length_trusted = false;
    uint32_t unread = 0;
    // The source held no frame at all.
    bool missing = false;
};

// False when the frame breaks the rules or is cut; a disconnect frame is read whole at its
// first eight bytes.
bool ReadRequestFrame(FrameSource& source, const RequestLimits& limits, RequestFrame& frame);

}  // namespace kivhost::ipc
