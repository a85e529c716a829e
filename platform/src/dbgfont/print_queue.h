// The debug font's print queue, shared by the print call, the frame-buffer flush and tests.
#pragma once

#include <kiv/dbgfont.h>

#include <vector>

namespace kivhost::dbgfont {

struct QueuedPrint {
    int32_t x;
    int32_t y;
    uint32_t colour;
    char text[KIV_DBGFONT_TEXT_SIZE];
};

// Adds one print; false when the queue is full.
bool Queue(const QueuedPrint& print);
// Everything queued, oldest first; the queue is empty afterwards.
std::vector<QueuedPrint> TakeAll();

}  // namespace kivhost::dbgfont
