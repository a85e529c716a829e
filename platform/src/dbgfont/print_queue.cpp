// The debug font's print queue: a bounded list under one lock, and the print call on it.
#include "dbgfont/print_queue.h"

#include <kiv/testing.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kivhost::dbgfont {
namespace {

struct PrintQueue {
    std::mutex mutex;
    std::vector<QueuedPrint> prints;
};

PrintQueue& Prints() {
    // Allocated once and never freed, so threads that still print or flush while the process ends
    // find a live mutex and list.
    static PrintQueue* queue = new PrintQueue;
    return *queue;
}

}  // namespace

bool Queue(const QueuedPrint& print) {
    PrintQueue& queue = Prints();
    std::lock_guard lock(queue.mutex);
    // A full queue refuses the new print and keeps the older ones.
    if (queue.prints.size() >= KIV_DBGFONT_QUEUE_SIZE) return false;
    queue.prints.push_back(print);
    return true;
}

std::vector<QueuedPrint> TakeAll() {
    PrintQueue& queue = Prints();
    std::lock_guard lock(queue.mutex);
    std::vector<QueuedPrint> taken;
    // The swap empties the queue in one short step, so the caller can draw the prints without
    // holding this lock.
    taken.swap(queue.prints);
    return taken;
}

}  // namespace kivhost::dbgfont

extern "C" {

int kivDbgFontPrint(KivInt32 x, KivInt32 y, KivUInt32 colour, const char* text) {
    if (!text) return KIV_DBGFONT_ERROR_INVALID_POINTER;
    kivhost::dbgfont::QueuedPrint print{x, y, colour, {}};
    // The braces above zero the text, and at most size - 1 bytes are copied, so a longer text is
    // cut and still ends in a zero byte.
    std::strncpy(print.text, text, sizeof print.text - 1);
    return kivhost::dbgfont::Queue(print) ? 0 : KIV_DBGFONT_ERROR_QUEUE_FULL;
}

KivUInt32 kivTestTakeDbgFontPrints(KivTestDbgFontPrint* out, KivUInt32 capacity) {
    // This empties the queue whatever the capacity: with five prints and room for three, the
    // oldest three are returned and the other two are gone.
    const std::vector<kivhost::dbgfont::QueuedPrint> taken = kivhost::dbgfont::TakeAll();
    const KivUInt32 count = std::min<KivUInt32>(capacity, KivUInt32(taken.size()));
    for (KivUInt32 i = 0; i < count; ++i) {
        out[i].x = taken[i].x;
        out[i].y = taken[i].y;
        out[i].colour = taken[i].colour;
        std::memcpy(out[i].text, taken[i].text, sizeof out[i].text);
    }
    return count;
}

}  // extern "C"
