// Scenes: a scene renders into a GL target loaded from the colour surface's memory and ends by
// reading the pixels back into that memory, so the CPU, later scenes and the display agree.
#include <kiv/gxm.h>

#include <algorithm>

#include "gxm/context.h"
#include "gxm/display_queue.h"
#include "gxm/memory_map.h"
#include "gxm/open_scenes.h"
#include "gxm/render_target.h"
#include "gxm/test_counters.h"

extern "C" {

int kivGxmBeginScene(KivGxmContext* context, const KivGxmScene* scene,
                     const KivGxmColorSurface* colorSurface,
                     const KivGxmDepthStencilSurface* depthStencil) {
    if (!context || !scene || !scene->renderTarget) return KIV_GXM_ERROR_INVALID_POINTER;
    ++kivhost::gxm::Counters().scenesBegun;
    if (context->scene.active) return KIV_GXM_ERROR_WITHIN_SCENE;
    if (!kivhost::gxm::MakeCurrent()) return KIV_GXM_ERROR_UNINITIALIZED;
    if (colorSurface && !kivhost::gxm::GpuMayAccess(
                            colorSurface->data, kivhost::gxm::SurfaceMemoryBytes(*colorSurface))) {
        return KIV_GXM_ERROR_UNMAPPED_MEMORY;
    }
    auto& open = context->scene;
    const KivGxmRenderTarget& target = *scene->renderTarget;
    open = {};
    open.width = target.width;
    open.height = target.height;
    if (colorSurface) {
        open.color = *colorSurface;
        open.has_color = true;
        open.sync = scene->fragmentSyncObject;
        open.width = std::min(open.width, colorSurface->width);
        open.height = std::min(open.height, colorSurface->height);
        open.target = context->surfaces.Acquire(*colorSurface, open.width, open.height,
                                                scene->fragmentSyncObject);
    } else {
        // A scene without colour output still needs somewhere to render depth and stencil.
        static uint32_t discard[4];
        KivGxmColorSurface none{};
        kivGxmColorSurfaceInit(&none, KIV_GXM_COLOR_FORMAT_U8U8U8U8_ABGR,
                               KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, 1, 1, 1, discard);
        open.width = open.height = 1;
        open.target = context->surfaces.Acquire(none, 1, 1, nullptr);
    }
    bool clear = false;
    context->surfaces.AttachDepthStencil(open.target, depthStencil, &clear);
    open.depth_stencil = depthStencil && depthStencil->enabled;
    if (clear) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearDepthf(1.0f);
        glClearStencil(0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    open.active = true;
    if (colorSurface) kivhost::gxm::NoteOpenScene(context, colorSurface);
    ++context->scene_serial;
    // Scene set-up changed GL state behind the draws' backs.
    context->bound.state_valid = false;
    context->bound.program = 0;
    context->bound.attributes_for = 0;
    context->bound.texture_units = 0;
    return 0;
}

int kivGxmEndScene(KivGxmContext* context, const KivGxmNotification* vertexNotification,
                   const KivGxmNotification* fragmentNotification) {
    if (!context) return KIV_GXM_ERROR_INVALID_POINTER;
    if (!context->scene.active) return KIV_GXM_ERROR_NOT_WITHIN_SCENE;
    ++kivhost::gxm::Counters().scenesEnded;
    auto& open = context->scene;
    if (open.has_color) {
        // A frame buffer a display entry still has to show keeps that frame until it is shown:
        // this scene (one of several a frame may take) must not take its place half drawn.
        kivhost::gxm::WaitUntilShown(open.sync);
        context->surfaces.ReadBack(open.target, open.color);
    }
    context->in_flight.SceneEnded();
    open.active = false;
    kivhost::gxm::ForgetOpenScene(context);
    if (vertexNotification && vertexNotification->address) {
        *vertexNotification->address = vertexNotification->value;
    }
    if (fragmentNotification && fragmentNotification->address) {
        *fragmentNotification->address = fragmentNotification->value;
    }
    return 0;
}

}  // extern "C"
