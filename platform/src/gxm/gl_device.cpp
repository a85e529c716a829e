#include "gxm/gl_device.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace kivhost::gxm {
namespace {

struct Device {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLContext shared = EGL_NO_CONTEXT;  // made on the first WithSharedContext
};

constexpr EGLint kContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                                         EGL_NONE};

std::mutex g_device_mutex;
Device g_device;
// Each context gets a new generation (0: none); a thread remembers the generation it made
// current, so a context made after a shut-down is never mistaken for an old one.
std::atomic<uint64_t> g_generation{0};
uint64_t g_last_generation = 0;
thread_local uint64_t t_current_generation = 0;

EGLDisplay OpenDisplay() {
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display) {
        EGLDisplay display =
            get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

bool OpenDevice() {
    std::lock_guard<std::mutex> lock(g_device_mutex);
    if (g_device.context != EGL_NO_CONTEXT) return true;
    EGLDisplay display = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        std::fprintf(stderr, "kivGxm: EGL cannot be initialised (error 0x%x)\n", eglGetError());
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext context =
        eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kContextAttributes);
    if (context == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "kivGxm: no GLES 3.2 context (error 0x%x)\n", eglGetError());
        return false;
    }
    g_device = {display, context};
    g_generation.store(++g_last_generation);
    return true;
}

void CloseDevice() {
    std::lock_guard<std::mutex> lock(g_device_mutex);
    if (g_device.context == EGL_NO_CONTEXT) return;
    eglMakeCurrent(g_device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (g_device.shared != EGL_NO_CONTEXT) eglDestroyContext(g_device.display, g_device.shared);
    g_device.shared = EGL_NO_CONTEXT;
    eglDestroyContext(g_device.display, g_device.context);
    // The display stays initialised: unloading the driver stack at run time gains nothing and
    // leaves its allocations without a module to name them by.
    eglReleaseThread();
    g_device.context = EGL_NO_CONTEXT;
    g_generation.store(0);
}

bool DeviceOpen() {
    return g_generation.load() != 0;
}

bool MakeCurrent() {
    const uint64_t generation = g_generation.load();
    if (generation != 0 && t_current_generation == generation) return true;
    std::lock_guard<std::mutex> lock(g_device_mutex);
    if (g_device.context == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(g_device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_device.context)) {
        return false;
    }
    t_current_generation = g_generation.load();
    return true;
}

bool WithSharedContext(void (*work)(void*), void* argument) {
    std::lock_guard<std::mutex> lock(g_device_mutex);
    if (g_device.context == EGL_NO_CONTEXT) return false;
    if (g_device.shared == EGL_NO_CONTEXT) {
        g_device.shared = eglCreateContext(g_device.display, EGL_NO_CONFIG_KHR, g_device.context,
                                           kContextAttributes);
        if (g_device.shared == EGL_NO_CONTEXT) return false;
    }
    if (!eglMakeCurrent(g_device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_device.shared))
        return false;
    work(argument);
    // Released at once, so that the device can close it whenever it closes.
    eglMakeCurrent(g_device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return true;
}

}  // namespace kivhost::gxm
