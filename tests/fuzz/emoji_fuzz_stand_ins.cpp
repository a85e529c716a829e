// Stand-ins for the framework's files in the font fuzz target: the emoji rasteriser's file opens
// give a read-only file over the fuzz input, held in `g_emojiInput`.
#include <cstring>
#include <vector>

#include "misc/file/local_file.h"
#include "misc/file/mem_file.h"

// Serves one shared byte vector as the content of whatever file the emoji code opens. Both openers
// ignore their path, address and flags and hand out a new InputFile, which keeps only its own
// position and reads g_emojiInput live. The vector must therefore be filled before an open and
// left unchanged while a file is in use. Writes and asynchronous calls answer -1.
std::vector<uint8_t> g_emojiInput;

namespace {

class InputFile : public quv::File {
public:
    int32_t GetFileType() override { return 0; }
    uint32_t GetCapability() override { return 0; }
    int64_t GetFileSize() override { return static_cast<int64_t>(g_emojiInput.size()); }
    int32_t Open(const OpenArg*) override { return 0; }
    int32_t OpenAsync(const OpenArg*) override { return -1; }
    int32_t Close() override { return 0; }
    int32_t CloseAsync() override { return -1; }
    bool IsOpened() override { return true; }
    bool IsEof() override { return position_ >= g_emojiInput.size(); }
    int32_t Abort() override { return 0; }
    // Copies what is left, up to count, and a short or zero result marks the end. With 10 bytes
    // and position 8, a request for 4 copies 2, and the next returns 0.
    int32_t Read(void* buf, size_t count) override {
        size_t n = position_ < g_emojiInput.size() ? g_emojiInput.size() - position_ : 0;
        if (n > count) n = count;
        if (n) std::memcpy(buf, g_emojiInput.data() + position_, n);
        position_ += n;
        return static_cast<int32_t>(n);
    }
    int32_t ReadAsync(void*, size_t) override { return -1; }
    int32_t Write(const void*, size_t) override { return -1; }
    int32_t WriteAsync(const void*, size_t) override { return -1; }
    // The offset is taken as absolute. A position past the end is accepted, which is why Read
    // compares before subtracting.
    int64_t Seek(int64_t offset, int32_t) override {
        if (offset < 0) return -1;
        position_ = static_cast<size_t>(offset);
        return offset;
    }
    int32_t SeekAsync(int64_t, int32_t) override { return -1; }
    int32_t Flush() override { return 0; }
    int32_t FlushSync() override { return 0; }
    int32_t WaitAsync(Result*) override { return -1; }
    int32_t PollAsync(Result*) override { return -1; }

private:
    size_t position_ = 0;
};

}  // namespace

namespace quv {

FilePtr LocalFile::Open(const char*, uint32_t, uint32_t, int32_t* result) {
    *result = 0;
    return FilePtr(new InputFile);
}

FilePtr MemFile::Open(const void*, size_t, int32_t* result) {
    *result = 0;
    return FilePtr(new InputFile);
}

}  // namespace quv
