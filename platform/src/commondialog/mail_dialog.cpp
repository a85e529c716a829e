// The network mail dialog stand-in: its lifecycle behind the platform calls, and the pad,
// touch and keyboard input it takes while it runs.
#include "commondialog/mail_dialog.h"

#include <kiv/commondialog.h>
#include <kiv/ctrl.h>

#include <cstring>
#include <mutex>
#include <utility>

#include "core/run_settings.h"
#include "input/devices.h"
#include "session/session.h"

namespace kivhost::commondialog {
namespace {

constexpr int kScreenWidth = 960, kScreenHeight = 544;

struct DialogState {
    std::mutex mutex;
    int status = KIV_COMMON_DIALOG_STATUS_NONE;
    MailPage page;
    uint32_t confirm = KIV_CTRL_CROSS, cancel = KIV_CTRL_CIRCLE;
    uint32_t held = 0;   // buttons held at the last look: only presses after it count
    uint32_t taken = 0;  // buttons kept from the program
    // The finger that works the page: where it came down and was last seen. A finger that
    // was already down when the dialog opened is ignored until it lifts.
    bool finger = false, finger_ignored = false;
    Hit finger_down, finger_at;
};

DialogState& State() {
    static DialogState* state = new DialogState;
    return *state;
}

void TakePressesLocked(DialogState& d, uint32_t held) {
    const uint32_t pressed = held & ~d.held;
    const std::pair<uint32_t, Key> keys[] = {
        {KIV_CTRL_UP, Key::Up},       {KIV_CTRL_DOWN, Key::Down}, {KIV_CTRL_LEFT, Key::Left},
        {KIV_CTRL_RIGHT, Key::Right}, {d.confirm, Key::Confirm},  {d.cancel, Key::Cancel}};
    for (const auto& [bit, key] : keys)
        if ((pressed & bit) && !d.page.Ended()) Press(d.page, key);
}

void TakeTouchLocked(DialogState& d) {
    int x = 0, y = 0;
    const bool down = input::FirstFinger(0, &x, &y);
    const MailLayout layout = LayoutFor(kScreenWidth, kScreenHeight);
    if (down && !d.finger_ignored) {
        const Hit hit = HitTest(layout, d.page.mode, x, y);
        if (!d.finger) {
            d.finger_down = hit;
            TouchDown(d.page, hit);
        }
        d.finger_at = hit;
    } else if (!down && d.finger && !d.finger_ignored) {
        TouchUp(d.page, d.finger_down, d.finger_at);
    }
    if (!down) d.finger_ignored = false;
    d.finger = down;
}

}  // namespace

void FinishDialog() {
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    if (d.status != KIV_COMMON_DIALOG_STATUS_RUNNING) return;
    d.status = KIV_COMMON_DIALOG_STATUS_FINISHED;
    d.page.ended_by = KIV_NP_MAIL_DIALOG_BUTTON_NONE;
}

void TakeInput() {
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    const uint32_t held = input::HeldButtons();
    if (d.status == KIV_COMMON_DIALOG_STATUS_RUNNING) {
        TakePressesLocked(d, held);
        if (!d.page.Ended()) TakeTouchLocked(d);
        if (d.page.Ended()) d.status = KIV_COMMON_DIALOG_STATUS_FINISHED;
    }
    d.held = held;
    // While the dialog runs the program sees no buttons; those still held when it has
    // ended stay hidden until released, so the press that closed it does not reach the
    // program as a new one.
    d.taken = d.status == KIV_COMMON_DIALOG_STATUS_RUNNING ? ~0u : d.taken & held;
    input::TakeButtons(d.taken);
}

bool TakeKeyboard(const std::string& action, const std::string& text) {
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    if (d.status != KIV_COMMON_DIALOG_STATUS_RUNNING || !d.page.writing) return false;
    if (action == "type")
        Type(d.page, text);
    else if (action == "enter")
        Enter(d.page);
    return true;
}

std::optional<MailPage> RunningPage() {
    std::lock_guard lock(State().mutex);
    if (State().status != KIV_COMMON_DIALOG_STATUS_RUNNING) return std::nullopt;
    return State().page;
}

void ResetDialog() {
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    d.status = KIV_COMMON_DIALOG_STATUS_NONE;
    d.page = MailPage();
    d.held = d.taken = 0;
    d.finger = d.finger_ignored = false;
}

}  // namespace kivhost::commondialog

using namespace kivhost::commondialog;

static_assert(sizeof(KivNpMailDialogParam) == 64, "the dialog parameter block is 64 bytes");
static_assert(sizeof(KivNpMailDialogResult) == 36, "the dialog result block is 36 bytes");

extern "C" {

KivInt32 kivNpMailDialogInit(const KivNpMailDialogParam* param) {
    if (!param) return KIV_COMMON_DIALOG_ERROR_NULL;
    if (param->version != KIV_NP_MAIL_DIALOG_VERSION) return KIV_COMMON_DIALOG_ERROR_VERSION;
    if (param->mode != 1 && param->mode != 2) return KIV_COMMON_DIALOG_ERROR_INVALID_ARGUMENT;
    kivhost::session::EnsureStarted();
    const bool circle_confirms = kivhost::settings::CircleConfirms();
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    if (d.status != KIV_COMMON_DIALOG_STATUS_NONE) return KIV_COMMON_DIALOG_ERROR_BUSY;
    d.status = KIV_COMMON_DIALOG_STATUS_RUNNING;
    d.page = OpenPage(param->mode);
    d.confirm = circle_confirms ? KIV_CTRL_CIRCLE : KIV_CTRL_CROSS;
    d.cancel = circle_confirms ? KIV_CTRL_CROSS : KIV_CTRL_CIRCLE;
    // The press that opened the dialog, and a finger already down, are not the dialog's.
    d.held = kivhost::input::HeldButtons();
    int x = 0, y = 0;
    d.finger = kivhost::input::FirstFinger(0, &x, &y);
    d.finger_ignored = d.finger;
    return 0;
}

KivInt32 kivNpMailDialogGetStatus(void) {
    kivhost::session::EnsureStarted();
    std::lock_guard lock(State().mutex);
    return State().status;
}

KivInt32 kivNpMailDialogGetResult(KivNpMailDialogResult* result) {
    if (!result) return KIV_COMMON_DIALOG_ERROR_NULL;
    kivhost::session::EnsureStarted();
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    if (d.status != KIV_COMMON_DIALOG_STATUS_FINISHED) return KIV_COMMON_DIALOG_ERROR_NOT_FINISHED;
    std::memset(result, 0, sizeof *result);
    result->button = d.page.ended_by;
    result->mode = d.page.mode;
    result->detail = d.page.mode == 1 ? KivInt32(d.page.body.size()) : d.page.message;
    return 0;
}

KivInt32 kivNpMailDialogTerm(void) {
    kivhost::session::EnsureStarted();
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    if (d.status == KIV_COMMON_DIALOG_STATUS_NONE) return KIV_COMMON_DIALOG_ERROR_NOT_RUNNING;
    if (d.status == KIV_COMMON_DIALOG_STATUS_RUNNING) return KIV_COMMON_DIALOG_ERROR_NOT_FINISHED;
    d.status = KIV_COMMON_DIALOG_STATUS_NONE;
    return 0;
}
}
