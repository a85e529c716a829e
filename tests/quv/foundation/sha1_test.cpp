/*
 * Checks SHA-1 through its context calls, in the order Reset, Input any number of times, then
 * Result, and also checks the block functions underneath. Digests are compared as hex text with
 * known values, for whole input and for input cut into pieces, since the cut must not change the
 * result. Further tests cover padding, error codes and the agreement of the portable block
 * function with the one chosen as fastest.
 */
#include "misc/hash/sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "misc/hash/sha1_blocks.h"

namespace {

std::string Hex(const uint8_t* digest) {
    std::string text;
    // Two hex digits and the terminator that snprintf writes.
    char pair[3];
    for (int i = 0; i < SHA1HashSize; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// Hashes `repeat` copies of `text`, fed in pieces of `piece` bytes.
std::string Digest(const std::string& text, unsigned repeat = 1, size_t piece = 0) {
    SHA1Context context;
    EXPECT_EQ(SHA1Reset(&context), shaSuccess);
    std::string all;
    for (unsigned i = 0; i < repeat; ++i) all += text;
    // Zero means everything in one call. Empty text still gets a step of 1, although the loop then
    // never runs and Result follows Reset directly.
    if (piece == 0) piece = all.size() ? all.size() : 1;
    for (size_t at = 0; at < all.size(); at += piece) {
        // The last piece may be shorter: a million bytes in pieces of 7 leave 1 byte over.
        size_t n = std::min(piece, all.size() - at);
        EXPECT_EQ(SHA1Input(&context, reinterpret_cast<const uint8_t*>(all.data() + at),
                            static_cast<unsigned>(n)),
                  shaSuccess);
    }
    uint8_t digest[SHA1HashSize];
    EXPECT_EQ(SHA1Result(&context, digest), shaSuccess);
    return Hex(digest);
}

TEST(Sha1, StandardVectors) {
    struct Case {
        std::string text;
        unsigned repeat;
        const char* digest;
    } cases[] = {
        {"abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"0123456701234567012345670123456701234567012345670123456701234567", 10,
         "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Digest(c.text, c.repeat), c.digest) << c.text.substr(0, 8);
        // Fed in odd pieces, crossing block boundaries.
        EXPECT_EQ(Digest(c.text, c.repeat, 7), c.digest) << c.text.substr(0, 8);
    }
}

// Padding adds one marker byte and an 8-byte length. 55 + 1 + 8 = 64 just fills a block, while 56
// needs a second one. At 63 the marker takes the last free byte, and at 64 the padding forms a
// block of its own.
TEST(Sha1, PaddingBoundaries) {
    // Lengths around the point where the length no longer fits in the last block.
    struct Case {
        size_t length;
        const char* digest;
    } cases[] = {
        {55, "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {56, "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {63, "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {64, "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    };
    for (auto const& c : cases) EXPECT_EQ(Digest(std::string(c.length, 'a')), c.digest) << c.length;
}

TEST(Sha1, StateErrors) {
    SHA1Context context;
    uint8_t digest[SHA1HashSize], again[SHA1HashSize];
    const uint8_t byte = 'x';
    EXPECT_EQ(SHA1Reset(nullptr), shaNull);
    // An empty input succeeds before the pointers are looked at; with a length of 1, null data is
    // an error.
    EXPECT_EQ(SHA1Input(nullptr, nullptr, 0), shaSuccess);
    SHA1Reset(&context);
    EXPECT_EQ(SHA1Input(&context, nullptr, 1), shaNull);
    EXPECT_EQ(SHA1Result(&context, nullptr), shaNull);
    SHA1Input(&context, reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(SHA1Result(&context, digest), shaSuccess);
    // Asking again returns the same digest; the message must not be padded a second time.
    EXPECT_EQ(SHA1Result(&context, again), shaSuccess);
    EXPECT_EQ(Hex(again), Hex(digest));
    EXPECT_EQ(SHA1Input(&context, &byte, 1), shaStateError);
    // The error sticks: after the rejected input even Result fails, though it worked just before.
    EXPECT_EQ(SHA1Result(&context, again), shaStateError);
    EXPECT_EQ(SHA1Input(&context, &byte, 1), shaStateError);
}

TEST(Sha1, BlockFunctionsAgree) {
    // An odd number of blocks, so a function that handles several at once also meets a remainder.
    std::vector<uint8_t> data(64 * 37);
    uint32_t seed = 12345;
    // The fixed seed makes the data repeatable. The top byte is used because the low bits of such
    // a generator repeat after short periods.
    for (auto& b : data) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    // Block functions continue from the state they are given, so any equal starting values will
    // do.
    uint32_t portable[5] = {1, 2, 3, 4, 5};
    uint32_t fastest[5] = {1, 2, 3, 4, 5};
    sha1_detail::process_blocks_portable(portable, data.data(), 37);
    // Where the chosen function is the portable one, this compares it with itself.
    sha1_detail::fastest_block_function()(fastest, data.data(), 37);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(portable[i], fastest[i]) << i;
}

}  // namespace
