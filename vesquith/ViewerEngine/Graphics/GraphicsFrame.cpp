// The back end's start-up and shut-down, the double buffer and its flips, clearing and the
// render state (blending, scissor, stencil).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Graphics/GraphicsImpl.h"
#include "Graphics/GraphicsPlatform.h"
#include "Textures/TextureCache.h"

namespace {

// Brings the GPU back end up and down and runs each frame between those two points. Start-up fills
// members one step at a time and stops at the first failure, and shut-down uses those same members
// to decide what to release. A frame opens a scene on the back buffer, draws into it, closes it,
// queues the buffer for display and swaps the two indices. Changing the clip in mid-frame closes
// the scene and opens another on the same pixels. Clearing is an ordinary draw of one oversized
// triangle, whose colour is remembered between calls.
const GraphicsPlatform& P() {
    return GraphicsPlatform::Get();
}

constexpr unsigned kScreenWidth = 480;
constexpr unsigned kScreenHeight = 272;
// Rows are 512 pixels apart although 480 are shown, so the 512 here must agree with
// m_displayPitch. 512 * 272 * 4 is 557056, already a multiple of 1024, so the rounding adds
// nothing at this size.
constexpr unsigned kColourBytes = (512u * kScreenHeight * 4 + 1023) & ~1023u;
constexpr unsigned kVertexPoolBytes = 0x30000;
constexpr unsigned kIndexPoolBytes = 0x4000;
// Rounded up to the 256 KiB unit of video memory blocks: 0x87000 becomes 0xC0000, three units.
// Allocation and mapping both use this rounded size.
constexpr unsigned kDepthStencilBytes = (0x87000 + 0x3FFFF) & ~0x3FFFFu;

// A scissor corner in pixels: a float outside the unsigned range has no defined conversion,
// so negatives (and NaN) become 0 and values past the range its largest value.
uint32_t ClipCoordinate(float value) {
    // Written as a negated test because every comparison with NaN is false; `value <= 0.0f` would
    // let NaN through to the cast.
    if (!(value > 0.0f)) return 0;
    // The literal rounds to 4294967296 as a float, so the largest value that reaches the cast is
    // 4294967040, which fits.
    if (value >= 4294967295.0f) return 0xFFFFFFFFu;
    return uint32_t(value);
}

}  // namespace

GraphicsImpl::GraphicsImpl() {
    m_modelStack.Initialise(m_modelStorage, kModelStackCapacity);
}

// ---- start-up ----

bool GraphicsImpl::Initialise() {
    // A failed step undoes nothing here: what was already made stays recorded in the members,
    // where Terminate looks for it.
    if (!InitGxm() || !AcquireDevice() || !InitDbgFont()) return false;
    InitMatrices();
    SetDefaultTex();
    // SetDefaultTex returns nothing, so a missing scratch texture is the only sign that it failed.
    if (!m_scratchTexture) return false;
    return AcquireDepthStencil();
}

bool GraphicsImpl::InitGxm() {
    if (P().kivGxmInitialize(0x1000000) != 0) return false;
    // Set only after success, so that TerminateGxm never shuts down a library that did not start.
    m_gxmInitialised = true;
    return true;
}

bool GraphicsImpl::AcquireDevice() {
    return AcquireGxmContext() && AcquireShaderPatcher() &&
           AcquireRenderTarget(kScreenWidth, kScreenHeight) &&
           AllocateDisplayBuffer(m_displayBuffers[0]) &&
           AllocateDisplayBuffer(m_displayBuffers[1]) && AllocateDisplayQueue() &&
           LoadDefaultShader() && AcquireGpuPool() && AllocateClearScreenStream();
}

bool GraphicsImpl::AcquireGxmContext() {
    const KivGxmContextParams params = {0x20000, 0x200000, 0x80000, 0x4000, 64};
    return P().kivGxmCreateContext(&params, &m_context) == 0 && m_context;
}

bool GraphicsImpl::AcquireShaderPatcher() {
    const KivGxmShaderPatcherParams params = {ShaderAlloc, ShaderFree};
    return P().kivGxmShaderPatcherCreate(&params, &m_shaderPatcher) == 0 && m_shaderPatcher;
}

bool GraphicsImpl::AcquireRenderTarget(unsigned int width, unsigned int height) {
    return P().kivGxmCreateRenderTarget(width, height, 0, &m_renderTarget) == 0 && m_renderTarget;
}

// The vertex and index memory is kept by the pools alone; FreeDisplayBuffer gets the addresses
// back from their Terminate calls.
bool GraphicsImpl::AllocateDisplayBuffer(DisplayBufferInfo& buffer) {
    buffer.colourMemory = GxmAlloc(kColourBytes, 1024, KIV_GXM_MEMORY_ATTRIB_RW, true);
    if (!buffer.colourMemory) return false;
    auto* vertices = static_cast<char*>(GxmAlloc(kVertexPoolBytes, 16, 1, true));
    if (!vertices || !buffer.vertexPool.Initialise(vertices, kVertexPoolBytes)) return false;
    auto* indices = static_cast<char*>(GxmAlloc(kIndexPoolBytes, 16, 1, true));
    if (!indices || !buffer.indexPool.Initialise(indices, kIndexPoolBytes)) return false;
    auto* pixels = static_cast<uint32_t*>(buffer.colourMemory);
    // Steps by the pitch but clears only the visible part: 1920 of each row's 2048 bytes. Row 1
    // starts at pixel 512, not 480.
    for (unsigned row = 0; row < kScreenHeight; ++row)
        std::memset(pixels + size_t(row) * m_displayPitch, 0, kScreenWidth * 4);
    if (!InitialiseColourSurface(&buffer.colourSurface, buffer.colourMemory)) return false;
    return P().kivGxmSyncObjectCreate(&buffer.syncObject) == 0 && buffer.syncObject;
}

// Used for both display buffers and for the scissor surface, which is a second description of the
// back buffer's memory, not a buffer of its own.
bool GraphicsImpl::InitialiseColourSurface(KivGxmColorSurface* surface, void* memory) {
    return P().kivGxmColorSurfaceInit(surface, KIV_GXM_COLOR_FORMAT_A8B8G8R8,
                                      KIV_GXM_COLOR_SURFACE_LINEAR, 0, 0, kScreenWidth,
                                      kScreenHeight, m_displayPitch, memory) == 0;
}

bool GraphicsImpl::AllocateDisplayQueue() {
    // The queue copies only what the callback reads.
    return P().kivGxmDisplayQueueCreate(1, DisplayCallback, sizeof(DisplayFlip), &m_displayQueue) ==
               0 &&
           m_displayQueue;
}

bool GraphicsImpl::AllocateClearScreenStream() {
    m_clearVertices =
        static_cast<Graphics::Vertex*>(GxmAlloc(3 * sizeof(Graphics::Vertex), 4, 1, true));
    if (!m_clearVertices) return false;
    // One triangle of twice the screen's width and height covers all of it: the far corner (480,
    // 272) lies exactly on the long edge, as 480/960 + 272/544 = 1.
    const float corners[3][2] = {{0, 0}, {960, 0}, {0, 544}};
    for (int i = 0; i < 3; ++i)
        m_clearVertices[i] = Graphics::Vertex{0, 0, 0, corners[i][0], corners[i][1], -1};
    m_clearIndices = static_cast<unsigned short*>(GxmAlloc(3 * sizeof(unsigned short), 2, 1, true));
    if (!m_clearIndices) return false;
    for (unsigned short i = 0; i < 3; ++i) m_clearIndices[i] = i;
    return true;
}

bool GraphicsImpl::InitDbgFont() {
    const KivDbgFontConfig config = {0};
    if (P().kivDbgFontInit(&config) != 0) return false;
    m_dbgFontInitialised = true;
    return true;
}

bool GraphicsImpl::AcquireDepthStencil() {
    const KivUID block = P().kivKernelAllocMemBlock(
        "common", KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW, kDepthStencilBytes, nullptr);
    if (block < 0) return false;
    // Recorded before the later steps can fail, so ReleaseDepthStencil can free the block even if
    // it was never mapped.
    m_depthStencilBlock = block;
    void* base = nullptr;
    if (P().kivKernelGetMemBlockBase(block, &base) != 0 || !base) return false;
    // A non-null m_depthStencilMemory means the block is mapped, which is what ReleaseDepthStencil
    // tests before unmapping.
    m_depthStencilMemory = base;
    if (P().kivGxmMapMemory(base, kDepthStencilBytes, KIV_GXM_MEMORY_ATTRIB_RW) != 0) {
        m_depthStencilMemory = nullptr;  // nothing to unmap
        return false;
    }
    // Set up, then disabled: every scene runs without depth or stencil.
    return P().kivGxmDepthStencilSurfaceInit(
               &m_depthStencilSurface, KIV_GXM_DEPTH_STENCIL_FORMAT_S8,
               KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR, kScreenWidth, nullptr, base) == 0 &&
           P().kivGxmDepthStencilSurfaceInitDisabled(&m_depthStencilSurface) == 0;
}

// ---- shut-down: each step skips what was never made ----

bool GraphicsImpl::Terminate() {
    ReleaseDepthStencil();
    // The cached textures go back before ReleaseDevice, which takes down the GPU pool that
    // textures live in.
    if (TextureCache* cache = TextureCache::ms_pSingleton)
        cache->Clear(OnTextureCacheRelease, this);
    TerminateDbgFont();
    ReleaseDevice();
    TerminateGxm();
    return true;
}

void GraphicsImpl::ReleaseDepthStencil() {
    // Unmapped before the block is freed, while the address still belongs to it. Resetting both
    // members makes a second call do nothing.
    if (m_depthStencilMemory) P().kivGxmUnmapMemory(m_depthStencilMemory);
    if (m_depthStencilBlock > 0) P().kivKernelFreeMemBlock(m_depthStencilBlock);
    m_depthStencilMemory = nullptr;
    m_depthStencilBlock = 0;
}

void GraphicsImpl::TerminateDbgFont() {
    if (m_dbgFontInitialised) P().kivDbgFontExit();
    m_dbgFontInitialised = false;
}

void GraphicsImpl::ReleaseDevice() {
    // The queue and the context are finished before the vertices, textures and buffers that
    // submitted work may refer to are freed.
    if (m_displayQueue) P().kivGxmDisplayQueueFinish(m_displayQueue);
    if (m_context) P().kivGxmFinish(m_context);
    FreeClearScreenStream();
    // The bound texture may be the scratch texture freed just below, so the context lets go of it
    // first.
    if (m_boundTexture && m_context) P().kivGxmSetFragmentTexture(m_context, 0, nullptr);
    m_boundTexture = nullptr;
    if (m_scratchTexture) TextureFree(m_scratchTexture);
    m_scratchTexture = nullptr;
    // Passing true frees both parities' lists at once; no later frame will come to collect them,
    // and the pool holding them goes next.
    FreeRetiredTextures(true);
    UnloadDefaultShader();
    FreeDisplayQueue();
    FreeDisplayBuffer(m_displayBuffers[0]);
    FreeDisplayBuffer(m_displayBuffers[1]);
    ReleaseGpuPool();
    ReleaseShaderPatcher();
    ReleaseRenderTarget();
    ReleaseGxmContext();
}

void GraphicsImpl::FreeClearScreenStream() {
    GxmFree(m_clearVertices);
    GxmFree(m_clearIndices);
    m_clearVertices = nullptr;
    m_clearIndices = nullptr;
}

void GraphicsImpl::FreeDisplayQueue() {
    if (m_displayQueue) P().kivGxmDisplayQueueDestroy(m_displayQueue);
    m_displayQueue = nullptr;
}

void GraphicsImpl::FreeDisplayBuffer(DisplayBufferInfo& buffer) {
    GxmFree(buffer.vertexPool.Terminate());
    GxmFree(buffer.indexPool.Terminate());
    GxmFree(buffer.colourMemory);
    if (buffer.syncObject) P().kivGxmSyncObjectDestroy(buffer.syncObject);
    buffer.colourMemory = nullptr;
    buffer.syncObject = nullptr;
    buffer.colourSurface = KivGxmColorSurface{};
}

void GraphicsImpl::ReleaseShaderPatcher() {
    if (m_shaderPatcher) P().kivGxmShaderPatcherDestroy(m_shaderPatcher);
    m_shaderPatcher = nullptr;
}

void GraphicsImpl::ReleaseRenderTarget() {
    if (m_renderTarget) P().kivGxmDestroyRenderTarget(m_renderTarget);
    m_renderTarget = nullptr;
}

void GraphicsImpl::ReleaseGxmContext() {
    if (m_context) P().kivGxmDestroyContext(m_context);
    m_context = nullptr;
}

void GraphicsImpl::TerminateGxm() {
    if (m_gxmInitialised) P().kivGxmTerminate();
    m_gxmInitialised = false;
}

// ---- frames ----

void GraphicsImpl::BeginFrame() {
    UpdateTextureCache();
    // Advanced before the retired textures are looked at, because they are filed by the parity of
    // the frame that replaced them.
    ++m_frameBegins;
    FreeRetiredTextures(false);
    DisplayBufferInfo& back = GetBackBuffer();
    // The buffers alternate, so these pools were last filled two frames ago. Resetting them ends
    // the use of vertices reserved then.
    back.vertexPool.Reset();
    back.indexPool.Reset();
    // The new scene covers the whole buffer, so a clip left on by the previous frame ends here and
    // must be asked for again.
    m_clipping = false;
    BeginScene(nullptr);
    SetDefaultShader();
    BeginMatrices();
    if (!m_autoClear) return;
    // m_clearColour mirrors the colour now stored in the three vertices, so they are rewritten
    // only when it differs. The automatic clear uses 0, whatever colour Clear was last given.
    if (m_clearColour != 0) {
        for (int i = 0; i < 3; ++i) m_clearVertices[i].colour = 0;
        m_clearColour = 0;
    }
    DrawInternal(kFilled, kTriangles, m_clearVertices, 3, false);
}

void GraphicsImpl::EndFrame() {
    // Skipped in the first frame, when m_addressToShow is still null.
    if (m_queuedBefore) DrawDbgFont();
    PopMatrix();
    // The scene must be closed before its buffer is queued for display.
    EndScene();
    CycleDisplayBuffers();
    m_screenshotRequested = false;
}

// A null surface means the whole back buffer. A clipped surface shares that buffer's memory, so
// the same sync object serves both.
void GraphicsImpl::BeginScene(KivGxmColorSurface* surface) {
    DisplayBufferInfo& back = GetBackBuffer();
    KivGxmScene scene{};
    scene.renderTarget = m_renderTarget;
    scene.fragmentSyncObject = back.syncObject;
    P().kivGxmBeginScene(m_context, &scene, surface ? surface : &back.colourSurface,
                         &m_depthStencilSurface);
}

void GraphicsImpl::EndScene() {
    P().kivGxmEndScene(m_context, nullptr, nullptr);
}

void GraphicsImpl::DrawDbgFont() {
    // Until CycleDisplayBuffers runs, m_addressToShow is the buffer queued last, not the one being
    // drawn.
    const KivDbgFontFrameBuf frameBuffer = {m_addressToShow, m_displayPitch, kScreenWidth,
                                            kScreenHeight, 0};
    P().kivDbgFontFlush(&frameBuffer);
}

void GraphicsImpl::CycleDisplayBuffers() {
    DisplayBufferInfo& back = GetBackBuffer();
    P().kivGxmPadHeartbeat(&back.colourSurface, back.syncObject);
    m_addressToShow = back.colourMemory;
    // A local is enough, since the queue takes its own copy of the entry.
    const DisplayFlip flip = {m_addressToShow, m_displayPitch};
    // Names the outgoing and incoming buffers' sync objects, so it must come before the indices
    // change. On the first flip both indices are 0 and the two are the same object.
    P().kivGxmDisplayQueueAddEntry(m_displayQueue, GetFrontBuffer().syncObject, back.syncObject,
                                   &flip);
    m_queuedBefore = true;
    // From the initial front 0, back 0 the pair goes to 0, 1, then 1, 0, then 0, 1 and so on.
    m_frontIndex = m_backIndex;
    m_backIndex = (m_backIndex + 1) & 1;
}

// Reads the address and pitch from the entry alone, so a flip still waiting is unaffected when
// later frames change m_addressToShow.
void GraphicsImpl::DisplayCallback(void const* callbackData) {
    const auto* flip = static_cast<const DisplayFlip*>(callbackData);
    if (!flip) return;
    const KivDbgFontFrameBuf frameBuffer = {flip->addressToShow, flip->displayPitch, kScreenWidth,
                                            kScreenHeight, 0};
    P().kivDbgFontFlush(&frameBuffer);
    P().kivDisplaySetFrameBuf(flip->addressToShow, flip->displayPitch,
                              KIV_DISPLAY_PIXELFORMAT_A8B8G8R8, KIV_DISPLAY_SETBUF_NEXTFRAME);
    P().kivDisplayWaitVblankStart();
}

// Runs the same steps directly with the current address, without going through the queue.
void GraphicsImpl::OnDisplayCallback() {
    const DisplayFlip flip = {m_addressToShow, m_displayPitch};
    DisplayCallback(&flip);
}

// ---- clearing and render state ----

void GraphicsImpl::Clear(unsigned int colour) {
    // The vertices keep their colour between calls, so repeating a colour costs only the draw.
    if (colour != m_clearColour) {
        for (int i = 0; i < 3; ++i) m_clearVertices[i].colour = colour;
        m_clearColour = colour;
    }
    DrawInternal(kFilled, kTriangles, m_clearVertices, 3, false);
}

// Only records the corners; a clip already in force stays until SetScissorTest(true) is called. A
// region of 10, 20, 100, 50 gives corners (10, 20) and (110, 70).
void GraphicsImpl::SetScissorRegion(int x, int y, int width, int height) {
    // Summed as floats: two ints near their limits would overflow.
    m_scissorMin = FwPoint(float(x), float(y), 0);
    m_scissorMax = FwPoint(float(x) + float(width), float(y) + float(height), 0);
}

void GraphicsImpl::SetScissorTest(bool on) {
    // A clip is a scene of its own, and every scene ends with the surface written back: the
    // clip already in force (or none again) starts no new one.
    const bool sameRegion = m_clipMin.X() == m_scissorMin.X() &&
                            m_clipMin.Y() == m_scissorMin.Y() &&
                            m_clipMax.X() == m_scissorMax.X() && m_clipMax.Y() == m_scissorMax.Y();
    // Turning off what is off returns whatever the region; staying on returns only if the recorded
    // corners equal those of the clip in force. A changed region therefore needs a new scene even
    // though `on` has not changed.
    if (on == m_clipping && (!on || sameRegion)) return;
    EndScene();
    m_clipping = false;
    // Without its surface the clip is dropped, and drawing goes on unclipped in a new scene.
    if (on && !InitialiseColourSurface(&m_scissorSurface, GetBackBuffer().colourMemory)) on = false;
    if (on) {
        // Both y values are lowered by one: corners (10, 20) and (110, 70) become 10, 19, 110, 69.
        // A top edge of 0 becomes -1, which ClipCoordinate brings back to 0.
        P().kivGxmColorSurfaceSetClip(&m_scissorSurface, ClipCoordinate(m_scissorMin.X()),
                                      ClipCoordinate(m_scissorMin.Y() - 1),
                                      ClipCoordinate(m_scissorMax.X()),
                                      ClipCoordinate(m_scissorMax.Y() - 1));
        m_clipping = true;
        // Kept apart from m_scissorMin and m_scissorMax, which SetScissorRegion may change while
        // this clip is still in force.
        m_clipMin = m_scissorMin;
        m_clipMax = m_scissorMax;
    }
    BeginScene(on ? &m_scissorSurface : nullptr);
    // The shader is set again for the new scene, as BeginFrame does after opening its own.
    SetDefaultShader();
}

namespace {

uint32_t StencilComparison(Graphics::ComparisonFunction function) {
    // Indexed by the enum's numeric value, so the order must follow ComparisonFunction: value 4,
    // for example, selects LESS.
    static const uint32_t kComparisons[8] = {
        KIV_GXM_STENCIL_FUNC_NEVER,   KIV_GXM_STENCIL_FUNC_ALWAYS,
        KIV_GXM_STENCIL_FUNC_EQUAL,   KIV_GXM_STENCIL_FUNC_NOT_EQUAL,
        KIV_GXM_STENCIL_FUNC_LESS,    KIV_GXM_STENCIL_FUNC_LESS_EQUAL,
        KIV_GXM_STENCIL_FUNC_GREATER, KIV_GXM_STENCIL_FUNC_GREATER_EQUAL};
    // As unsigned, a negative value becomes a huge one, so the single upper bound rejects both
    // ends. Values outside the table compare as NEVER.
    const unsigned index = unsigned(function);
    return index < 8 ? kComparisons[index] : KIV_GXM_STENCIL_FUNC_NEVER;
}

}  // namespace

// Front and back faces get identical settings, so the winding of a shape makes no difference to
// the stencil.
void GraphicsImpl::SetupStencilForPunchout(Graphics::ComparisonFunction function,
                                           unsigned char writeMask, unsigned char compareMask) {
    const uint32_t comparison = StencilComparison(function);
    P().kivGxmSetFrontStencilFunc(m_context, comparison, KIV_GXM_STENCIL_OP_KEEP,
                                  KIV_GXM_STENCIL_OP_REPLACE, KIV_GXM_STENCIL_OP_REPLACE,
                                  compareMask, writeMask);
    P().kivGxmSetBackStencilFunc(m_context, comparison, KIV_GXM_STENCIL_OP_KEEP,
                                 KIV_GXM_STENCIL_OP_REPLACE, KIV_GXM_STENCIL_OP_REPLACE,
                                 compareMask, writeMask);
    P().kivGxmSetTwoSidedEnable(m_context, KIV_GXM_TWO_SIDED_ENABLED);
}

void GraphicsImpl::DisableStencil() {
    // With ALWAYS every comparison passes, and the write mask of 0 keeps the REPLACE operations
    // from changing any stencil bits. Two-sided mode is left as it was, so both faces are set.
    for (auto set : {P().kivGxmSetFrontStencilFunc, P().kivGxmSetBackStencilFunc})
        set(m_context, KIV_GXM_STENCIL_FUNC_ALWAYS, KIV_GXM_STENCIL_OP_REPLACE,
            KIV_GXM_STENCIL_OP_REPLACE, KIV_GXM_STENCIL_OP_REPLACE, 0xFF, 0);
}
