// The strict UTF-8 state machine (byte classes, states) and a per-byte transition table
// derived from it, shared by the validator and the collation.
#pragma once

#include <array>
#include <cstdint>

namespace Utf8Tables {

constexpr uint8_t kAccept = 0;
constexpr uint8_t kReject = 8;

constexpr std::array<uint8_t, 256> MakeByteRange() {
    std::array<uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        classes[b] = b <= 0x7F   ? 0
                     : b <= 0x8F ? 1
                     : b <= 0x9F ? 2
                     : b <= 0xBF ? 3
                     : b <= 0xC1 ? 4
                     : b <= 0xDF ? 5
                     : b == 0xE0 ? 6
                     : b <= 0xEC ? 7
                     : b == 0xED ? 8
                     : b <= 0xEF ? 9
                     : b == 0xF0 ? 10
                     : b <= 0xF3 ? 11
                     : b == 0xF4 ? 12
                                 : 13;
    }
    return classes;
}
inline constexpr std::array<uint8_t, 256> kByteRange = MakeByteRange();

// 9 states x 14 classes; 0 between characters, 8 rejects for good.
inline constexpr uint8_t kStateMachine[9][14] = {
    {0, 8, 8, 8, 8, 1, 2, 3, 4, 3, 5, 6, 7, 8},  // between characters
    {8, 0, 0, 0, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // one continuation byte left
    {8, 8, 8, 1, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // after 0xE0
    {8, 1, 1, 1, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // two continuation bytes left
    {8, 1, 1, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // after 0xED
    {8, 8, 3, 3, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // after 0xF0
    {8, 3, 3, 3, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // after 0xF1-0xF3
    {8, 3, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // after 0xF4
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},  // reject
};

// next = kTransition[state * 256 + byte]: one lookup per byte.
constexpr std::array<uint8_t, 9 * 256> MakeTransitions() {
    std::array<uint8_t, 9 * 256> next{};
    for (int state = 0; state < 9; ++state)
        for (int b = 0; b < 256; ++b) next[state * 256 + b] = kStateMachine[state][kByteRange[b]];
    return next;
}
inline constexpr std::array<uint8_t, 9 * 256> kTransition = MakeTransitions();

}  // namespace Utf8Tables
