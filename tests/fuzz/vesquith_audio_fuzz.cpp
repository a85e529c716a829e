// Fuzz target of the MP3 stream helpers: any bytes as a file must give a result, never a
// crash or a read outside the data (frame headers, frame searches, tags, the stream's first
// frame, info frame, seeking).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Audio/Mp3Header.h"
#include "Fs/Streamer.h"

namespace {

// The bytes as a file: positions outside them fail as a file's do.
class BytesStreamer : public IStreamer {
public:
    BytesStreamer(const uint8_t* data, size_t size) : data_(data) {
        m_fileHandle = 1;
        m_fileSize = unsigned(size);
    }
    bool Open(FileServerStack::FileServerType, char const*, int, int*) override { return true; }
    void Close() override {}
    int Seek(int offset, SeekMode mode) override {
        long long at = mode == kSeekBegin     ? offset
                       : mode == kSeekCurrent ? position_ + offset
                                              : m_fileSize + offset;
        if (at < 0 || at > m_fileSize) return -1;
        position_ = int(at);
        return position_;
    }
    int Read(void* buffer, int count) override {
        int n = count < int(m_fileSize) - position_ ? count : int(m_fileSize) - position_;
        if (n <= 0) return 0;
        std::memcpy(buffer, data_ + position_, size_t(n));
        position_ += n;
        return n;
    }
    int Write(void const*, int) override { return -1; }

private:
    const uint8_t* data_;
    int position_ = 0;
};

}  // namespace

bool IStreamer::RetrieveFileSize() {
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 4) {
        Mp3Header header(data);
        if (header.IsValid() && header.ComputeFrameLength() == 0) __builtin_trap();
    }
    const unsigned char* found = Mp3::SearchNextFrameHeader(data, unsigned(size));
    if (found && (found < data || found + 4 > data + size)) __builtin_trap();
    const int first = Mp3::FindFirstFrame(data, unsigned(size));
    if (first >= 0 && size_t(first) + 4 > size) __builtin_trap();
    BytesStreamer streamer(data, size);
    std::vector<unsigned char> buffer(Mp3::kFirstFrameSearchBytes);
    Mp3::Stream stream;
    if (Mp3::FindStream(&streamer, buffer.data(), &stream) && stream.firstFrame >= 0) {
        // The first frame's header lies whole in the audio data.
        if (stream.firstFrame + 4 > stream.dataEnd) __builtin_trap();
        bool vbr = false;
        int frames = 0;
        Mp3::GetVbrInfo(&streamer, unsigned(stream.firstFrame), stream.header.GetNumChannels(), vbr,
                        frames);
    }
    int start = Mp3::GetMp3DataStart(&streamer);
    int end = Mp3::GetMp3DataEnd(&streamer);
    if (start >= 0 && end > start) {
        int at = Mp3::SeekToPosition(&streamer, start, end, 0.5f);
        if (at < start) __builtin_trap();
    }
    return 0;
}
