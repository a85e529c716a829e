// Start-up and shut-down: each platform call and each allocation failing in turn, and the
// shut-down releasing exactly what start-up made, once.
#include <map>
#include <set>

#include "Fp/FwMem.h"
#include "graphics_fixture.h"

namespace graphics_test {
namespace {

// What start-up makes, and the call that releases it.
const std::map<std::string, std::string> kReleases = {
    {"kivGxmInitialize", "kivGxmTerminate"},
    {"kivGxmCreateContext", "kivGxmDestroyContext"},
    {"kivGxmShaderPatcherCreate", "kivGxmShaderPatcherDestroy"},
    {"kivGxmCreateRenderTarget", "kivGxmDestroyRenderTarget"},
    {"kivGxmDisplayQueueCreate", "kivGxmDisplayQueueDestroy"},
    {"kivGxmSyncObjectCreate", "kivGxmSyncObjectDestroy"},
    {"kivGxmMapMemory", "kivGxmUnmapMemory"},
    {"kivKernelAllocMemBlock", "kivKernelFreeMemBlock"},
    {"kivGxmShaderPatcherRegisterProgram", "kivGxmShaderPatcherUnregisterProgram"},
    {"kivGxmShaderPatcherCreateVertexProgram", "kivGxmShaderPatcherReleaseVertexProgram"},
    {"kivGxmShaderPatcherCreateFragmentProgram", "kivGxmShaderPatcherReleaseFragmentProgram"},
    {"kivDbgFontInit", "kivDbgFontExit"},
};

// Calls whose failure start-up survives: settings on records, the recorded texture format,
// and the uniform look-ups (a missing uniform is written through a null handle).
const std::set<std::string> kSurvivable = {
    "kivGxmShaderPatcherSetFragmentTextureFormat",
    "kivGxmTextureSetMinFilter",
    "kivGxmTextureSetMagFilter",
    "kivGxmTextureSetMipFilter",
    "kivGxmTextureSetUAddrMode",
    "kivGxmTextureSetVAddrMode",
    "kivGxmSetFragmentTexture",
};

void ExpectEverythingReleasedOnce() {
    Recorder& r = Recorder::Get();
    for (const auto& [make, release] : kReleases) {
        SCOPED_TRACE(make);
        EXPECT_EQ(r.Count(release), r.Succeeded(make));
    }
}

TEST(GraphicsStartUpTest, EachFailingPlatformCallFailsStartUpAndShutDownReleasesWhatWasMade) {
    Recorder& r = Recorder::Get();
    Recorder::Install();
    TextureCache cache;
    std::set<std::string> failed;
    for (int n = 1;; ++n) {
        r.Clear();
        r.failAt = n;
        Graphics graphics;
        const bool started = graphics.Initialise();
        const std::string name = r.failedName;
        graphics.Terminate();
        EXPECT_EQ(graphics.GetImpl(), nullptr);
        if (name.empty()) {  // every call that can fail has failed once
            EXPECT_TRUE(started);
            EXPECT_GT(n, 40);
            break;
        }
        SCOPED_TRACE(std::to_string(n) + ": " + name);
        failed.insert(name);
        if (name == "kivGxmProgramFindParameterByName") {
            // The three vertex inputs are needed, the five uniforms are not.
        } else {
            EXPECT_EQ(started, kSurvivable.count(name) > 0);
        }
        ExpectEverythingReleasedOnce();
        if (!started) {
            EXPECT_EQ(r.Count("kivGxmDisplayQueueFinish"), r.Succeeded("kivGxmDisplayQueueCreate"));
            EXPECT_EQ(r.Count("kivGxmFinish"), r.Succeeded("kivGxmCreateContext"));
        }
    }
    for (const char* name :
         {"kivGxmInitialize", "kivGxmCreateRenderTarget", "kivKernelAllocMemBlock",
          "kivGxmColorSurfaceInit", "kivGxmDepthStencilSurfaceInit", "kivDbgFontInit",
          "kivGxmTextureInitLinear"})
        EXPECT_TRUE(failed.count(name)) << name;
    Recorder::Uninstall();
}

TEST(GraphicsStartUpTest, ARenderTargetThatCannotBeMadeLeavesTheBuffersUntouched) {
    Recorder& r = Recorder::Get();
    Recorder::Install();
    r.Clear();
    r.failAt = 4;  // initialise, context, patcher, render target
    Graphics graphics;
    EXPECT_FALSE(graphics.Initialise());
    EXPECT_EQ(r.failedName, "kivGxmCreateRenderTarget");
    graphics.Terminate();
    EXPECT_EQ(r.Count("kivGxmDestroyContext"), 1);
    EXPECT_EQ(r.Count("kivGxmShaderPatcherDestroy"), 1);
    EXPECT_EQ(r.Count("kivGxmDestroyRenderTarget"), 0);
    EXPECT_EQ(r.Count("kivKernelAllocMemBlock"), 0);
    EXPECT_EQ(r.Count("kivGxmSyncObjectDestroy"), 0);
    EXPECT_EQ(r.Count("kivGxmTerminate"), 1);
    Recorder::Uninstall();
}

// FwMem with a count: the n-th allocation fails; blocks out and back are tallied.
struct CountingFwMem {
    static inline FwMemConfig routed;
    static inline int failAt = 0, allocations = 0, live = 0;
    static void* Alloc(unsigned size, unsigned alignment, const char* file, short line) {
        if (++allocations == failAt) return nullptr;
        void* block = routed.m_allocCallback(size, alignment, file, line);
        live += block != nullptr;
        return block;
    }
    static void Free(void* block) {
        live -= block != nullptr;
        routed.m_freeCallback(block);
    }
};

TEST(GraphicsStartUpTest, EachFailingAllocationFailsStartUpAndEveryBlockComesBack) {
    TextureCache cache;
    CountingFwMem::routed = FwMem::ms_memConfig;
    FwMem::ms_memConfig.m_allocCallback = CountingFwMem::Alloc;
    FwMem::ms_memConfig.m_freeCallback = CountingFwMem::Free;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        CountingFwMem::failAt = n;
        CountingFwMem::allocations = CountingFwMem::live = 0;
        Graphics graphics;
        const bool started = graphics.Initialise();
        graphics.Terminate();
        EXPECT_EQ(CountingFwMem::live, 0);
        if (CountingFwMem::allocations < n) {
            EXPECT_TRUE(started);
            EXPECT_GE(n, 3);  // the back end and the GPU allocator at least
            break;
        }
        EXPECT_FALSE(started);
    }
    FwMem::ms_memConfig = CountingFwMem::routed;
}

}  // namespace
}  // namespace graphics_test
