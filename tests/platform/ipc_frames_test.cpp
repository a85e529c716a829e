// The service's frame reader over bytes in memory: frames whole, cut and claiming more than
// they hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "ime/ipc_frames.h"

namespace {

using kivhost::ipc::Bytes;
using kivhost::ipc::FrameSource;
using kivhost::ipc::ReadRequestFrame;
using kivhost::ipc::RequestFrame;
using kivhost::ipc::RequestLimits;

void PutWords(Bytes& frame, std::initializer_list<uint32_t> words) {
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(w >> (8 * i)));
}

// A pipe's bytes: a take is whole or fails; it notes the largest take it was asked for.
class MemorySource : public FrameSource {
public:
    explicit MemorySource(const Bytes& bytes) : bytes_(bytes) {}
    bool Take(void* buffer, uint32_t size) override {
        largest_ = std::max(largest_, size);
        if (size > bytes_.size() - at_) return false;
        std::memcpy(buffer, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    uint32_t Largest() const { return largest_; }

private:
    const Bytes& bytes_;
    size_t at_ = 0;
    uint32_t largest_ = 0;
};

constexpr RequestLimits kLimits{7, 0xFFFFFFF0u, 0xFFFFFFF0u, 2};

TEST(IpcFrames, AFrameClaimingMoreThanArrivedIsRefusedWithoutRoomForTheClaim) {
    // A plain call whose header claims 256 MiB of data, of which 16 bytes arrived.
    const uint32_t claimed = 0x10000000;
    Bytes frame;
    PutWords(frame, {4, 32 + claimed, 7, 1, claimed, 0, 0, 0});
    frame.resize(frame.size() + 16, 0xAB);
    MemorySource source(frame);
    RequestFrame read;
    EXPECT_FALSE(ReadRequestFrame(source, kLimits, read));
    // The reader asked for the data a piece at a time, never for the whole claim at once.
    EXPECT_LE(source.Largest(), 65536u);
}

TEST(IpcFrames, EveryCutOfAFrameIsRefusedAndTheWholeFrameRead) {
    Bytes plain, vectored, async;
    PutWords(plain, {4, 32 + 5, 7, 3, 5, 64, 0, 0});
    plain.insert(plain.end(), {1, 2, 3, 4, 5});
    // Two input blocks of 3 and 20 bytes, one output capacity: the size tables padded to 16.
    PutWords(vectored, {8, 32 + 16 + 48, 7, 9, 2, 1, 0, 0});
    PutWords(vectored, {3, 20, 128, 0});
    vectored.resize(vectored.size() + 16 + 32, 0x5A);
    PutWords(async, {6, 48 + 4, 7, 2, 11, 4, 0xFFFFFFFF, 0, 1, 0, 0, 0});
    PutWords(async, {42});
    for (const Bytes* whole : {&plain, &vectored, &async}) {
        SCOPED_TRACE(whole == &plain ? "plain" : whole == &vectored ? "vectored" : "async");
        for (size_t cut = 0; cut < whole->size(); ++cut) {
            SCOPED_TRACE(cut);
            const Bytes part(whole->begin(), whole->begin() + long(cut));
            MemorySource source(part);
            RequestFrame read;
            EXPECT_FALSE(ReadRequestFrame(source, kLimits, read));
        }
        MemorySource source(*whole);
        RequestFrame read;
        ASSERT_TRUE(ReadRequestFrame(source, kLimits, read));
        EXPECT_EQ(read.call.handle, 7u);
    }
    MemorySource source(vectored);
    RequestFrame read;
    ASSERT_TRUE(ReadRequestFrame(source, kLimits, read));
    ASSERT_EQ(read.call.inputs.size(), 2u);
    EXPECT_EQ(read.call.inputs[0].size(), 3u);
    EXPECT_EQ(read.call.inputs[1].size(), 20u);
    EXPECT_EQ(read.call.capacities, std::vector<uint32_t>{128});
}

// A refused frame tells whether its length word can be trusted, and how much of the frame is
// left to skip to the next one: only with a whole header of a call kind whose length lies within
// the connection's limit and covers what was read.
TEST(IpcFrames, ARefusedFrameTellsWhetherItsLengthCanBeTrusted) {
    const RequestLimits limits{7, 256, 256, 2};
    struct Row {
        const char* name;
        std::initializer_list<uint32_t> words;
        size_t extra;  // bytes after the words
        bool missing, trusted;
        uint32_t unread;
    };
    const Row rows[] = {
        {"nothing at all", {}, 0, true, false, 0},
        {"a plain size other than the length's",
         {4, 32 + 16, 7, 1, 5, 0, 0, 0},
         16,
         false,
         true,
         16},
        {"another connection's handle", {4, 32 + 16, 8, 1, 16, 0, 0, 0}, 16, false, true, 16},
        {"a block past the frame",
         {8, 32 + 16 + 16, 7, 1, 1, 0, 0, 0, 0xFFFFFFF0u, 0, 0, 0},
         16,
         false,
         true,
         16},
        {"an asynchronous slot out of range",
         {6, 48 + 16, 7, 1, 11, 16, 0xFFFFFFFF, 0, 5, 0, 0, 0},
         16,
         false,
         true,
         16},
        {"a length past the limit", {4, 32 + 1000, 7, 1, 1000, 0, 0, 0}, 16, false, false, 0},
        {"a length short of its header", {4, 16, 7, 1, 0, 0, 0, 0}, 0, false, false, 0},
        {"an unknown kind", {5, 32, 7, 1, 0, 0, 0, 0}, 0, false, false, 0},
        {"a cut header", {4, 32 + 16, 7}, 0, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes frame;
        PutWords(frame, row.words);
        frame.resize(frame.size() + row.extra, 0);
        MemorySource source(frame);
        RequestFrame read;
        ASSERT_FALSE(ReadRequestFrame(source, limits, read));
        EXPECT_EQ(read.missing, row.missing);
        EXPECT_EQ(read.length_trusted, row.trusted);
        EXPECT_EQ(read.unread, row.unread);
    }
}

}  // namespace
