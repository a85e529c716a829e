// The display calls: the frame buffer to show and the wait for the vertical blank.
#include <kiv/display.h>

#include "display/screen.h"
#include "display/vblank.h"
#include "session/session.h"

namespace {

constexpr uint32_t kMaxPitch = 4096;

// Both ways of setting a buffer end here for the first output. All arguments are checked before
// the session is started or the screen touched, so a refused call changes nothing. With several
// wrong arguments the first test below decides the error code.
KivInt32 Show(const void* base, KivUInt32 pitch, KivUInt32 format, KivUInt32 width,
              KivUInt32 height, KivInt32 timing) {
    if (!base) return KIV_DISPLAY_ERROR_INVALID_ADDR;
    if (format != KIV_DISPLAY_PIXELFORMAT_A8B8G8R8) return KIV_DISPLAY_ERROR_INVALID_PIXELFORMAT;
    if (pitch < width || pitch > kMaxPitch) return KIV_DISPLAY_ERROR_INVALID_PITCH;
    if (timing != KIV_DISPLAY_SETBUF_IMMEDIATE && timing != KIV_DISPLAY_SETBUF_NEXTFRAME)
        return KIV_DISPLAY_ERROR_INVALID_UPDATETIMING;
    kivhost::session::EnsureStarted();
    kivhost::display::SetFrameBuffer(base, pitch, width, height,
                                     timing == KIV_DISPLAY_SETBUF_NEXTFRAME);
    return 0;
}

}  // namespace

extern "C" {

KivInt32 kivDisplaySetFrameBuf(const void* base, KivUInt32 pitch, KivUInt32 pixelformat,
                               KivInt32 updatetiming) {
    // This call carries no size, so the pitch picks it: 960 or more means 960 x 544, less means
    // 480 x 272. A pitch of 512 shows 480 pixels a row; a pitch of 400 is refused by Show as
    // narrower than the picture.
    bool full = pitch >= 960;
    return Show(base, pitch, pixelformat, full ? 960 : 480, full ? 544 : 272, updatetiming);
}

KivInt32 kivDisplaySetFrameBufInternal(KivInt32 head, KivInt32 port, const KivDisplayFrameBuf* fb,
                                       KivInt32 updatetiming) {
    // The head is tested before the pointer, so a wrong head wins over a null buffer.
    if (head != 0 && head != 1) return KIV_DISPLAY_ERROR_INVALID_HEAD;
    if (!fb) return KIV_DISPLAY_ERROR_INVALID_VALUE;
    if (fb->width == 0 || fb->height == 0 || fb->width > 1920 || fb->height > 1088)
        return KIV_DISPLAY_ERROR_INVALID_VALUE;
    // Head 1 is the second output, which this host does not have: checked, not shown.
    if (head == 1) return 0;
    return Show(fb->base, fb->pitch, fb->pixelformat, fb->width, fb->height, updatetiming);
}

KivInt32 kivDisplayWaitVblankStart(void) {
    // A program may wait before it has shown any buffer, so the session is started here as well.
    kivhost::session::EnsureStarted();
    kivhost::display::WaitVblank();
    return 0;
}

KivInt32 kivDisplayIsVblankVirtual(void) {
    return kivhost::display::VirtualVblank() ? 1 : 0;
}
}
