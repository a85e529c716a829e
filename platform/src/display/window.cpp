/*
 * Runs an SDL window on a thread of its own, beside the threads that run the program and its
 * blanks. StartWindow starts that thread and waits until it reports whether a window opened. From
 * then on PresentInWindow only marks a frame as due, and the thread's loop fetches the frame from
 * the screen and draws it. The same loop turns SDL events into button, stick and touch input,
 * application events and keyboard service text. Both sides share one WindowState under its mutex.
 * StopWindow ends the loop and waits for SDL's teardown, after which a window can be started
 * again.
 */
#include "display/window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <kiv/appmgr.h>
#include <kiv/ctrl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "appmgr/events.h"
#include "display/screen.h"
#include "input/devices.h"
#include "session/script_runner.h"

namespace kivhost::display {
namespace {

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 544;

// The mutex guards everything here but stop, which is atomic so that the loop can test it without
// locking.
struct WindowState {
    std::mutex mutex;
    std::condition_variable started;
    // Joinable from StartWindow until StopWindow takes it, even when opening failed and Run has
    // already returned; both functions use that to tell whether there is a thread to deal with.
    std::thread thread;
    bool start_done = false;
    bool open = false;
    std::atomic<bool> stop{false};
    // A frame is due for drawing. It is a flag and not a count, so blanks that pass while the
    // thread is busy collapse into one drawing of the latest frame.
    bool dirty = false;
};

WindowState& State() {
    static WindowState* state = new WindowState;  // stopped at exit, never destroyed
    return *state;
}

// The X window behind ours, and whether it went away under us (destroyed from outside): Xlib's
// own error handler would end the process from the window thread, in the middle of a frame.
std::atomic<unsigned long> g_x_window{0};
std::atomic<bool> g_x_window_gone{false};

// Any X error that names our window is taken to mean that the window is gone, and Run acts on the
// flag at its next turn. Other errors are printed and the process goes on. Returning is enough, as
// Xlib ignores the value.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->resourceid != 0 && error->resourceid == g_x_window) {
        g_x_window_gone = true;
        return 0;
    }
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "window: X error %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
    return 0;
}

// Under X the window's errors come to us instead; elsewhere nothing changes.
void WatchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be filled in before the
    // call below.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_x_window = info.info.x11.window;
    g_x_window_gone = false;
    // The handler is one for the whole process, so errors of other X users in it arrive there too;
    // the window id is stored first so that the handler can tell them apart.
    XSetErrorHandler(OnXError);
}

// Scancodes name physical key positions, so the mapping stays in place whatever the keyboard
// layout. 0 means that the key is no button, which Handle tests before pressing anything.
uint32_t ButtonOfKey(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_UP:
            return KIV_CTRL_UP;
        case SDL_SCANCODE_DOWN:
            return KIV_CTRL_DOWN;
        case SDL_SCANCODE_LEFT:
            return KIV_CTRL_LEFT;
        case SDL_SCANCODE_RIGHT:
            return KIV_CTRL_RIGHT;
        case SDL_SCANCODE_X:
            return KIV_CTRL_CROSS;
        case SDL_SCANCODE_C:
            return KIV_CTRL_CIRCLE;
        case SDL_SCANCODE_V:
            return KIV_CTRL_SQUARE;
        case SDL_SCANCODE_Z:
            return KIV_CTRL_TRIANGLE;
        case SDL_SCANCODE_Q:
            return KIV_CTRL_L;
        case SDL_SCANCODE_W:
            return KIV_CTRL_R;
        case SDL_SCANCODE_RETURN:
            return KIV_CTRL_START;
        case SDL_SCANCODE_BACKSPACE:
            return KIV_CTRL_SELECT;
        default:
            return 0;
    }
}

uint32_t ButtonOfPad(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KIV_CTRL_CROSS;
        case SDL_CONTROLLER_BUTTON_B:
            return KIV_CTRL_CIRCLE;
        case SDL_CONTROLLER_BUTTON_X:
            return KIV_CTRL_SQUARE;
        case SDL_CONTROLLER_BUTTON_Y:
            return KIV_CTRL_TRIANGLE;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KIV_CTRL_L;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KIV_CTRL_R;
        case SDL_CONTROLLER_BUTTON_START:
            return KIV_CTRL_START;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KIV_CTRL_SELECT;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KIV_CTRL_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KIV_CTRL_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KIV_CTRL_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KIV_CTRL_RIGHT;
        default:
            return 0;
    }
}

// The shell's mode events from the keyboard: F1 vexmo A, F2 vexmo B; 0 for other keys.
int32_t AppEventOfKey(SDL_Scancode key) {
    if (key == SDL_SCANCODE_F1) return KIV_APP_EVENT_ON_VEXMO_A;
    if (key == SDL_SCANCODE_F2) return KIV_APP_EVENT_ON_VEXMO_B;
    return 0;
}

// Typed text and Enter also go to the keyboard service, which takes them while it is open.
void ToKeyboardService(const char* action, const char* text) {
    // Built as the same kind of event that an input script produces, so typed and scripted text
    // take one path through script::Apply.
    script::Event e;
    e.verb = script::Verb::Ime;
    e.word = action;
    e.text = text;
    script::Apply(e);
}

// A controller axis (-32768 to 32767) as a stick byte (0 to 255).
uint8_t StickByte(int16_t axis) {
    // Shifted to 0..65535 first, then the high byte is kept: -32768 gives 0, the centre 0 gives
    // 128 and 32767 gives 255. The sum is made in int, as it would not fit in 16 bits.
    return uint8_t((int(axis) + 32768) >> 8);
}

// An axis event carries one axis, but SetStick takes both, so the two current values are read from
// the controller.
void MoveStick(SDL_GameController* pad, int stick) {
    SDL_GameControllerAxis x = stick == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
    SDL_GameControllerAxis y = stick == 0 ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
    input::SetStick(stick, StickByte(SDL_GameControllerGetAxis(pad, x)),
                    StickByte(SDL_GameControllerGetAxis(pad, y)));
}

// The window's input: the mouse is one finger of the front panel, or of the rear one while
// shift is held; a game controller drives the buttons and sticks.
struct WindowInput {
    // The left button went down and its touch has not been lifted yet; motion and release count
    // only while this is set.
    bool down = false;
    // 0 is the front panel, 1 the rear one. Chosen at the press and kept until the release.
    int port = 0;
    // Lets a focus gain through only after a loss, so the focus a new window gets at first sends
    // no activate event.
    bool lost_focus = false;
    SDL_GameController* pad = nullptr;
};

// Positions are in the 960x544 logical size, to which SDL maps mouse events. In the bars around a
// letterboxed picture they fall outside it, so x = -20 becomes 0 and x = 1000 becomes 959.
void Touch(WindowInput& m, int x, int y) {
    input::TouchDown(m.port, 0, std::clamp(x, 0, kScreenWidth - 1),
                     std::clamp(y, 0, kScreenHeight - 1));
}

// Runs on the window thread, one event at a time; m carries what has to last from one event to the
// next.
void Handle(const SDL_Event& e, WindowInput& m) {
    switch (e.type) {
        case SDL_QUIT:
            appmgr::PushEvent(KIV_APP_EVENT_REQUEST_QUIT);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its down event; only the first one is a press.
            if (e.key.repeat) break;
            if (uint32_t b = ButtonOfKey(e.key.keysym.scancode))
                e.type == SDL_KEYDOWN ? input::PressButtons(b) : input::ReleaseButtons(b);
            // Return acts twice: as the START button above and as Enter for the keyboard service.
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RETURN)
                ToKeyboardService("enter", "");
            if (e.type == SDL_KEYDOWN)
                if (int32_t code = AppEventOfKey(e.key.keysym.scancode)) appmgr::PushEvent(code);
            break;
        case SDL_TEXTINPUT:
            ToKeyboardService("type", e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            m.down = true;
            // Shift is read at the press alone. Releasing it in mid-drag must not change the
            // panel, or the touch would be lifted from a port where it never went down.
            m.port = (SDL_GetModState() & KMOD_SHIFT) ? 1 : 0;
            Touch(m, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (m.down) Touch(m, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !m.down) break;
            m.down = false;
            input::TouchUp(m.port, 0);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The first controller is used and later ones are ignored while it is open. Here which
            // is a device index, whereas the removal event below carries an instance id, hence the
            // lookup there.
            if (!m.pad) m.pad = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m.pad &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m.pad)) == e.cdevice.which) {
                SDL_GameControllerClose(m.pad);
                m.pad = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (uint32_t b = ButtonOfPad(e.cbutton.button))
                e.type == SDL_CONTROLLERBUTTONDOWN ? input::PressButtons(b)
                                                   : input::ReleaseButtons(b);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (m.pad) {
                bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                            e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
                bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX ||
                             e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
                // Triggers are axes too and match neither stick, so they are ignored.
                if (left || right) MoveStick(m.pad, left ? 0 : 1);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                m.lost_focus = true;
                appmgr::PushEvent(KIV_APP_EVENT_ON_DEACTIVATE);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && m.lost_focus) {
                m.lost_focus = false;
                appmgr::PushEvent(KIV_APP_EVENT_ON_ACTIVATE);
            }
            break;
        default:
            break;
    }
}

void Show(SDL_Renderer* renderer, SDL_Texture*& texture, int& tw, int& th) {
    // A copy of its own, so the program can set new frames while this one is uploaded. The call
    // can wait for deferred memory to be filled, so it is made without the window's mutex.
    Frame f = ShownFrame();
    // No frame has been set yet.
    if (f.width == 0) return;
    // The texture is kept between frames and made anew only when the frame size changes, or when
    // the last attempt to create it failed.
    if (!texture || tw != int(f.width) || th != int(f.height)) {
        if (texture) SDL_DestroyTexture(texture);
        // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, which is the
        // order of Frame::rgba.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                    f.width, f.height);
        tw = f.width;
        th = f.height;
    }
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, f.rgba.data(), int(f.width) * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// The body of the window thread. SDL is set up, used and torn down here, so that window, renderer
// and events stay on one thread.
void Run(WindowState& s) {
    // SDL_MAIN_HANDLED leaves the program's main alone, so SDL must be told that it may
    // initialise.
    SDL_SetMainReady();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (ok)
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: keyboard and mouse work without
    if (ok)
        window = SDL_CreateWindow("kiv", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  kScreenWidth, kScreenHeight, SDL_WINDOW_RESIZABLE);
    if (window) renderer = SDL_CreateRenderer(window, -1, 0);
    // A failure at any earlier step leaves the renderer null, so this one test covers them all.
    ok = renderer != nullptr;
    if (!ok) std::fprintf(stderr, "window: %s; running headless\n", SDL_GetError());
    // The picture keeps its proportions in a resized window, and mouse positions come back in the
    // same 960x544 units.
    if (ok) SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight);
    if (ok) WatchXWindow(window);
    {
        std::lock_guard lock(s.mutex);
        // Both are set under the lock before the notify, so StartWindow sees the final value of
        // open when it wakes.
        s.open = ok;
        s.start_done = true;
    }
    s.started.notify_all();

    SDL_Texture* texture = nullptr;
    int tw = 0, th = 0;
    WindowInput input_state;
    while (ok && !s.stop) {
        if (g_x_window_gone) {
            // The window went away from outside: the program quits as a close asks it to,
            // and runs on headless until it has.
            std::fprintf(stderr, "window: the window was destroyed; quitting\n");
            // The loop ends here, but the program does not: open turns false, so later blanks mark
            // no more frames.
            appmgr::PushEvent(KIV_APP_EVENT_REQUEST_QUIT);
            std::lock_guard lock(s.mutex);
            s.open = false;
            break;
        }
        SDL_Event e;
        // Waits at most 8 ms, so that a due frame or a stop request is noticed soon even when no
        // input arrives. After the first event the whole queue is emptied before drawing.
        if (SDL_WaitEventTimeout(&e, 8)) {
            Handle(e, input_state);
            while (SDL_PollEvent(&e)) Handle(e, input_state);
        }
        bool dirty;
        {
            std::lock_guard lock(s.mutex);
            // Read and cleared in one locked step, with the drawing done after the lock is
            // released. A frame presented during the drawing sets the flag again and is drawn in
            // the next turn.
            dirty = s.dirty;
            s.dirty = false;
        }
        if (dirty) Show(renderer, texture, tw, th);
    }
    // SDL's teardown of a window destroyed from outside meets X errors on connections of its
    // own after it has put Xlib's handler back, which ends the process: left as it is, as the
    // process is quitting.
    if (g_x_window_gone) return;
    // Also reached when opening failed halfway, hence the null checks. The order is the reverse of
    // creation: the texture belongs to the renderer and the renderer to the window.
    if (input_state.pad) SDL_GameControllerClose(input_state.pad);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace

bool StartWindow() {
    WindowState& s = State();
    std::unique_lock lock(s.mutex);
    // Already started: the answer is the current state, so after a failed opening it stays false
    // until StopWindow has taken the old thread.
    if (s.thread.joinable()) return s.open;
    s.stop = false;
    s.start_done = false;
    s.thread = std::thread(Run, std::ref(s));
    // The lock is held from before the thread starts, and the wait releases it; Run can then
    // report, and the report cannot be missed.
    s.started.wait(lock, [&] { return s.start_done; });
    // The static makes the exit handler register once, however often the window is restarted.
    static bool registered = (std::atexit(StopWindow), true);
    (void)registered;
    return s.open;
}

bool WindowOpen() {
    WindowState& s = State();
    std::lock_guard lock(s.mutex);
    return s.open;
}

// Called at each blank, so it only sets a flag and leaves copying and drawing to the window
// thread.
void PresentInWindow() {
    WindowState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.open) s.dirty = true;
}

void StopWindow() {
    WindowState& s = State();
    std::thread thread;
    {
        std::lock_guard lock(s.mutex);
        if (!s.thread.joinable()) return;
        s.stop = true;
        s.open = false;
        // Moved out under the lock, so that of two callers only one gets the thread to join. The
        // join itself comes after the lock is released, since Run takes the same mutex in its loop
        // and could otherwise never finish.
        thread = std::move(s.thread);
    }
    // The window thread itself may end the process (a library that exits on an error).
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

}  // namespace kivhost::display
