#include "commondialog/mail_dialog.h"

#include <kiv/commondialog.h>

#include <cstring>
#include <mutex>

#include "display/vblank.h"
#include "session/session.h"

namespace kivhost::commondialog {
namespace {

constexpr uint64_t kFramesToFinish = 60;

struct DialogState {
    std::mutex mutex;
    int status = KIV_COMMON_DIALOG_STATUS_NONE;
    int mode = 0;
    uint64_t started_at = 0;
};

DialogState& State() {
    static DialogState* state = new DialogState;
    return *state;
}

// A running dialog finishes by itself after its frames have passed. The blank count is
// read before the dialog's lock is taken: a blank holds its own lock while the script
// finishes the dialog, so taking them in the other order could deadlock.
int StatusLocked(DialogState& d, uint64_t vblanks) {
    if (d.status == KIV_COMMON_DIALOG_STATUS_RUNNING && vblanks >= d.started_at + kFramesToFinish)
        d.status = KIV_COMMON_DIALOG_STATUS_FINISHED;
    return d.status;
}

}  // namespace

void FinishDialog() {
    std::lock_guard lock(State().mutex);
    if (State().status == KIV_COMMON_DIALOG_STATUS_RUNNING)
        State().status = KIV_COMMON_DIALOG_STATUS_FINISHED;
}

int RunningMode() {
    uint64_t vblanks = display::VblankCount();
    std::lock_guard lock(State().mutex);
    return StatusLocked(State(), vblanks) == KIV_COMMON_DIALOG_STATUS_RUNNING ? State().mode : 0;
}

void ResetDialog() {
    std::lock_guard lock(State().mutex);
    State().status = KIV_COMMON_DIALOG_STATUS_NONE;
    State().mode = 0;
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
    uint64_t vblanks = kivhost::display::VblankCount();
    DialogState& d = State();
    std::lock_guard lock(d.mutex);
    if (d.status != KIV_COMMON_DIALOG_STATUS_NONE) return KIV_COMMON_DIALOG_ERROR_BUSY;
    d.status = KIV_COMMON_DIALOG_STATUS_RUNNING;
    d.mode = param->mode;
    d.started_at = vblanks;
    return 0;
}

KivInt32 kivNpMailDialogGetStatus(void) {
    kivhost::session::EnsureStarted();
    uint64_t vblanks = kivhost::display::VblankCount();
    std::lock_guard lock(State().mutex);
    return StatusLocked(State(), vblanks);
}

KivInt32 kivNpMailDialogGetResult(KivNpMailDialogResult* result) {
    if (!result) return KIV_COMMON_DIALOG_ERROR_NULL;
    kivhost::session::EnsureStarted();
    uint64_t vblanks = kivhost::display::VblankCount();
    std::lock_guard lock(State().mutex);
    if (StatusLocked(State(), vblanks) != KIV_COMMON_DIALOG_STATUS_FINISHED)
        return KIV_COMMON_DIALOG_ERROR_NOT_FINISHED;
    std::memset(result, 0, sizeof *result);
    return 0;
}

KivInt32 kivNpMailDialogTerm(void) {
    kivhost::session::EnsureStarted();
    uint64_t vblanks = kivhost::display::VblankCount();
    std::lock_guard lock(State().mutex);
    int status = StatusLocked(State(), vblanks);
    if (status == KIV_COMMON_DIALOG_STATUS_NONE) return KIV_COMMON_DIALOG_ERROR_NOT_RUNNING;
    if (status == KIV_COMMON_DIALOG_STATUS_RUNNING) return KIV_COMMON_DIALOG_ERROR_NOT_FINISHED;
    State().status = KIV_COMMON_DIALOG_STATUS_NONE;
    State().mode = 0;
    return 0;
}
}
