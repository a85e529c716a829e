// The frame buffer shared with the system shell, as a stand-in inside the process.
// Application side: a block of two display pages (960x544, pitch 1024) and an off-screen
// page; each kivSharedFbBegin waits for the shell's next vertical blank and names the other
// display page, kivSharedFbEnd shows it if the program drew into it, or a dark screen if the
// program drew into the off-screen page instead. Shell side: a block of
// the asked size whose application updates are always none.
#include <kiv/sharedfb.h>
#include <kiv/testing.h>

#include <atomic>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "display/screen.h"
#include "display/vblank.h"
#include "session/session.h"

namespace {

constexpr KivInt32 kOpenedId = 1;
constexpr KivInt32 kCreatedId = 2;
constexpr uint32_t kWidth = 960, kHeight = 544, kPitch = 1024;
constexpr size_t kPageBytes = size_t(kPitch) * kHeight * 4;
constexpr size_t kBlockAlign = 256 * 1024;

struct Block {
    void* addr = nullptr;
    size_t size = 0;
};

struct SharedFbState {
    std::mutex mutex;
    Block opened;
    int open_count = 0;
    int render_page = 0;  // the display page the next Begin names
    bool begun = false;
    uint64_t page_hash = 0;        // of the named page when the frame began
    uint64_t off_screen_hash = 0;  // of the off-screen page then
    Block created;
};

SharedFbState& State() {
    static SharedFbState* state = new SharedFbState;
    return *state;
}

bool Allocate(Block& b, size_t size) {
    size = (size + kBlockAlign - 1) / kBlockAlign * kBlockAlign;
    b.addr = std::aligned_alloc(kBlockAlign, size);
    if (!b.addr) return false;
    std::memset(b.addr, 0, size);
    b.size = size;
    return true;
}

void Free(Block& b) {
    std::free(b.addr);
    b = Block();
}

uint8_t* Page(const Block& b, int index) {
    return static_cast<uint8_t*>(b.addr) + kPageBytes * index;
}

uint64_t HashPage(const uint8_t* page) {
    uint64_t h = 1469598103934665603ull;
    const uint64_t* words = reinterpret_cast<const uint64_t*>(page);
    for (size_t i = 0; i < kPageBytes / 8; ++i) h = (h ^ words[i]) * 1099511628211ull;
    return h;
}

void FillInfo(const SharedFbState& s, KivSharedFbInfo* info) {
    std::memset(info, 0, sizeof *info);
    info->addr = s.opened.addr;
    info->size = s.opened.size;
    KivSharedFbRenderSetting& r = info->setting;
    r.addr_render = Page(s.opened, s.render_page);
    r.addr_refer = Page(s.opened, 1 - s.render_page);
    r.addr_user[0] = Page(s.opened, 2);
    r.pitch = kPitch;
    r.width = kWidth;
    r.height = kHeight;
    r.format = 0;
    r.sync_obj_key = static_cast<KivUInt32>(s.render_page + 1);
}

std::atomic<bool> g_hidden{false};

}  // namespace

namespace kivhost::sharedfb {
void ResetTestSwitches() {
    g_hidden = false;
}
}  // namespace kivhost::sharedfb

extern "C" {

void kivTestHideSharedFb(KivInt32 on) {
    g_hidden = on != 0;
}

KivInt32 kivTestCopyOffScreenPage(uint8_t* rgba, KivSize capacity, KivUInt32* width,
                                  KivUInt32* height) {
    if (!width || !height) return KIV_TEST_ERROR_INVALID;
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.open_count == 0) return KIV_TEST_ERROR_INVALID;
    *width = kWidth;
    *height = kHeight;
    const size_t row = size_t(kWidth) * 4;
    if (!rgba || capacity < row * kHeight) return KIV_TEST_ERROR_TOO_SMALL;
    const uint8_t* page = Page(s.opened, 2);
    for (uint32_t y = 0; y < kHeight; ++y)
        std::memcpy(rgba + row * y, page + size_t(kPitch) * 4 * y, row);
    return 0;
}

KivInt32 kivSharedFbOpen(KivInt32 index) {
    if (index != 1) return KIV_SHAREDFB_ERROR_INVALID_VALUE;
    if (g_hidden) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    kivhost::session::EnsureStarted();
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.open_count == 0) {
        if (!Allocate(s.opened, kPageBytes * 3)) return KIV_SHAREDFB_ERROR_NO_MEMORY;
        s.render_page = 0;
        s.begun = false;
    }
    ++s.open_count;
    return kOpenedId;
}

KivInt32 kivSharedFbClose(KivInt32 id) {
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (id != kOpenedId || s.open_count == 0) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    if (--s.open_count == 0) Free(s.opened);
    return 0;
}

KivInt32 kivSharedFbBegin(KivInt32 id, KivSharedFbInfo* info) {
    if (!info) return KIV_SHAREDFB_ERROR_INVALID_VALUE;
    SharedFbState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (id != kOpenedId || s.open_count == 0) return KIV_SHAREDFB_ERROR_NOT_OPEN;
        if (s.begun) {
            FillInfo(s, info);
            return KIV_SHAREDFB_ERROR_BUSY;
        }
    }
    // The shell hands out a page once a frame, at its vertical blank.
    kivhost::display::WaitVblank();
    std::lock_guard lock(s.mutex);
    if (s.open_count == 0) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    s.begun = true;
    s.page_hash = HashPage(Page(s.opened, s.render_page));
    s.off_screen_hash = HashPage(Page(s.opened, 2));
    FillInfo(s, info);
    return 0;
}

KivInt32 kivSharedFbEnd(KivInt32 id) {
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (id != kOpenedId || s.open_count == 0) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    if (!s.begun) return KIV_SHAREDFB_ERROR_NOT_BEGUN;
    s.begun = false;
    uint8_t* page = Page(s.opened, s.render_page);
    if (HashPage(page) != s.page_hash) {
        kivhost::display::SetFrameBuffer(page, kPitch, kWidth, kHeight, true);
        s.render_page = 1 - s.render_page;
    } else if (HashPage(Page(s.opened, 2)) != s.off_screen_hash) {
        // Drawn off screen: the shell shows none of the program's frames then, so the screen
        // is dark. A frame that changed neither page leaves the screen as it was.
        // (From the C heap: the program's own operator new may serve a heap of its own size.)
        static void* dark = std::calloc(1, kPageBytes);
        if (dark) kivhost::display::SetFrameBuffer(dark, kPitch, kWidth, kHeight, true);
    }
    return 0;
}

KivInt32 kivSharedFbCreate(KivInt32 index, const KivSharedFbCreateParam* param) {
    if (index != 1 || !param || param->size == 0) return KIV_SHAREDFB_ERROR_INVALID_VALUE;
    kivhost::session::EnsureStarted();
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.created.addr) return KIV_SHAREDFB_ERROR_BUSY;
    if (!Allocate(s.created, param->size)) return KIV_SHAREDFB_ERROR_NO_MEMORY;
    return kCreatedId;
}

KivInt32 kivSharedFbGetInfo(KivInt32 id, KivSharedFbInfo* info) {
    if (!info) return KIV_SHAREDFB_ERROR_INVALID_VALUE;
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (id == kOpenedId && s.open_count > 0) {
        FillInfo(s, info);
        return 0;
    }
    if (id != kCreatedId || !s.created.addr) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    std::memset(info, 0, sizeof *info);
    info->addr = s.created.addr;
    info->size = s.created.size;
    return 0;
}

KivInt32 kivSharedFbDelete(KivInt32 id) {
    SharedFbState& s = State();
    std::lock_guard lock(s.mutex);
    if (id != kCreatedId || !s.created.addr) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    Free(s.created);
    return 0;
}

KivInt32 kivSharedFbUpdateProcessBegin(KivInt32 id, const KivSharedFbRenderSetting* setting,
                                       KivUInt32* count) {
    if (!setting || !count) return KIV_SHAREDFB_ERROR_INVALID_VALUE;
    std::lock_guard lock(State().mutex);
    if (id != kCreatedId || !State().created.addr) return KIV_SHAREDFB_ERROR_NOT_OPEN;
    *count = 0;  // no application shares this shell's buffer
    return 0;
}

KivInt32 kivSharedFbUpdateProcess(void) {
    return 0;
}
KivInt32 kivSharedFbUpdateProcessEnd(void) {
    return 0;
}

KivInt32 kivSharedFbGetShellRenderPort(void) {
    return 0;
}
}
