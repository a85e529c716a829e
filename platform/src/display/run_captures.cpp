/*
 * Saves frames during a run in one of two ways: every Kth frame as it comes, or just the last one
 * when the process exits. StartRunCaptures chooses the way from the environment, and the other
 * calls follow the shared state under its mutex, which stays held while a PNG is written.
 */
#include "display/run_captures.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/run_settings.h"
#include "core/settings.h"
#include "display/capture.h"
#include "display/vblank.h"

namespace kivhost::display {
namespace {

struct RunCaptures {
    std::mutex mutex;
    std::string folder;
    long long every = 0;
    bool last = false;  // "last.png" still to write when the run ends
    bool script_captures = false;
    bool told_every = false;
};

RunCaptures& State() {
    static RunCaptures* state = new RunCaptures;  // written from the exit handler
    return *state;
}

bool Write(const std::string& path) {
    std::string error;
    if (WritePng(path, ShownFrame(), error)) return true;
    std::fprintf(stderr, "capture %s: %s\n", path.c_str(), error.c_str());
    return false;
}

void CaptureAtExit() {
    CaptureLastFrame(VblankCount());
}

}  // namespace

void StartRunCaptures() {
    RunCaptures& s = State();
    std::lock_guard lock(s.mutex);
    s.folder = Setting("KIV_CAPTURE_DIR");
    s.every = s.folder.empty() ? 0 : settings::CaptureEvery();
    // Without a folder both ways are off; with one, last.png is meant only when no interval is
    // set.
    s.last = !s.folder.empty() && s.every == 0;
    s.told_every = false;
    // The static initialiser registers the exit handler once, however many times captures are
    // started.
    static bool registered = (std::atexit(CaptureAtExit), true);
    (void)registered;
}

void SetScriptCaptures(bool script_captures) {
    RunCaptures& s = State();
    std::lock_guard lock(s.mutex);
    s.script_captures = script_captures;
}

void CaptureAtVblank(uint64_t frame) {
    RunCaptures& s = State();
    std::lock_guard lock(s.mutex);
    // The zero test must come first, as it guards the remainder. An interval of 60 writes frames
    // 60, 120 and so on.
    if (s.every == 0 || frame % static_cast<uint64_t>(s.every) != 0) return;
    char name[32];
    // Frame 60 becomes "/frame_000060.png". The longest 64-bit number has 20 digits, which with
    // the other characters and the final zero fills the 32 bytes exactly.
    std::snprintf(name, sizeof name, "/frame_%06llu.png", static_cast<unsigned long long>(frame));
    // The notice waits for the first file that was really written; failures are reported by Write
    // each time.
    if (Write(s.folder + name) && !s.told_every) {
        std::fprintf(stderr, "capture: every %lld frames into %s/frame_NNNNNN.png\n", s.every,
                     s.folder.c_str());
        s.told_every = true;
    }
}

void CaptureLastFrame(uint64_t frame) {
    RunCaptures& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.last || s.script_captures) return;
    // Cleared before writing, so a later call, such as the one at exit, does not write the file
    // again, even after a failure.
    s.last = false;
    std::string path = s.folder + "/last.png";
    if (Write(path))
        std::fprintf(stderr, "capture: the last frame (%llu) is %s\n",
                     static_cast<unsigned long long>(frame), path.c_str());
}

void StopRunCaptures() {
    RunCaptures& s = State();
    std::lock_guard lock(s.mutex);
    s.folder.clear();
    s.every = 0;
    // The exit handler stays registered but finds nothing to write.
    s.last = false;
}

}  // namespace kivhost::display
