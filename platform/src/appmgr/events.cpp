#include "appmgr/events.h"

#include <kiv/appmgr.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "core/run_settings.h"
#include "display/run_captures.h"

namespace kivhost::appmgr {
namespace {

// Frames a program may go on after its quit request before the host ends it.
constexpr uint64_t kQuitGrace = 600;

struct EventQueue {
    std::mutex mutex;
    std::deque<int32_t> events;
    long long frame_limit = 0;
    bool listened = false;  // the program has looked at its events
    bool handlers_installed = false;
};

EventQueue& Queue() {
    static EventQueue* queue = new EventQueue;
    return *queue;
}

// Set by the signal handler, which may do nothing else; turned into a quit event by the
// next look at the queue.
std::atomic<int> g_quit_signals{0};

extern "C" void OnQuitSignal(int) {
    g_quit_signals.fetch_add(1);
}

void SetQuitSignalHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void TakeSignalsLocked(EventQueue& q) {
    for (int n = g_quit_signals.exchange(0); n > 0; --n)
        q.events.push_back(KIV_APP_EVENT_REQUEST_QUIT);
}

// A program that reads its events is asked to quit on SIGINT and SIGTERM; one that never
// does keeps the default, being ended by them.
void ListenLocked(EventQueue& q) {
    if (!q.handlers_installed) SetQuitSignalHandler(OnQuitSignal);
    q.handlers_installed = true;
    q.listened = true;
    TakeSignalsLocked(q);
}

}  // namespace

void PushEvent(int32_t code) {
    std::lock_guard lock(Queue().mutex);
    Queue().events.push_back(code);
}

int WaitingEvents() {
    EventQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    ListenLocked(q);
    return static_cast<int>(q.events.size());
}

bool TakeEvent(int32_t& code) {
    EventQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    ListenLocked(q);
    if (q.events.empty()) return false;
    code = q.events.front();
    q.events.pop_front();
    return true;
}

void OnFrame(uint64_t frame) {
    EventQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    if (q.frame_limit <= 0) return;
    uint64_t limit = static_cast<uint64_t>(q.frame_limit);
    if (frame == limit && !q.listened) {
        // Nothing would read a quit request: the run ends here, as asked.
        display::CaptureLastFrame(frame);
        std::fflush(nullptr);
        std::_Exit(0);
    }
    if (frame == limit) q.events.push_back(KIV_APP_EVENT_REQUEST_QUIT);
    if (frame == limit + kQuitGrace) {
        std::fprintf(stderr, "KIV_FRAMES=%llu: the program did not quit within %llu frames\n",
                     static_cast<unsigned long long>(limit),
                     static_cast<unsigned long long>(kQuitGrace));
        display::CaptureLastFrame(frame);
        std::_Exit(3);
    }
}

void StopEvents() {
    EventQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    if (q.handlers_installed) SetQuitSignalHandler(SIG_DFL);
    q.handlers_installed = false;
    q.listened = false;
    q.events.clear();
    g_quit_signals = 0;
}

void StartEvents() {
    EventQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    q.events.clear();
    g_quit_signals = 0;
    q.frame_limit = settings::FrameLimit();
    q.events.push_back(KIV_APP_EVENT_ON_ACTIVATE);
}

}  // namespace kivhost::appmgr
