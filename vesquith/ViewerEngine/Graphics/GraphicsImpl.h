// GraphicsImpl: the back end behind Graphics: GPU start-up and shut-down, the double buffer and
// its flips, render state, the draw core and matrices, GPU memory and textures.
#pragma once

#include <kiv/gxm.h>

#include <map>
#include <vector>

#include "Fp/FwMath.h"
#include "Graphics/Accumulator.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stack.h"

class Allocator;
class TextureMetaData;
namespace Memory {
class MemoryPool;
}

// One platform block named "common" for a caller that keeps its id, outside the block map: the
// size in whole units of the block type (256 KiB video memory, else 4 KiB), mapped for the GPU.
void* graphicsAlloc(unsigned int type, unsigned int size, unsigned int alignment,
                    unsigned int attributes, int* id);
void graphicsFree(void* address, int id);

class GraphicsImpl {
public:
    enum DrawMode { kFilled = 0, kTextured = 1, kWireframe = 2 };
    enum DrawType { kPoints = 0, kLines = 1, kTriangleStrip = 2, kTriangleFan = 3, kTriangles = 4 };

    // A GPU texture in GPU-pool memory: the platform record, then the texels 8-aligned, then
    // four spare bytes.
    struct GxmTextureInfo {
        KivGxmTexture texture;
    };
    static constexpr unsigned kTextureRecordBytes = (sizeof(GxmTextureInfo) + 7) & ~7u;

    struct DisplayBufferInfo {
        void* colourMemory = nullptr;
        KivGxmSyncObject* syncObject = nullptr;
        KivGxmColorSurface colourSurface{};
        Accumulator<Graphics::Vertex> vertexPool;
        Accumulator<unsigned short> indexPool;
    };

    // What the display queue copies for each flip and the display callback reads.
    struct DisplayFlip {
        void* addressToShow;
        unsigned int displayPitch;
    };

    static constexpr unsigned kModelStackCapacity = 32;
    static constexpr unsigned kGpuPoolBytes = 0x6000000;
    static constexpr int kMaxTextureSide = 4096;

    GraphicsImpl();
    ~GraphicsImpl() = default;
    GraphicsImpl(const GraphicsImpl&) = delete;
    GraphicsImpl& operator=(const GraphicsImpl&) = delete;

    // ---- start-up, shut-down and frames (GraphicsFrame.cpp) ----
    bool Initialise();
    bool Terminate();
    void BeginFrame();
    void EndFrame();
    void Clear(unsigned int colour);
    void SetAutoClear(bool on) { m_autoClear = on; }
    void SetAlphaBlendState(bool on) { m_alphaBlend = on; }
    void SetScissorRegion(int x, int y, int width, int height);
    void SetScissorTest(bool on);
    void SetupStencilForPunchout(Graphics::ComparisonFunction function, unsigned char writeMask,
                                 unsigned char compareMask);
    void DisableStencil();
    void TakeScreenShot() { m_screenshotRequested = true; }
    bool CaptureScreen(char const*) { return false; }
    unsigned int GetLastFrameGpuTimeUs() const { return m_lastFrameGpuTimeUs; }
    static void DisplayCallback(void const* callbackData);
    void OnDisplayCallback();

    bool InitGxm();
    void TerminateGxm();
    bool AcquireDevice();
    void ReleaseDevice();
    bool AcquireGxmContext();
    bool AcquireShaderPatcher();
    bool AcquireRenderTarget(unsigned int width, unsigned int height);
    bool AllocateDisplayBuffer(DisplayBufferInfo& buffer);
    bool AllocateDisplayQueue();
    bool InitialiseColourSurface(KivGxmColorSurface* surface, void* memory);
    bool AllocateClearScreenStream();
    bool InitDbgFont();
    void TerminateDbgFont();
    bool AcquireDepthStencil();
    void ReleaseDepthStencil();
    void BeginScene(KivGxmColorSurface* surface);
    void EndScene();
    void DrawDbgFont();
    void CycleDisplayBuffers();
    DisplayBufferInfo& GetBackBuffer() { return m_displayBuffers[m_backIndex]; }
    DisplayBufferInfo& GetFrontBuffer() { return m_displayBuffers[m_frontIndex]; }
    void ReleaseGxmContext();
    void ReleaseRenderTarget();
    void ReleaseShaderPatcher();
    void FreeDisplayQueue();
    void FreeDisplayBuffer(DisplayBufferInfo& buffer);
    void FreeClearScreenStream();

    // ---- drawing and matrices (GraphicsDraw.cpp) ----
    bool LoadDefaultShader();
    void UnloadDefaultShader();
    void SetDefaultShader();
    void InitMatrices();
    void PushMatrix();
    void PopMatrix();
    void LoadIdentity();
    void BeginMatrices();
    void EndMatrices();
    void SetViewport(unsigned int x0, unsigned int x1, unsigned int y0, unsigned int y1);
    void SetWindow(float left, float right, float bottom, float top);
    void DrawInternal(DrawMode mode, DrawType type, Graphics::Vertex* vertices, unsigned int count,
                      bool flip);
    // `count` vertices of the back buffer's pool, or null when it has no room.
    Graphics::Vertex* ReserveVertices(unsigned int count);

    void DrawFilledRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour, bool flip);
    void DrawTexturedRectangle(FwPoint const& p0, FwPoint const& p1, FwVector2 const& t0,
                               FwVector2 const& t1, unsigned int colour, bool flip);
    void DrawWireframeRectangle(FwPoint const& p0, FwPoint const& p1, unsigned int colour,
                                bool flip);
    void DrawPointArray(DrawMode mode, DrawType type, FwPoint const* points, FwVector2 const* uvs,
                        unsigned int count, unsigned int colour, bool flip, bool screenRelative);
    void DrawVertexArray(DrawMode mode, DrawType type, Graphics::Vertex const* vertices,
                         unsigned int count, bool flip);
    void DrawTexturedRectangle(Graphics::Vertex* vertices, bool flip);
    void DrawTexturedRectangleVertices(Graphics::Vertex* vertices, unsigned int count, bool flip);
    void DrawLine(FwPoint const& p0, FwPoint const& p1, unsigned int colour);
    void DrawLine(float length, unsigned int colour);
    void DrawCircle(float radius, unsigned int segments, unsigned int colour);
    void StartPosition();
    void SetPosition(float x, float y, float angleDegrees);
    void ClearPosition() { PopMatrix(); }
    void SetTextureTranslation(float u, float v);

    // ---- GPU memory and textures (GraphicsTextures.cpp) ----
    void* GxmAlloc(unsigned int size, unsigned int alignment, unsigned int attributes,
                   bool videoMemory);
    void GxmFree(void* address);
    static void* ShaderAlloc(unsigned int size);
    static void ShaderFree(void* memory);
    bool AcquireGpuPool();
    void ReleaseGpuPool();
    void SetTexture(TextureMetaData const* metaData);
    void SetTextureMipsPortionDxt1(TextureMetaData const* first, TextureMetaData const* second,
                                   float u, float v);
    void SetDefaultTex();
    void SetTextureWrap(bool repeat);
    void DrawSdx1TexturedRectangleHelper(FwStd::IntrusivePtr<Texture>& texture, FwPoint const& p0,
                                         FwPoint const& p1, unsigned int colour, bool flip);
    GxmTextureInfo* TextureAlloc(unsigned int texelBytes);
    void TextureFree(GxmTextureInfo* texture);
    void BindTexture(GxmTextureInfo* texture);
    void ClearTexture(GxmTextureInfo* texture);
    static void OnTextureCacheRelease(void* texture, void* impl);
    void UpdateTextureCache();

    // ---- what tests read ----
    unsigned int GetFrontIndex() const { return m_frontIndex; }
    unsigned int GetBackIndex() const { return m_backIndex; }
    void* GetAddressToShow() const { return m_addressToShow; }
    unsigned int GetDisplayPitch() const { return m_displayPitch; }
    unsigned int GetClearColour() const { return m_clearColour; }
    bool GetAutoClear() const { return m_autoClear; }
    bool IsScreenShotRequested() const { return m_screenshotRequested; }
    const DisplayBufferInfo& GetDisplayBuffer(int index) const { return m_displayBuffers[index]; }
    const std::map<void*, KivUID>& GetMemoryBlocks() const { return m_memoryBlocks; }
    Memory::MemoryPool* GetGpuPool() const { return m_gpuPool; }
    Allocator* GetGpuAllocator() const { return m_gpuAllocator; }
    GxmTextureInfo* GetScratchTexture() const { return m_scratchTexture; }
    GxmTextureInfo* GetBoundTexture() const { return m_boundTexture; }
    const FwMatrix44& GetProjection() const { return m_projection; }
    const FwMatrix44& GetTextureMatrix() const { return m_textureMatrix; }
    const FwMatrix44* GetModelMatrix() const { return m_modelStack.GetTop(); }
    int GetModelStackDepth() const { return m_modelStack.GetDepth(); }
    const KivGxmColorSurface& GetScissorSurface() const { return m_scissorSurface; }

private:
    // A texture no longer in use by new draws, freed once the GPU is past the frames that may
    // still sample it.
    void RetireTexture(GxmTextureInfo* texture);
    void FreeRetiredTextures(bool all);
    // The texels' upload into a new GPU texture; null when the pool has no room.
    GxmTextureInfo* Upload(TextureMetaData const& metaData);
    GxmTextureInfo* UploadTwoLevels(TextureMetaData const& first, TextureMetaData const& second,
                                    float u, float v);
    // The texture kept for the metadata: in the cache when it has an entry, else the scratch.
    void Keep(TextureMetaData const& metaData, bool known, GxmTextureInfo* texture);
    void SetLinearFilters(GxmTextureInfo* texture);
    // Makes the checkerboard the scratch texture (unless it is already) and binds it.
    void BindCheckerboard();

    // Depth-stencil surface.
    void* m_depthStencilMemory = nullptr;
    KivUID m_depthStencilBlock = 0;
    KivGxmDepthStencilSurface m_depthStencilSurface{};

    bool m_autoClear = true;
    unsigned int m_clearColour = 0xFFFFFFFF;
    unsigned int m_lastFrameGpuTimeUs = 0;
    bool m_screenshotRequested = false;
    bool m_useTextureCache = true;
    bool m_gxmInitialised = false;
    bool m_dbgFontInitialised = false;

    KivGxmContext* m_context = nullptr;
    KivGxmRenderTarget* m_renderTarget = nullptr;
    KivGxmShaderPatcher* m_shaderPatcher = nullptr;
    KivGxmDisplayQueue* m_displayQueue = nullptr;
    KivGxmShaderPatcherId m_vertexProgramId = 0;
    KivGxmShaderPatcherId m_fragmentProgramId = 0;
    KivGxmVertexProgram* m_vertexProgram = nullptr;
    KivGxmFragmentProgram* m_fragmentPrograms[2] = {nullptr, nullptr};
    bool m_alphaBlend = false;

    Graphics::Vertex* m_clearVertices = nullptr;
    unsigned short* m_clearIndices = nullptr;

    const KivGxmProgramParameter* m_wvpParam = nullptr;
    const KivGxmProgramParameter* m_textureMatParam = nullptr;
    const KivGxmProgramParameter* m_textureMappingParam = nullptr;
    const KivGxmProgramParameter* m_textureFuncParam = nullptr;
    const KivGxmProgramParameter* m_textureEnvColourParam = nullptr;
    int m_textureFunc = 0;
    unsigned int m_textureEnvColour = 0xFFFFFFFF;

    GxmTextureInfo* m_scratchTexture = nullptr;
    bool m_scratchIsCheckerboard = false;
    GxmTextureInfo* m_boundTexture = nullptr;
    // Replaced scratch textures by the parity of the frame that replaced them.
    std::vector<GxmTextureInfo*> m_retired[2];
    unsigned int m_frameBegins = 0;

    DisplayBufferInfo m_displayBuffers[2];
    void* m_addressToShow = nullptr;
    unsigned int m_frontIndex = 0;
    unsigned int m_backIndex = 0;
    unsigned int m_displayPitch = 512;
    bool m_queuedBefore = false;

    std::map<void*, KivUID> m_memoryBlocks;
    Memory::MemoryPool* m_gpuPool = nullptr;
    void* m_gpuArena = nullptr;
    Allocator* m_gpuAllocator = nullptr;

    FwMatrix44 m_projection;
    FwMatrix44 m_modelStorage[kModelStackCapacity];
    Stack<FwMatrix44> m_modelStack;
    FwMatrix44 m_textureMatrix;
    FwPoint m_scissorMin;
    FwPoint m_scissorMax;
    KivGxmColorSurface m_scissorSurface{};
    // The scene in progress clips to the region it began with.
    bool m_clipping = false;
    FwPoint m_clipMin;
    FwPoint m_clipMax;
};
