#include "ime/ipc_frames.h"

#include <algorithm>
#include <cstring>

namespace kivhost::ipc {
namespace {

// Frame kinds of the protocol.
constexpr uint32_t kConnect = 1, kDisconnect = 3, kSync = 4, kAsync = 6, kSyncVectored = 8,
                   kAsyncVectored = 10;
constexpr uint32_t kMaxQueues = 32;
constexpr uint32_t kMaxConnectData = 4096;
constexpr uint32_t kMaxVectorBlocks = 256;

uint32_t Pad16(uint32_t size) {
    return (16 - size % 16) % 16;
}

// A frame's header may claim up to 4 GiB: the bytes are taken a piece at a time, so that the
// room made for them follows what arrived rather than what the header claims.
constexpr uint32_t kTakePiece = 65536;

bool TakeBytes(FrameSource& source, Bytes& bytes, uint32_t size) {
    bytes.clear();
    while (bytes.size() < size) {
        const size_t at = bytes.size();
        const uint32_t piece = std::min<uint32_t>(kTakePiece, size - uint32_t(at));
        bytes.resize(at + piece);
        if (!source.Take(bytes.data() + at, piece)) return false;
    }
    return true;
}

bool TakeWords(FrameSource& source, std::vector<uint32_t>& words, uint32_t count) {
    words.resize(count);
    return count == 0 || source.Take(words.data(), 4 * count);
}

bool TakePadding(FrameSource& source, uint32_t size) {
    uint8_t padding[16];
    return Pad16(size) == 0 || source.Take(padding, Pad16(size));
}

// The blocks lie within the frame's length: a size beyond it is broken, not allocated.
bool ReadBlocks(FrameSource& source, const std::vector<uint32_t>& sizes, uint32_t room,
                Call& call) {
    for (uint32_t size : sizes) {
        if (size > room || Pad16(size) > room - size) return false;
        room -= size + Pad16(size);
        Bytes block;
        if (!TakeBytes(source, block, size) || !TakePadding(source, size)) return false;
        call.inputs.push_back(std::move(block));
    }
    return true;
}

bool ReadSyncCall(FrameSource& source, const RequestLimits& limits, const uint8_t* header,
                  Call& call) {
    const uint32_t length = Word(header, 1);
    if (length < kSyncHeaderSize || length - kSyncHeaderSize > limits.syncRequestMaxSize)
        return false;
    if (!call.vectored) {
        const uint32_t size = Word(header, 4);
        if (size != length - kSyncHeaderSize) return false;
        call.inputs.resize(1);
        call.capacities.push_back(Word(header, 5));
        return TakeBytes(source, call.inputs[0], size);
    }
    const uint32_t inputs = Word(header, 4), outputs = Word(header, 5);
    if (inputs > kMaxVectorBlocks || outputs > kMaxVectorBlocks) return false;
    std::vector<uint32_t> sizes;
    return TakeWords(source, sizes, inputs) && TakeWords(source, call.capacities, outputs) &&
           TakePadding(source, 4 * (inputs + outputs)) &&
           ReadBlocks(source, sizes, length - kSyncHeaderSize, call);
}

bool ReadAsyncCall(FrameSource& source, const RequestLimits& limits, const uint8_t* header,
                   Call& call) {
    const uint32_t length = Word(header, 1), slot = Word(header, 8);
    if (slot >= limits.asyncSlots || length < kAsyncHeaderSize ||
        length - kAsyncHeaderSize > limits.asyncRequestMaxSize)
        return false;
    if (!call.vectored) {
        const uint32_t size = Word(header, 5);
        if (size != length - kAsyncHeaderSize) return false;
        call.inputs.resize(1);
        return TakeBytes(source, call.inputs[0], size);
    }
    const uint32_t inputs = Word(header, 5);
    if (inputs > kMaxVectorBlocks) return false;
    std::vector<uint32_t> sizes;
    return TakeWords(source, sizes, inputs) && TakePadding(source, 4 * inputs) &&
           ReadBlocks(source, sizes, length - kAsyncHeaderSize, call);
}

// Counts the bytes the reader took.
class CountingSource : public FrameSource {
public:
    explicit CountingSource(FrameSource& source) : source_(source) {}
    bool Take(void* buffer, uint32_t size) override {
        if (!source_.Take(buffer, size)) return false;
        taken_ += size;
        return true;
    }
    uint64_t taken() const { return taken_; }

private:
    FrameSource& source_;
    uint64_t taken_ = 0;
};

bool ReadRequest(FrameSource& source, const RequestLimits& limits, RequestFrame& frame) {
    uint8_t* header = frame.header;
    if (!source.Take(header, 8)) return false;
    const uint32_t kind = Word(header, 0);
    if (kind == kDisconnect) {
        frame.disconnect = true;
        return true;
    }
    Call& call = frame.call;
    call.asynchronous = kind == kAsync || kind == kAsyncVectored;
    call.vectored = kind == kSyncVectored || kind == kAsyncVectored;
    const uint32_t headerSize = call.asynchronous ? kAsyncHeaderSize : kSyncHeaderSize;
    if (!(kind == kSync || kind == kSyncVectored || call.asynchronous) ||
        !source.Take(header + 8, headerSize - 8) || Word(header, 2) != limits.handle)
        return false;
    call.handle = limits.handle;
    call.method = Word(header, 3);
    return call.asynchronous ? ReadAsyncCall(source, limits, header, call)
                             : ReadSyncCall(source, limits, header, call);
}

// Marks a refused frame's length as trusted, with what is left of it, when its header came
// whole and the length it gives fits the connection's limits and what was read.
void JudgeLength(const RequestLimits& limits, uint64_t taken, RequestFrame& frame) {
    const uint32_t kind = Word(frame.header, 0), length = Word(frame.header, 1);
    const bool async = kind == kAsync || kind == kAsyncVectored;
    if (!async && kind != kSync && kind != kSyncVectored) return;
    const uint32_t headerSize = async ? kAsyncHeaderSize : kSyncHeaderSize;
    const uint32_t limit = async ? limits.asyncRequestMaxSize : limits.syncRequestMaxSize;
    if (taken < headerSize || length < headerSize || length - headerSize > limit || taken > length)
        return;
    frame.length_trusted = true;
    frame.unread = length - uint32_t(taken);
}

}  // namespace

uint32_t Word(const uint8_t* bytes, unsigned index) {
    uint32_t value;
    std::memcpy(&value, bytes + 4 * index, 4);
    return value;
}

bool ReadConnectFrame(FrameSource& source, ConnectFrame& frame) {
    if (!source.Take(frame.header, kConnectHeaderSize)) return false;
    const uint32_t queues = Word(frame.header, 11), dataSize = Word(frame.header, 12);
    if (Word(frame.header, 0) != kConnect || queues > kMaxQueues || dataSize > kMaxConnectData ||
        Word(frame.header, 1) != dataSize + kConnectHeaderSize)
        return false;
    return TakeWords(source, frame.queueSizes, queues) && TakeBytes(source, frame.data, dataSize);
}

bool ReadRequestFrame(FrameSource& source, const RequestLimits& limits, RequestFrame& frame) {
    CountingSource counted(source);
    if (ReadRequest(counted, limits, frame)) return true;
    frame.missing = counted.taken() == 0;
    JudgeLength(limits, counted.taken(), frame);
    return false;
}

}  // namespace kivhost::ipc
