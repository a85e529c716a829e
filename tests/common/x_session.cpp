// The X server a test starts, the program it runs in a window and the XTest events it sends.
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

// Runs a program in a window on a private X server and drives it with synthetic input. XServer
// spawns Xvfb, learns its display number through a pipe and opens one connection, which
// WindowedProgram shares for finding the window, sending input and taking pictures. A reader
// thread collects the program's output under a mutex, while X calls stay on the caller's thread.
// The window is tracked from queued events, so FollowWindow runs before input is sent or a picture
// is taken. The server must outlive its programs, which keep a reference to it.
extern char** environ;

namespace kivtest {
namespace {

using Clock = std::chrono::steady_clock;

// Real time passes here, for the hold of a key or the pause between two polls.
void Hold(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The keyboard keys the program's window reads as the console's buttons.
KeySym KeyOfButton(const std::string& button) {
    static const std::map<std::string, KeySym> keys = {
        {"up", XK_Up},   {"down", XK_Down}, {"left", XK_Left},    {"right", XK_Right},
        {"cross", XK_x}, {"circle", XK_c},  {"square", XK_v},     {"triangle", XK_z},
        {"l", XK_q},     {"r", XK_w},       {"start", XK_Return}, {"select", XK_BackSpace},
    };
    const auto key = keys.find(button);
    // An unknown name gives NoSymbol rather than an error.
    return key == keys.end() ? NoSymbol : key->second;
}

// The environment of a started program: ours without the KIV_ settings, then `settings`.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    // DISPLAY is dropped too, so the child cannot land on the display the tests were started from;
    // a caller that wants one passes it in `settings`.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "KIV_", 4) != 0 && std::strncmp(*entry, "DISPLAY=", 8) != 0)
            environment.push_back(*entry);
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

// Starts a program found through PATH and returns its pid, or -1. Input comes from /dev/null; a
// negative `out` or `err` leaves that stream inherited, and an empty `folder` keeps the current
// one.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int out, int err, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The duplicate made in the child has no close-on-exec flag, so the stream survives the exec
    // while the O_CLOEXEC original is closed.
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args, env;
    // The pointers lead into the strings of the two parameters, which outlive the call. The casts
    // are needed because posix_spawnp takes char* without writing through it.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child within the deadline; its exit status, -1 when killed or still running.
int Reap(pid_t pid, Deadline deadline) {
    const auto end = Clock::now() + deadline;
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A successful wait also removes the child from the process table, so its pid must not be
        // signalled afterwards.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 || Clock::now() >= end) return -1;
        Hold(10);
    }
}

// Asks with SIGTERM, allows five seconds, then kills and reaps.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    // Reap returns -1 for a child that died of the signal as well as for one still running. Signal
    // 0 tells them apart: once the child has been reaped, kill fails and no SIGKILL follows.
    if (Reap(pid, std::chrono::seconds(5)) == -1 && kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        Reap(pid, std::chrono::seconds(5));
    }
}

// The next X event within the deadline; false when none came.
bool NextEvent(Display* display, XEvent* event, Clock::time_point end) {
    // XPending comes before poll because Xlib may already have read events into its own queue,
    // where the socket would no longer show them. It also flushes requests waiting to be sent. A
    // queued event is returned even when `end` has passed.
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return false;
        pollfd wake{ConnectionNumber(display), POLLIN, 0};
        poll(&wake, 1, int(left.count()));
    }
    XNextEvent(display, event);
    return true;
}

// The process id the window's owner recorded on it, or -1 when the property is missing or has
// another shape.
long WindowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    // Xlib can allocate data even when the type or count does not fit, so it is freed apart from
    // the check above.
    if (data) XFree(data);
    return pid;
}

// Xlib's default handler would end the whole test process on such an error.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;  // a window that went away while we looked at it
}

}  // namespace

// Owns the X connection and closes it when released, including when the constructor gives up after
// opening it.
struct XServer::Connection {
    Display* display = nullptr;
    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

XServer::XServer() {
    // On failure the constructor leaves why_ set and connection_ empty instead of throwing.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        why_ = "no pipe";
        return;
    }
    // Xvfb picks a free display and writes its number once it accepts clients.
    const int keep = dup(ready[1]);  // without O_CLOEXEC: the server inherits it
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The child gets the number of the inherited descriptor on its command line. -noreset keeps
    // the server from resetting when its last client leaves.
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(keep), "-screen", "0", "1280x800x24",
                  "-nolisten", "tcp", "-noreset"},
                 ProgramEnvironment({}), quiet, quiet, "");
    close(quiet);
    // Both write ends held here must go; otherwise the read below would not see the end of the
    // pipe if the server died early.
    close(keep);
    close(ready[1]);
    std::string number;
    pollfd wake{ready[0], POLLIN, 0};
    char c;
    // Reads one byte at a time up to the newline, waiting up to 30 seconds for each. The text "99"
    // and a newline give the display name ":99".
    while (pid_ > 0 && poll(&wake, 1, 30000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    if (pid_ <= 0 || number.empty()) {
        why_ = pid_ <= 0 ? "Xvfb cannot be started" : "Xvfb did not answer";
        return;
    }
    name_ = ":" + number;
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(name_.c_str());
    int event, error, major, minor;
    if (!connection->display ||
        !XTestQueryExtension(connection->display, &event, &error, &major, &minor)) {
        why_ = "no XTest on " + name_;
        return;
    }
    // Applies to the whole process, not just to this connection.
    XSetErrorHandler(IgnoreErrors);
    connection_ = std::move(connection);
}

XServer::~XServer() {
    // The connection closes while the server still runs; Xlib treats a lost server as a fatal
    // error and ends the process.
    connection_.reset();
    if (pid_ > 0) Stop(pid_);
}

WindowedProgram::WindowedProgram(XServer& server, const std::string& program,
                                 const std::filesystem::path& runRoot,
                                 const std::vector<std::string>& settings)
    : server_(server) {
    if (!server.Ok()) return;
    Display* display = server.connection_->display;
    // Told of every window mapped from now on, the program's among them.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        return;
    }
    std::vector<std::string> all = {"KIV_ROOT=" + runRoot.string(), "KIV_DISPLAY=window",
                                    "KIV_VBLANK=realtime", "DISPLAY=" + server.DisplayName()};
    all.insert(all.end(), settings.begin(), settings.end());
    pid_ = Spawn({program}, ProgramEnvironment(all), out[1], err[1], runRoot.string());
    // With the parent's write ends closed, the reader sees the end of the streams once the program
    // and whatever inherited them are gone.
    close(out[1]);
    close(err[1]);
    if (pid_ <= 0) {
        close(out[0]), close(err[0]);
        return;
    }
    // From here the thread owns both read ends and closes them.
    reader_ = std::thread(&WindowedProgram::ReadOutput, this, out[0], err[0]);
}

WindowedProgram::~WindowedProgram() {
    // The program ends first, since the reader returns only when both streams have ended; joining
    // first would wait on a running program.
    if (pid_ > 0) Stop(pid_);
    if (reader_.joinable()) reader_.join();
}

void WindowedProgram::ReadOutput(int out, int err) {
    // Watching both streams in one poll keeps the program from blocking on a full pipe while the
    // other is being read.
    pollfd streams[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    int open = 2;
    while (open > 0 && poll(streams, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || !streams[i].revents) continue;
            char buffer[4096];
            const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(streams[i].fd);
                // poll skips negative descriptors, so the finished stream drops out while the
                // other goes on.
                streams[i].fd = -1;
                --open;
                continue;
            }
            std::lock_guard lock(mutex_);
            (i == 0 ? output_ : errors_).append(buffer, size_t(n));
            // Wakes WaitForOutput to search again with the new bytes.
            grown_.notify_all();
        }
    }
}

// Brings window_ up to date. With a known window it handles the events already queued and returns;
// without one it waits for the program's window until `until`. Passing the current time makes it a
// check without waiting.
void WindowedProgram::FollowWindow(std::chrono::steady_clock::time_point until) {
    Display* display = server_.connection_->display;
    XEvent event;
    while (XPending(display) || !window_) {
        if (!NextEvent(display, &event, until)) return;
        // Root events cover other clients' windows too, so the recorded process id picks out the
        // program's own.
        if (event.type == MapNotify && WindowPid(display, event.xmap.window) == pid_) {
            window_ = event.xmap.window;
            Window child;
            // Input is sent in screen coordinates, so the window's origin on the root is needed.
            // It is read at mapping time and not refreshed if the window moves later.
            XTranslateCoordinates(display, window_, DefaultRootWindow(display), 0, 0, &windowX_,
                                  &windowY_, &child);
            // Synthetic keys go to the focused window, so the focus is set explicitly here.
            XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
            MovePointer(4, 4);
            XSync(display, False);
        } else if ((event.type == UnmapNotify && event.xunmap.window == window_) ||
                   (event.type == DestroyNotify && event.xdestroywindow.window == window_)) {
            window_ = 0;
        }
    }
}

bool WindowedProgram::WaitForWindow(Deadline deadline) {
    if (pid_ <= 0) return false;
    FollowWindow(Clock::now() + deadline);
    return window_ != 0;
}

std::string WindowedProgram::Output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

std::string WindowedProgram::Errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
}

// Searches standard output from byte `from`. With "ready\n" already read, `from` 6 skips that line
// and waits for a later "ready". Both a timeout and a program that has ended without printing it
// give false.
bool WindowedProgram::WaitForOutput(const std::string& text, size_t from, Deadline deadline) {
    std::unique_lock lock(mutex_);
    return grown_.wait_for(lock, deadline, [&] {
        return output_.size() > from && output_.find(text, from) != std::string::npos;
    });
}

void WindowedProgram::MovePointer(int x, int y) {
    Display* display = server_.connection_->display;
    // Window coordinates become screen ones: with the origin at 100,50 the point 4,4 is sent as
    // 104,54.
    XTestFakeMotionEvent(display, DefaultScreen(display), windowX_ + x, windowY_ + y, 0);
    XFlush(display);
}

void WindowedProgram::Press(const std::string& button, int holdMs) {
    FollowWindow(Clock::now());
    Display* display = server_.connection_->display;
    const KeyCode key = XKeysymToKeycode(display, KeyOfButton(button));
    if (!key) return;
    XTestFakeKeyEvent(display, key, True, 0);
    // Flushed before the hold; otherwise press and release could leave the buffer together and the
    // key would be down for no time.
    XFlush(display);
    Hold(holdMs);
    XTestFakeKeyEvent(display, key, False, 0);
    XFlush(display);
}

void WindowedProgram::Click(int x, int y, int holdMs) {
    FollowWindow(Clock::now());
    Display* display = server_.connection_->display;
    MovePointer(x, y);
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    Hold(holdMs);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

void WindowedProgram::Drag(int x0, int y0, int x1, int y1, int ms) {
    FollowWindow(Clock::now());
    Display* display = server_.connection_->display;
    constexpr int kSteps = 12;
    MovePointer(x0, y0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XFlush(display);
    for (int i = 1; i <= kSteps; ++i) {
        Hold(ms / kSteps);
        // Computed from the start point each time, so rounding does not add up. From 10 to 100 the
        // first step gives 10 + 90 / 12 = 17 and the twelfth exactly 100. The hold is ms / 12, so
        // 300 ms gives 25 ms a step.
        MovePointer(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
    }
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

bool WindowedProgram::Capture(const std::filesystem::path& png, uint32_t width, uint32_t height) {
    Display* display = server_.connection_->display;
    XWindowAttributes attributes;
    FollowWindow(Clock::now());
    if (!window_ || !XGetWindowAttributes(display, window_, &attributes)) return false;
    const uint32_t w = uint32_t(attributes.width), h = uint32_t(attributes.height);
    // The picture is only ever scaled down. A smaller window would give some target pixels no
    // source pixel, and the average below would divide by zero.
    if (w < width || h < height) return false;
    XImage* image = XGetImage(display, window_, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) return false;
    // Brings a colour channel of whatever width to 0-255. With mask 0xF800 the shift is 11 and the
    // mask becomes 31, so a full channel gives 31 * 255 / 31 = 255.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return mask ? uint32_t((pixel >> shift) & mask) * 255 / uint32_t(mask) : 0;
    };
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Each target pixel averages its own block of source pixels, and neighbouring blocks
            // share an edge without overlap. From 1440 to 960 wide, pixel 0 takes column 0 and
            // pixel 1 takes columns 1 and 2. Adding count / 2 below rounds to nearest.
            const uint32_t left = x * w / width, right = (x + 1) * w / width;
            const uint32_t top = y * h / height, bottom = (y + 1) * h / height;
            uint32_t sum[3] = {0, 0, 0}, count = 0;
            for (uint32_t sy = top; sy < bottom; ++sy)
                for (uint32_t sx = left; sx < right; ++sx, ++count) {
                    const unsigned long pixel = XGetPixel(image, int(sx), int(sy));
                    sum[0] += channel(pixel, image->red_mask);
                    sum[1] += channel(pixel, image->green_mask);
                    sum[2] += channel(pixel, image->blue_mask);
                }
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(y) * width + x) * 3 + c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    XDestroyImage(image);
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = width;
    out.height = height;
    out.format = PNG_FORMAT_RGB;
    // Written beside and renamed, so that a reader never sees half a file.
    const std::filesystem::path partial = png.string() + ".part";
    // A row stride of 0 means tightly packed rows, as rgb is laid out.
    if (!png_image_write_to_file(&out, partial.c_str(), 0, rgb.data(), 0, nullptr)) return false;
    std::error_code error;
    std::filesystem::rename(partial, png, error);
    return !error;
}

void WindowedProgram::Close() {
    // Asks the program to close its window, which it may refuse or delay. window_ stays set until
    // FollowWindow reads the unmap or destroy event.
    if (!window_) return;
    Display* display = server_.connection_->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window_, False, NoEventMask, &event);
    XFlush(display);
}

// Removes the window from the test's side without asking the program, unlike Close, and forgets it
// at once.
void WindowedProgram::Destroy() {
    if (!window_) return;
    Display* display = server_.connection_->display;
    XDestroyWindow(display, window_);
    XSync(display, False);
    window_ = 0;
}

bool WindowedProgram::Running() {
    int status = 0;
    // A child not yet finished makes waitpid return 0, which counts as running.
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return pid_ > 0;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The pid has been reaped and may be reused, so it is cleared to keep the destructor from
    // signalling it. A later call returns false at once and exitStatus_ keeps the result.
    pid_ = -1;
    return false;
}

int WindowedProgram::WaitForExit(Deadline deadline) {
    const auto end = Clock::now() + deadline;
    while (Running() && Clock::now() < end) Hold(10);
    if (Running()) return -1;  // the destructor ends it
    // Joined before returning, so that Output and Errors hold everything the program wrote. A
    // program killed by a signal also gives -1 here, like one that is still running.
    if (reader_.joinable()) reader_.join();
    return exitStatus_;
}

}  // namespace kivtest
