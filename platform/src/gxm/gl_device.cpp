#include "gxm/gl_device.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <mutex>

namespace kivhost::gxm {
namespace {

struct Device {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

std::mutex g_device_mutex;
Device g_device;
// The context is current on at most one thread at a time; this thread remembers that it holds it.
thread_local EGLContext t_current = EGL_NO_CONTEXT;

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
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "kivGxm: no GLES 3.2 context (error 0x%x)\n", eglGetError());
        eglTerminate(display);
        return false;
    }
    g_device = {display, context};
    return true;
}

void CloseDevice() {
    std::lock_guard<std::mutex> lock(g_device_mutex);
    if (g_device.context == EGL_NO_CONTEXT) return;
    eglMakeCurrent(g_device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(g_device.display, g_device.context);
    eglTerminate(g_device.display);
    eglReleaseThread();
    g_device = {};
    t_current = EGL_NO_CONTEXT;
}

bool DeviceOpen() {
    std::lock_guard<std::mutex> lock(g_device_mutex);
    return g_device.context != EGL_NO_CONTEXT;
}

bool MakeCurrent() {
    if (t_current != EGL_NO_CONTEXT && t_current == g_device.context) return true;
    std::lock_guard<std::mutex> lock(g_device_mutex);
    if (g_device.context == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(g_device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_device.context)) {
        return false;
    }
    t_current = g_device.context;
    return true;
}

}  // namespace kivhost::gxm
