// What the screen shows: the frame buffer the program set, copied out of its memory when
// it takes effect, so later writes to that memory do not change a shown frame.
#pragma once

#include <cstdint>
#include <vector>

namespace kivhost::display {

struct Frame {
    std::vector<uint8_t> rgba;  // width * height * 4, rows packed
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t serial = 0;  // grows with every frame taken
};

// Shows the memory now, or at the next vertical blank when `at_next_vblank`.
void SetFrameBuffer(const void* base, uint32_t pitch, uint32_t width, uint32_t height,
                    bool at_next_vblank);

// At a vertical blank: a frame buffer set for the next blank takes effect.
void LatchPending();

// A copy of the frame on the screen (empty before the first one).
Frame ShownFrame();

void ResetScreen();

}  // namespace kivhost::display
