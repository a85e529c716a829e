// The platform calls of the graphics back end, as one table that tests replace to record the
// calls or make one of them fail.
#pragma once

#include <kiv/dbgfont.h>
#include <kiv/display.h>
#include <kiv/gxm.h>
#include <kiv/kernel.h>

// X(name) for every call the back end makes; the table's members carry the calls' own names.
#define GRAPHICS_PLATFORM_CALLS(X)                 \
    X(kivGxmInitialize)                            \
    X(kivGxmTerminate)                             \
    X(kivGxmCreateContext)                         \
    X(kivGxmDestroyContext)                        \
    X(kivGxmFinish)                                \
    X(kivGxmShaderPatcherCreate)                   \
    X(kivGxmShaderPatcherDestroy)                  \
    X(kivGxmCreateRenderTarget)                    \
    X(kivGxmDestroyRenderTarget)                   \
    X(kivGxmDisplayQueueCreate)                    \
    X(kivGxmDisplayQueueDestroy)                   \
    X(kivGxmDisplayQueueAddEntry)                  \
    X(kivGxmDisplayQueueFinish)                    \
    X(kivGxmPadHeartbeat)                          \
    X(kivGxmColorSurfaceInit)                      \
    X(kivGxmColorSurfaceSetClip)                   \
    X(kivGxmSyncObjectCreate)                      \
    X(kivGxmSyncObjectDestroy)                     \
    X(kivGxmMapMemory)                             \
    X(kivGxmUnmapMemory)                           \
    X(kivGxmDepthStencilSurfaceInit)               \
    X(kivGxmDepthStencilSurfaceInitDisabled)       \
    X(kivGxmBeginScene)                            \
    X(kivGxmEndScene)                              \
    X(kivGxmShaderPatcherSetFragmentTextureFormat) \
    X(kivGxmShaderPatcherRegisterProgram)          \
    X(kivGxmShaderPatcherUnregisterProgram)        \
    X(kivGxmShaderPatcherGetProgramFromId)         \
    X(kivGxmProgramFindParameterByName)            \
    X(kivGxmProgramParameterGetCategory)           \
    X(kivGxmProgramParameterGetResourceIndex)      \
    X(kivGxmShaderPatcherCreateVertexProgram)      \
    X(kivGxmShaderPatcherCreateFragmentProgram)    \
    X(kivGxmShaderPatcherReleaseVertexProgram)     \
    X(kivGxmShaderPatcherReleaseFragmentProgram)   \
    X(kivGxmVertexProgramGetProgram)               \
    X(kivGxmSetVertexProgram)                      \
    X(kivGxmSetFragmentProgram)                    \
    X(kivGxmReserveVertexDefaultUniformBuffer)     \
    X(kivGxmReserveFragmentDefaultUniformBuffer)   \
    X(kivGxmSetUniformDataF)                       \
    X(kivGxmSetVertexStream)                       \
    X(kivGxmSetFrontPolygonMode)                   \
    X(kivGxmDraw)                                  \
    X(kivGxmSetViewport)                           \
    X(kivGxmSetFrontStencilFunc)                   \
    X(kivGxmSetBackStencilFunc)                    \
    X(kivGxmSetTwoSidedEnable)                     \
    X(kivGxmSetFragmentTexture)                    \
    X(kivGxmTextureInitLinear)                     \
    X(kivGxmTextureInitLinearStrided)              \
    X(kivGxmTextureSetMinFilter)                   \
    X(kivGxmTextureSetMagFilter)                   \
    X(kivGxmTextureSetMipFilter)                   \
    X(kivGxmTextureSetUAddrMode)                   \
    X(kivGxmTextureSetVAddrMode)                   \
    X(kivKernelAllocMemBlock)                      \
    X(kivKernelGetMemBlockBase)                    \
    X(kivKernelFreeMemBlock)                       \
    X(kivDisplaySetFrameBuf)                       \
    X(kivDisplayWaitVblankStart)                   \
    X(kivDbgFontInit)                              \
    X(kivDbgFontFlush)                             \
    X(kivDbgFontExit)

// Expands one list of names into a table of function pointers, so that every platform call is
// declared once and can be swapped as a set. Callers fetch the table with Get and call through its
// members, which means a table given to Set takes effect at the next call that fetches it. The
// host's table is filled by expanding the same list, so its addresses line up with the members by
// position.
struct GraphicsPlatform {
// The member takes the exact pointer type of the global function, so X(kivGxmFinish) gives
// "decltype(&::kivGxmFinish) kivGxmFinish;". The leading :: is what makes the name mean the global
// function and not the member being declared.
#define GRAPHICS_PLATFORM_MEMBER(name) decltype(&::name) name;
    // Members come out in list order, and the host's table is an aggregate filled in that same
    // order. A member added by hand before or between these would shift the addresses against
    // their types.
    GRAPHICS_PLATFORM_CALLS(GRAPHICS_PLATFORM_MEMBER)
#undef GRAPHICS_PLATFORM_MEMBER

    // The host's own calls.
    static const GraphicsPlatform kHost;
    // The table in use; null restores the host's. Set it while no graphics run.
    static void Set(const GraphicsPlatform* platform);
    // No null test is needed: the pointer starts at the host's table and Set turns null back into
    // it.
    static const GraphicsPlatform& Get() {
        return *ms_current;
    }

private:
    // Not owned and not copied, so a replacement table has to outlive its use. It starts from the
    // address of a static object, which makes it valid before any constructor runs. Nothing guards
    // it against a change from another thread.
    static const GraphicsPlatform* ms_current;
};
