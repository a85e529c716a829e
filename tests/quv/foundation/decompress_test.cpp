/*
 * Compresses a generated text with zlib and checks what Decompress returns, writes and prints for
 * whole, damaged and unknown-type input, and when two threads call it together. Success returns
 * the number of bytes written; the failure codes are negative once cast to int. Run puts a guard
 * byte behind the destination and captures standard output, so one call shows all three effects.
 */
#include "misc/compress/decompress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using quv::compress::Decompress;
using quv::compress::DecompressType_None;
using quv::compress::DecompressType_Zlib;

// Text that compresses to a stream needing the sliding window.
std::string Sample() {
    std::string text;
    // About 22 bytes a line makes some 88,000 bytes, more than zlib's 32 KiB window, and the text
    // repeats every 97 lines.
    for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i % 97) + " of the sample\n";
    return text;
}

std::vector<unsigned char> Compressed(const std::string& text) {
    // compressBound gives the worst-case length; compress2 then replaces size with the real one,
    // to which the vector is cut.
    uLongf size = compressBound(text.size());
    std::vector<unsigned char> stream(size);
    EXPECT_EQ(compress2(stream.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                        text.size(), 9),
              Z_OK);
    stream.resize(size);
    return stream;
}

class DecompressTest : public ::testing::Test {
protected:
    // Runs one decompression into a destination of `room` bytes, keeping its console output.
    int Run(const std::vector<unsigned char>& stream, size_t room, std::string* output = nullptr,
            quv::compress::DecompressType type = DecompressType_Zlib) {
        // The extra byte lies beyond the room told to Decompress, so a changed '#' there reveals a
        // write past the end.
        destination.assign(room + 1, '#');
        ::testing::internal::CaptureStdout();
        int result = Decompress(destination.data(), static_cast<unsigned>(room), stream.data(),
                                static_cast<unsigned>(stream.size()), type);
        // The capture must end before Run returns, since only one capture of standard output may
        // be active at a time.
        std::string printed = ::testing::internal::GetCapturedStdout();
        if (output) *output = printed;
        return result;
    }

    // Members initialise in declaration order and stream is built from text, so text has to come
    // first.
    const std::string text = Sample();
    const std::vector<unsigned char> stream = Compressed(text);
    std::vector<char> destination;
};

TEST_F(DecompressTest, ExactDestinationSucceeds) {
    std::string printed;
    EXPECT_EQ(Run(stream, text.size(), &printed), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(destination.data(), text.size()), text);
    EXPECT_EQ(destination[text.size()], '#');
    EXPECT_EQ(printed, "");
    // Spare room does not count: the result is the length of the text, not of the destination.
    EXPECT_EQ(Run(stream, text.size() + 100), static_cast<int>(text.size()));
}

TEST_F(DecompressTest, Failures) {
    struct Case {
        const char* name;
        std::vector<unsigned char> stream;
        size_t room;
        int result;
        std::string message;
    } cases[] = {
        {"one byte short", stream, text.size() - 1, static_cast<int>(0x80AF5704),
         "inflate() failed - ???\n"},
        {"bad header",
         {0x12, 0x34, 0x56, 0x78},
         64,
         static_cast<int>(0x80AF5704),
         "inflate() failed - incorrect header check\n"},
        {"truncated",
         std::vector<unsigned char>(stream.begin(), stream.begin() + stream.size() / 2),
         text.size(), static_cast<int>(0x80AF5704), "inflate() failed - ???\n"},
        {"bad checksum",
         [&] {
             auto damaged = stream;
             // A zlib stream ends with the checksum of its data, so flipping the last byte spoils
             // only the final comparison.
             damaged.back() ^= 0xFF;
             return damaged;
         }(),
         text.size(), static_cast<int>(0x80AF5704), "inflate() failed - incorrect data check\n"},
        {"empty", {}, 16, static_cast<int>(0x80AF5704), "inflate() failed - ???\n"},
    };
    for (auto& c : cases) {
        std::string printed;
        EXPECT_EQ(Run(c.stream, c.room, &printed), c.result) << c.name;
        EXPECT_EQ(printed, c.message) << c.name;
    }
}

TEST_F(DecompressTest, UnknownTypeTouchesNothing) {
    std::string printed;
    EXPECT_EQ(Run(stream, 16, &printed, DecompressType_None), static_cast<int>(0x80AF5700));
    EXPECT_EQ(printed, "Error: decompress type unknown\n");
    // The 17 characters are the 16 of room plus the guard byte.
    EXPECT_EQ(std::string(destination.begin(), destination.end()), std::string(17, '#'));
}

TEST_F(DecompressTest, ThreadsTakeTurns) {
    // Each thread writes only its own result and output; the compressed stream is shared but only
    // read.
    int results[2] = {0, 0};
    std::vector<char> outputs[2] = {std::vector<char>(text.size()), std::vector<char>(text.size())};
    std::thread workers[2];
    for (int i = 0; i < 2; ++i)
        workers[i] = std::thread([&, i] {
            // A negative result ends the loop, so a later round cannot overwrite a failure.
            for (int round = 0; round < 20 && results[i] >= 0; ++round)
                results[i] =
                    Decompress(outputs[i].data(), static_cast<unsigned>(text.size()), stream.data(),
                               static_cast<unsigned>(stream.size()), DecompressType_Zlib);
        });
    for (auto& worker : workers) worker.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(results[i], static_cast<int>(text.size()));
        EXPECT_EQ(std::string(outputs[i].begin(), outputs[i].end()), text);
    }
}

}  // namespace
