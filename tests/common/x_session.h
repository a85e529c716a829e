// An X server of the test's own and programs in windows on it, driven the way a person drives
// them: keys and clicks as XTest events held for given times, the window captured to PNG.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivtest {

using Deadline = std::chrono::milliseconds;

// Xvfb on a display no other server holds, answering before the constructor returns.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False with the reason in Why() when Xvfb is missing or did not answer.
    bool Ok() const { return connection_ != nullptr; }
    const std::string& Why() const { return why_; }
    const std::string& DisplayName() const { return name_; }

private:
    friend class WindowedProgram;
    pid_t pid_ = -1;
    std::string name_;
    std::string why_;
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

// A program started on the server with its window, in a run root of the test's own.
class WindowedProgram {
public:
    // `settings`: "NAME=value" beyond those of the run (KIV_ROOT, KIV_DISPLAY=window, a real
    // time vertical blank, DISPLAY); the test's own KIV_ settings are not passed on.
    WindowedProgram(XServer& server, const std::string& program,
                    const std::filesystem::path& runRoot,
                    const std::vector<std::string>& settings = {});
    // Ends the program when it still runs.
    ~WindowedProgram();
    WindowedProgram(const WindowedProgram&) = delete;
    WindowedProgram& operator=(const WindowedProgram&) = delete;

    // Until the program's window is mapped; it then has the keyboard and the pointer (and so
    // does a window that replaces it).
    bool WaitForWindow(Deadline deadline = std::chrono::seconds(60));

    // Standard output and standard error so far.
    std::string Output() const;
    std::string Errors() const;
    // Until `text` appears in the standard output after its first `from` bytes.
    bool WaitForOutput(const std::string& text, size_t from = 0,
                       Deadline deadline = std::chrono::seconds(60));

    // A button as the input scripts name it ("cross", "up", "start", "l", ...) pressed on the
    // keyboard and held for `holdMs`.
    void Press(const std::string& button, int holdMs = 120);
    // The front panel touched at screen pixel (x, y) for `holdMs`.
    void Click(int x, int y, int holdMs = 120);
    // A finger drawn across the front panel in `ms`.
    void Drag(int x0, int y0, int x1, int y1, int ms = 300);

    // The window's pixels written as an RGB PNG of `width` x `height` (each pixel the mean of
    // the window's pixels it covers); false when the window cannot be read.
    bool Capture(const std::filesystem::path& png, uint32_t width, uint32_t height);

    // The window closed as its close button does.
    void Close();
    // The window destroyed from outside, as another client may do it.
    void Destroy();
    // Until the program ends; its exit status, -1 when it was killed or did not end in time.
    int WaitForExit(Deadline deadline = std::chrono::seconds(60));
    // False once the program has ended (its status is then kept for WaitForExit).
    bool Running();

private:
    void ReadOutput(int out, int err);
    void MovePointer(int x, int y);
    // Takes the X events so far (waiting until `until` while there is no window): the program
    // may map a window and replace it by another (for a different visual); the last one counts.
    void FollowWindow(std::chrono::steady_clock::time_point until);

    XServer& server_;
    pid_t pid_ = -1;
    int exitStatus_ = -1;
    unsigned long window_ = 0;
    int windowX_ = 0, windowY_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable grown_;
    std::string output_, errors_;
};

}  // namespace kivtest
