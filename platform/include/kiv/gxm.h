/* GPU library: contexts, surfaces, scenes, shader programs, textures, draws and the display
 * queue. Memory handed to the GPU is ordinary host memory; the records below are plain data
 * that the caller owns and sizes with sizeof. */
#ifndef KIV_GXM_H
#define KIV_GXM_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* Result codes. */
#define KIV_GXM_ERROR_UNINITIALIZED ((int32_t)0x805B0001)
#define KIV_GXM_ERROR_ALREADY_INITIALIZED ((int32_t)0x805B0002)
#define KIV_GXM_ERROR_OUT_OF_MEMORY ((int32_t)0x805B0003)
#define KIV_GXM_ERROR_INVALID_VALUE ((int32_t)0x805B0004)
#define KIV_GXM_ERROR_INVALID_POINTER ((int32_t)0x805B0005)
#define KIV_GXM_ERROR_INVALID_ALIGNMENT ((int32_t)0x805B0006)
#define KIV_GXM_ERROR_NOT_WITHIN_SCENE ((int32_t)0x805B0007)
#define KIV_GXM_ERROR_WITHIN_SCENE ((int32_t)0x805B0008)
#define KIV_GXM_ERROR_NULL_PROGRAM ((int32_t)0x805B0009)
#define KIV_GXM_ERROR_UNSUPPORTED ((int32_t)0x805B000A)
#define KIV_GXM_ERROR_PATCHER_INTERNAL ((int32_t)0x805B000B)
#define KIV_GXM_ERROR_RESERVE_FAILED ((int32_t)0x805B000C)
#define KIV_GXM_ERROR_INVALID_PROGRAM ((int32_t)0x805B000D)
#define KIV_GXM_ERROR_DRIVER ((int32_t)0x805B000E)
#define KIV_GXM_ERROR_UNMAPPED_MEMORY ((int32_t)0x805B000F)

typedef struct KivGxmContext KivGxmContext;
typedef struct KivGxmRenderTarget KivGxmRenderTarget;
typedef struct KivGxmSyncObject KivGxmSyncObject;
typedef struct KivGxmDisplayQueue KivGxmDisplayQueue;
typedef struct KivGxmShaderPatcher KivGxmShaderPatcher;
typedef struct KivGxmVertexProgram KivGxmVertexProgram;
typedef struct KivGxmFragmentProgram KivGxmFragmentProgram;
/* A program binary: the "CGO\0" header followed by the program content. */
typedef struct KivGxmProgram KivGxmProgram;
typedef struct KivGxmProgramParameter KivGxmProgramParameter;
/* Identifier of a program registered with a shader patcher; 0 is never a valid id. */
typedef uint32_t KivGxmShaderPatcherId;

/* ---- library and context ---- */

int kivGxmInitialize(uint32_t parameterBufferSize);
int kivGxmTerminate(void);

typedef struct KivGxmContextParams {
    uint32_t vdmRingBufferSize;
    uint32_t vertexRingBufferSize;
    uint32_t fragmentRingBufferSize;
    uint32_t fragmentUsseRingBufferSize;
    uint32_t notificationRegionSize;
} KivGxmContextParams;

int kivGxmCreateContext(const KivGxmContextParams* params, KivGxmContext** context);
int kivGxmDestroyContext(KivGxmContext* context);
/* Waits until every submitted draw has completed. */
int kivGxmFinish(KivGxmContext* context);
/* Words that the end of a scene writes its notifications into (at least 512 words). */
volatile uint32_t* kivGxmGetNotificationRegion(KivGxmContext* context);

/* ---- memory ---- */

#define KIV_GXM_MEMORY_ATTRIB_READ 1
#define KIV_GXM_MEMORY_ATTRIB_RW 3

int kivGxmMapMemory(void* base, KivSize size, uint32_t attributes);
int kivGxmUnmapMemory(void* base);

/* ---- render targets and surfaces ---- */

int kivGxmCreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags,
                             KivGxmRenderTarget** target);
int kivGxmDestroyRenderTarget(KivGxmRenderTarget* target);

#define KIV_GXM_COLOR_FORMAT_U8U8U8U8_ABGR 0x00000000u
#define KIV_GXM_COLOR_FORMAT_A8B8G8R8 KIV_GXM_COLOR_FORMAT_U8U8U8U8_ABGR
#define KIV_GXM_COLOR_FORMAT_U8_A 0x80900000u

#define KIV_GXM_COLOR_SURFACE_LINEAR 0x00000000u
#define KIV_GXM_COLOR_SURFACE_TILED 0x04000000u
#define KIV_GXM_COLOR_SURFACE_SWIZZLED 0x08000000u

#define KIV_GXM_COLOR_SURFACE_SCALE_NONE 0u
#define KIV_GXM_COLOR_SURFACE_SCALE_MSAA_DOWNSCALE 1u
#define KIV_GXM_OUTPUT_REGISTER_SIZE_32BIT 0u
#define KIV_GXM_OUTPUT_REGISTER_SIZE_64BIT 1u

/* A colour surface over caller memory; the clip rectangle is in pixels from the top left, its
 * maximum edges exclusive. A scene takes the record's clip when it begins; setting the clip of
 * the very record a scene began with, while that scene is open, clips the scene's later draws
 * (the region clip changes within a scene). */
typedef struct KivGxmColorSurface {
    void* data;
    uint32_t format;
    uint32_t type;
    uint32_t scaleMode;
    uint32_t outputRegisterSize;
    uint32_t width;
    uint32_t height;
    uint32_t strideInPixels;
    uint32_t clipMinX;
    uint32_t clipMinY;
    uint32_t clipMaxX;
    uint32_t clipMaxY;
} KivGxmColorSurface;

int kivGxmColorSurfaceInit(KivGxmColorSurface* surface, uint32_t format, uint32_t type,
                           uint32_t scaleMode, uint32_t outputRegisterSize, uint32_t width,
                           uint32_t height, uint32_t strideInPixels, void* data);
void kivGxmColorSurfaceSetClip(KivGxmColorSurface* surface, uint32_t xMin, uint32_t yMin,
                               uint32_t xMax, uint32_t yMax);

#define KIV_GXM_DEPTH_STENCIL_FORMAT_DF32 0x00044000u
#define KIV_GXM_DEPTH_STENCIL_FORMAT_S8 0x00022000u
#define KIV_GXM_DEPTH_STENCIL_FORMAT_D16 0x02444000u
#define KIV_GXM_DEPTH_STENCIL_SURFACE_LINEAR 0x00000000u
#define KIV_GXM_DEPTH_STENCIL_SURFACE_TILED 0x00011000u
#define KIV_GXM_DEPTH_STENCIL_FORCE_LOAD_DISABLED 0u
#define KIV_GXM_DEPTH_STENCIL_FORCE_LOAD_ENABLED 2u
#define KIV_GXM_DEPTH_STENCIL_FORCE_STORE_DISABLED 0u
#define KIV_GXM_DEPTH_STENCIL_FORCE_STORE_ENABLED 4u

/* Depth and stencil live in GPU buffers for the scene; the memory named here only keys them, so
 * a force-loaded surface keeps its values from one scene to the next. */
typedef struct KivGxmDepthStencilSurface {
    void* depthData;
    void* stencilData;
    uint32_t format;
    uint32_t type;
    uint32_t strideInSamples;
    uint32_t forceLoadMode;
    uint32_t forceStoreMode;
    uint32_t enabled;
} KivGxmDepthStencilSurface;

int kivGxmDepthStencilSurfaceInit(KivGxmDepthStencilSurface* surface, uint32_t format,
                                  uint32_t type, uint32_t strideInSamples, void* depthData,
                                  void* stencilData);
int kivGxmDepthStencilSurfaceInitDisabled(KivGxmDepthStencilSurface* surface);
void kivGxmDepthStencilSurfaceSetForceLoadMode(KivGxmDepthStencilSurface* surface, uint32_t mode);
void kivGxmDepthStencilSurfaceSetForceStoreMode(KivGxmDepthStencilSurface* surface, uint32_t mode);

/* ---- scenes and notifications ---- */

typedef struct KivGxmScene {
    uint32_t flags;
    const KivGxmRenderTarget* renderTarget;
    KivGxmSyncObject* fragmentSyncObject;
    void* visibilityBuffers[4];
} KivGxmScene;

typedef struct KivGxmNotification {
    volatile uint32_t* address;
    uint32_t value;
} KivGxmNotification;

int kivGxmBeginScene(KivGxmContext* context, const KivGxmScene* scene,
                     const KivGxmColorSurface* colorSurface,
                     const KivGxmDepthStencilSurface* depthStencil);
/* Ends the scene: the colour surface's memory holds the rendered pixels when this returns, and
 * both notifications (each may be null) have been written. */
int kivGxmEndScene(KivGxmContext* context, const KivGxmNotification* vertexNotification,
                   const KivGxmNotification* fragmentNotification);

/* ---- sync objects and the display queue ---- */

int kivGxmSyncObjectCreate(KivGxmSyncObject** syncObject);
int kivGxmSyncObjectDestroy(KivGxmSyncObject* syncObject);

typedef void (*KivGxmDisplayQueueCallback)(const void* callbackData);

/* A queue of flips shown in order by its own thread. At most max(maxPending, 1) entries wait;
 * adding to a full queue blocks until the oldest one has been shown. */
int kivGxmDisplayQueueCreate(uint32_t maxPending, KivGxmDisplayQueueCallback callback,
                             uint32_t callbackDataSize, KivGxmDisplayQueue** queue);
/* Copies callbackDataSize bytes of data; the callback gets the copy on the display thread. */
int kivGxmDisplayQueueAddEntry(KivGxmDisplayQueue* queue, KivGxmSyncObject* oldBuffer,
                               KivGxmSyncObject* newBuffer, const void* callbackData);
/* Waits until every queued entry has been shown. */
int kivGxmDisplayQueueFinish(KivGxmDisplayQueue* queue);
int kivGxmDisplayQueueDestroy(KivGxmDisplayQueue* queue);
/* Counts one flip of the given buffer. */
int kivGxmPadHeartbeat(const KivGxmColorSurface* displaySurface, KivGxmSyncObject* syncObject);
/* Number of heartbeats so far (host-named). */
uint32_t kivGxmGetHeartbeatCount(void);

/* ---- shader patcher and programs ---- */

typedef void* (*KivGxmShaderPatcherHostAllocCallback)(uint32_t size);
typedef void (*KivGxmShaderPatcherHostFreeCallback)(void* memory);

typedef struct KivGxmShaderPatcherParams {
    KivGxmShaderPatcherHostAllocCallback hostAllocCallback;
    KivGxmShaderPatcherHostFreeCallback hostFreeCallback;
} KivGxmShaderPatcherParams;

int kivGxmShaderPatcherCreate(const KivGxmShaderPatcherParams* params,
                              KivGxmShaderPatcher** patcher);
int kivGxmShaderPatcherDestroy(KivGxmShaderPatcher* patcher);
/* Checks and registers a program binary; *id is 0 when the binary is refused. */
int kivGxmShaderPatcherRegisterProgram(KivGxmShaderPatcher* patcher,
                                       const KivGxmProgram* programHeader,
                                       KivGxmShaderPatcherId* id);
/* Host-named: forgets a registered program. */
int kivGxmShaderPatcherUnregisterProgram(KivGxmShaderPatcher* patcher, KivGxmShaderPatcherId id);
const KivGxmProgram* kivGxmShaderPatcherGetProgramFromId(KivGxmShaderPatcherId id);

/* Texture formats (also the formats a fragment program is patched for). */
#define KIV_GXM_TEXTURE_FORMAT_U8_1RRR 0x00005000u
#define KIV_GXM_TEXTURE_FORMAT_U8_R000 0x00006000u
#define KIV_GXM_TEXTURE_FORMAT_U8_R111 0x00007000u
#define KIV_GXM_TEXTURE_FORMAT_U16_000R 0x09001000u
#define KIV_GXM_TEXTURE_FORMAT_F16_R000 0x0B006000u
#define KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR 0x0C000000u
#define KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ARGB 0x0C001000u
#define KIV_GXM_TEXTURE_FORMAT_F32M_R000 0x13006000u
#define KIV_GXM_TEXTURE_FORMAT_F32M_000R 0x13001000u
#define KIV_GXM_TEXTURE_FORMAT_F32M_111R KIV_GXM_TEXTURE_FORMAT_F32M_000R
#define KIV_GXM_TEXTURE_FORMAT_PVRT2BPP_ABGR 0x80000000u
#define KIV_GXM_TEXTURE_FORMAT_PVRT4BPP_ABGR 0x81000000u
#define KIV_GXM_TEXTURE_FORMAT_PVRTII2BPP_ABGR 0x82000000u
#define KIV_GXM_TEXTURE_FORMAT_PVRTII4BPP_ABGR 0x83000000u
#define KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR 0x85000000u
#define KIV_GXM_TEXTURE_FORMAT_UBC2_ABGR 0x86000000u
#define KIV_GXM_TEXTURE_FORMAT_UBC3_ABGR 0x87000000u
#define KIV_GXM_TEXTURE_FORMAT_YVU420P2_CSC0 0x90001000u
#define KIV_GXM_TEXTURE_FORMAT_YUV420P3_CSC0 0x91000000u
#define KIV_GXM_TEXTURE_FORMAT_P4_ABGR 0x94000000u
#define KIV_GXM_TEXTURE_FORMAT_P8_ABGR 0x95000000u
typedef uint32_t KivGxmTextureFormat;

/* Recorded only: programs are patched for any texture format at draw time. */
int kivGxmShaderPatcherSetFragmentTextureFormat(KivGxmShaderPatcher* patcher, uint32_t unit,
                                                KivGxmTextureFormat format);

/* Vertex attribute formats. */
#define KIV_GXM_ATTRIBUTE_FORMAT_U8 0u
#define KIV_GXM_ATTRIBUTE_FORMAT_S8 1u
#define KIV_GXM_ATTRIBUTE_FORMAT_U16 2u
#define KIV_GXM_ATTRIBUTE_FORMAT_S16 3u
#define KIV_GXM_ATTRIBUTE_FORMAT_U8N 4u
#define KIV_GXM_ATTRIBUTE_FORMAT_S8N 5u
#define KIV_GXM_ATTRIBUTE_FORMAT_U16N 6u
#define KIV_GXM_ATTRIBUTE_FORMAT_S16N 7u
#define KIV_GXM_ATTRIBUTE_FORMAT_F16 8u
#define KIV_GXM_ATTRIBUTE_FORMAT_F32 9u

typedef struct KivGxmVertexAttribute {
    uint16_t streamIndex;
    uint16_t offset;
    uint8_t format;
    uint8_t componentCount;
    /* Input register of the program (its parameter's resource index). */
    uint16_t regIndex;
} KivGxmVertexAttribute;

#define KIV_GXM_INDEX_SOURCE_INDEX_16BIT 0u
#define KIV_GXM_INDEX_SOURCE_INDEX_32BIT 1u
#define KIV_GXM_INDEX_SOURCE_INSTANCE_16BIT 2u
#define KIV_GXM_INDEX_SOURCE_INSTANCE_32BIT 3u

typedef struct KivGxmVertexStream {
    uint16_t stride;
    uint16_t indexSource;
} KivGxmVertexStream;

#define KIV_GXM_MULTISAMPLE_NONE 0u
#define KIV_GXM_MULTISAMPLE_2X 1u
#define KIV_GXM_MULTISAMPLE_4X 2u
typedef uint32_t KivGxmMultisampleMode;

#define KIV_GXM_OUTPUT_REGISTER_FORMAT_UCHAR4 1u

/* Blend functions and factors. */
#define KIV_GXM_BLEND_FUNC_NONE 0u
#define KIV_GXM_BLEND_FUNC_ADD 1u
#define KIV_GXM_BLEND_FUNC_SUBTRACT 2u
#define KIV_GXM_BLEND_FUNC_REVERSE_SUBTRACT 3u
#define KIV_GXM_BLEND_FUNC_MIN 4u
#define KIV_GXM_BLEND_FUNC_MAX 5u
#define KIV_GXM_BLEND_FACTOR_ZERO 0u
#define KIV_GXM_BLEND_FACTOR_ONE 1u
#define KIV_GXM_BLEND_FACTOR_SRC_COLOR 2u
#define KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_COLOR 3u
#define KIV_GXM_BLEND_FACTOR_SRC_ALPHA 4u
#define KIV_GXM_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA 5u
#define KIV_GXM_BLEND_FACTOR_DST_COLOR 6u
#define KIV_GXM_BLEND_FACTOR_ONE_MINUS_DST_COLOR 7u
#define KIV_GXM_BLEND_FACTOR_DST_ALPHA 8u
#define KIV_GXM_BLEND_FACTOR_ONE_MINUS_DST_ALPHA 9u
#define KIV_GXM_BLEND_FACTOR_SRC_ALPHA_SATURATE 10u
#define KIV_GXM_COLOR_MASK_R 1u
#define KIV_GXM_COLOR_MASK_G 2u
#define KIV_GXM_COLOR_MASK_B 4u
#define KIV_GXM_COLOR_MASK_A 8u
#define KIV_GXM_COLOR_MASK_ALL 15u

/* Four bytes: colour mask; colour and alpha function; colour factors; alpha factors. Each byte
 * holds its first-named field in the low four bits. */
typedef struct KivGxmBlendInfo {
    uint8_t colorMask;
    uint8_t colorFunc : 4;
    uint8_t alphaFunc : 4;
    uint8_t colorSrc : 4;
    uint8_t colorDst : 4;
    uint8_t alphaSrc : 4;
    uint8_t alphaDst : 4;
} KivGxmBlendInfo;

/* Unused by this library; named by callers. */
typedef struct KivGxmAuxiliarySurface {
    uint32_t colorFormat;
    uint32_t type;
    uint32_t width;
    uint32_t height;
    uint32_t stride;
    void* data;
} KivGxmAuxiliarySurface;

int kivGxmShaderPatcherCreateVertexProgram(KivGxmShaderPatcher* patcher,
                                           KivGxmShaderPatcherId programId,
                                           const KivGxmVertexAttribute* attributes,
                                           uint32_t attributeCount,
                                           const KivGxmVertexStream* streams, uint32_t streamCount,
                                           KivGxmVertexProgram** vertexProgram);
int kivGxmShaderPatcherCreateFragmentProgram(KivGxmShaderPatcher* patcher,
                                             KivGxmShaderPatcherId programId, uint32_t outputFormat,
                                             KivGxmMultisampleMode multisampleMode,
                                             const KivGxmBlendInfo* blendInfo,
                                             const KivGxmProgram* vertexProgram,
                                             KivGxmFragmentProgram** fragmentProgram);
/* Host-named releases of patched programs. */
int kivGxmShaderPatcherReleaseVertexProgram(KivGxmShaderPatcher* patcher,
                                            KivGxmVertexProgram* vertexProgram);
int kivGxmShaderPatcherReleaseFragmentProgram(KivGxmShaderPatcher* patcher,
                                              KivGxmFragmentProgram* fragmentProgram);
const KivGxmProgram* kivGxmVertexProgramGetProgram(const KivGxmVertexProgram* vertexProgram);

/* ---- program inspection ---- */

#define KIV_GXM_PARAMETER_CATEGORY_ATTRIBUTE 0u
#define KIV_GXM_PARAMETER_CATEGORY_UNIFORM 1u
#define KIV_GXM_PARAMETER_CATEGORY_SAMPLER 2u

#define KIV_GXM_PARAMETER_SEMANTIC_NONE 0u
#define KIV_GXM_PARAMETER_SEMANTIC_POSITION 1u
#define KIV_GXM_PARAMETER_SEMANTIC_NORMAL 2u
#define KIV_GXM_PARAMETER_SEMANTIC_COLOR 3u
#define KIV_GXM_PARAMETER_SEMANTIC_TEXCOORD 4u
#define KIV_GXM_PARAMETER_SEMANTIC_TANGENT 5u
#define KIV_GXM_PARAMETER_SEMANTIC_BINORMAL 6u

const KivGxmProgramParameter* kivGxmProgramFindParameterByName(const KivGxmProgram* program,
                                                               const char* name);
/* Host-named: the vertex input with the given semantic and index, or null. */
const KivGxmProgramParameter* kivGxmProgramFindParameterBySemantic(const KivGxmProgram* program,
                                                                   uint32_t semantic,
                                                                   uint32_t index);
uint32_t kivGxmProgramParameterGetCategory(const KivGxmProgramParameter* parameter);
/* Input register, first uniform-buffer word or texture unit, by category. */
uint32_t kivGxmProgramParameterGetResourceIndex(const KivGxmProgramParameter* parameter);

/* ---- uniforms ---- */

/* Hands out a fresh default uniform buffer for the bound program of that stage; it stays the
 * stage's buffer until the next reserve, and every draw takes a copy of its contents. */
int kivGxmReserveVertexDefaultUniformBuffer(KivGxmContext* context, void** uniformBuffer);
int kivGxmReserveFragmentDefaultUniformBuffer(KivGxmContext* context, void** uniformBuffer);
int kivGxmSetUniformDataF(void* uniformBuffer, const KivGxmProgramParameter* parameter,
                          uint32_t componentOffset, uint32_t componentCount,
                          const float* sourceData);

/* ---- textures ---- */

#define KIV_GXM_TEXTURE_SWIZZLED 0x00000000u
#define KIV_GXM_TEXTURE_LINEAR 0x60000000u
#define KIV_GXM_TEXTURE_TILED 0x80000000u
#define KIV_GXM_TEXTURE_LINEAR_STRIDED 0x0C000000u

#define KIV_GXM_TEXTURE_FILTER_POINT 0u
#define KIV_GXM_TEXTURE_FILTER_LINEAR 1u
#define KIV_GXM_TEXTURE_FILTER_ANISO_POINT 2u
#define KIV_GXM_TEXTURE_FILTER_ANISO_LINEAR 3u
#define KIV_GXM_TEXTURE_MIP_FILTER_DISABLED 0u
#define KIV_GXM_TEXTURE_MIP_FILTER_ENABLED 0x200u
#define KIV_GXM_TEXTURE_ANISO_DISABLED 0u
#define KIV_GXM_TEXTURE_ANISO_ENABLED 0x4000u

#define KIV_GXM_TEXTURE_ADDR_REPEAT 0u
#define KIV_GXM_TEXTURE_ADDR_MIRROR 1u
#define KIV_GXM_TEXTURE_ADDR_CLAMP 2u
#define KIV_GXM_TEXTURE_ADDR_MIRROR_CLAMP 3u
#define KIV_GXM_TEXTURE_ADDR_REPEAT_IGNORE_BORDER 4u
#define KIV_GXM_TEXTURE_ADDR_CLAMP_FULL_BORDER 5u
#define KIV_GXM_TEXTURE_ADDR_CLAMP_IGNORE_BORDER 6u
#define KIV_GXM_TEXTURE_ADDR_CLAMP_HALF_BORDER 7u

/* A texture record over caller memory. Linear level k is max(1, w >> k) by max(1, h >> k)
 * pixels with a row of align(w, 8) >> k pixels; levels follow each other. */
typedef struct KivGxmTexture {
    const void* data;
    const void* palette;
    uint32_t format;
    uint32_t type;
    uint32_t width;
    uint32_t height;
    uint32_t mipCount;
    uint32_t byteStride;
    uint8_t minFilter;
    uint8_t magFilter;
    uint8_t uAddrMode;
    uint8_t vAddrMode;
    uint16_t mipFilter;
    uint16_t anisoMode;
    uint32_t lodBias;
} KivGxmTexture;

int kivGxmTextureInitLinear(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format,
                            uint32_t width, uint32_t height, uint32_t mipCount);
int kivGxmTextureInitLinearStrided(KivGxmTexture* texture, const void* data,
                                   KivGxmTextureFormat format, uint32_t width, uint32_t height,
                                   uint32_t byteStride);
int kivGxmTextureInitSwizzled(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format,
                              uint32_t width, uint32_t height, uint32_t mipCount);
int kivGxmTextureInitTiled(KivGxmTexture* texture, const void* data, KivGxmTextureFormat format,
                           uint32_t width, uint32_t height, uint32_t mipCount);
int kivGxmTextureSetMinFilter(KivGxmTexture* texture, uint32_t filter);
int kivGxmTextureSetMagFilter(KivGxmTexture* texture, uint32_t filter);
int kivGxmTextureSetMipFilter(KivGxmTexture* texture, uint32_t mipFilter);
int kivGxmTextureSetUAddrMode(KivGxmTexture* texture, uint32_t mode);
int kivGxmTextureSetVAddrMode(KivGxmTexture* texture, uint32_t mode);
int kivGxmTextureSetAnisoMode(KivGxmTexture* texture, uint32_t mode);
/* 0 to 63, 31 meaning no bias; recorded only. */
int kivGxmTextureSetLodBias(KivGxmTexture* texture, uint32_t bias);
/* Host-named: the palette of a P4 or P8 texture (16 or 256 words, bytes R, G, B, A). */
int kivGxmTextureSetPalette(KivGxmTexture* texture, const void* palette);
KivGxmTextureFormat kivGxmTextureGetFormat(const KivGxmTexture* texture);
uint32_t kivGxmTextureGetType(const KivGxmTexture* texture);
uint32_t kivGxmTextureGetWidth(const KivGxmTexture* texture);
uint32_t kivGxmTextureGetHeight(const KivGxmTexture* texture);
uint32_t kivGxmTextureGetMipmapCount(const KivGxmTexture* texture);
const void* kivGxmTextureGetData(const KivGxmTexture* texture);

/* ---- binding, state and draws ---- */

void kivGxmSetVertexProgram(KivGxmContext* context, const KivGxmVertexProgram* vertexProgram);
void kivGxmSetFragmentProgram(KivGxmContext* context, const KivGxmFragmentProgram* fragmentProgram);
int kivGxmSetVertexStream(KivGxmContext* context, uint32_t streamIndex, const void* streamData);
int kivGxmSetFragmentTexture(KivGxmContext* context, uint32_t unit, const KivGxmTexture* texture);
int kivGxmSetVertexTexture(KivGxmContext* context, uint32_t unit, const KivGxmTexture* texture);

#define KIV_GXM_POLYGON_MODE_TRIANGLE_FILL 0x00000u
#define KIV_GXM_POLYGON_MODE_LINE 0x08000u
#define KIV_GXM_POLYGON_MODE_POINT_10UV 0x10000u
#define KIV_GXM_POLYGON_MODE_POINT 0x18000u
#define KIV_GXM_POLYGON_MODE_POINT_01UV 0x20000u
#define KIV_GXM_POLYGON_MODE_TRIANGLE_LINE 0x28000u
#define KIV_GXM_POLYGON_MODE_TRIANGLE_POINT 0x30000u

#define KIV_GXM_DEPTH_WRITE_ENABLED 0u
#define KIV_GXM_DEPTH_WRITE_DISABLED 0x100000u

#define KIV_GXM_DEPTH_FUNC_NEVER 0x0000000u
#define KIV_GXM_DEPTH_FUNC_LESS 0x0400000u
#define KIV_GXM_DEPTH_FUNC_EQUAL 0x0800000u
#define KIV_GXM_DEPTH_FUNC_LESS_EQUAL 0x0C00000u
#define KIV_GXM_DEPTH_FUNC_GREATER 0x1000000u
#define KIV_GXM_DEPTH_FUNC_NOT_EQUAL 0x1400000u
#define KIV_GXM_DEPTH_FUNC_GREATER_EQUAL 0x1800000u
#define KIV_GXM_DEPTH_FUNC_ALWAYS 0x1C00000u

#define KIV_GXM_CULL_NONE 0u
#define KIV_GXM_CULL_CW 1u
#define KIV_GXM_CULL_CCW 2u

#define KIV_GXM_STENCIL_FUNC_NEVER 0x00000000u
#define KIV_GXM_STENCIL_FUNC_LESS 0x02000000u
#define KIV_GXM_STENCIL_FUNC_EQUAL 0x04000000u
#define KIV_GXM_STENCIL_FUNC_LESS_EQUAL 0x06000000u
#define KIV_GXM_STENCIL_FUNC_GREATER 0x08000000u
#define KIV_GXM_STENCIL_FUNC_NOT_EQUAL 0x0A000000u
#define KIV_GXM_STENCIL_FUNC_GREATER_EQUAL 0x0C000000u
#define KIV_GXM_STENCIL_FUNC_ALWAYS 0x0E000000u

#define KIV_GXM_STENCIL_OP_KEEP 0u
#define KIV_GXM_STENCIL_OP_ZERO 1u
#define KIV_GXM_STENCIL_OP_REPLACE 2u
#define KIV_GXM_STENCIL_OP_INCR 3u
#define KIV_GXM_STENCIL_OP_DECR 4u
#define KIV_GXM_STENCIL_OP_INVERT 5u
#define KIV_GXM_STENCIL_OP_INCR_WRAP 6u
#define KIV_GXM_STENCIL_OP_DECR_WRAP 7u

#define KIV_GXM_TWO_SIDED_DISABLED 0u
#define KIV_GXM_TWO_SIDED_ENABLED 0x800u

void kivGxmSetFrontPolygonMode(KivGxmContext* context, uint32_t mode);
void kivGxmSetBackPolygonMode(KivGxmContext* context, uint32_t mode);
void kivGxmSetFrontPointLineWidth(KivGxmContext* context, uint32_t width);
void kivGxmSetBackPointLineWidth(KivGxmContext* context, uint32_t width);
void kivGxmSetFrontDepthWriteEnable(KivGxmContext* context, uint32_t mode);
void kivGxmSetBackDepthWriteEnable(KivGxmContext* context, uint32_t mode);
/* Host-named: depth comparison per face. */
void kivGxmSetFrontDepthFunc(KivGxmContext* context, uint32_t func);
void kivGxmSetBackDepthFunc(KivGxmContext* context, uint32_t func);
void kivGxmSetCullMode(KivGxmContext* context, uint32_t mode);
void kivGxmSetFrontStencilFunc(KivGxmContext* context, uint32_t func, uint32_t stencilFail,
                               uint32_t depthFail, uint32_t depthPass, uint8_t compareMask,
                               uint8_t writeMask);
void kivGxmSetBackStencilFunc(KivGxmContext* context, uint32_t func, uint32_t stencilFail,
                              uint32_t depthFail, uint32_t depthPass, uint8_t compareMask,
                              uint8_t writeMask);
void kivGxmSetTwoSidedEnable(KivGxmContext* context, uint32_t mode);
/* (x, width, y, height, zOffset, zScale) in surface pixels from the top left; zScale 0 keeps
 * the full depth range. */
void kivGxmSetViewport(KivGxmContext* context, float x, float width, float y, float height,
                       float zOffset, float zScale);
/* Host-named; accepted and not applied. */
void kivGxmSetWClampEnable(KivGxmContext* context, uint32_t mode);
void kivGxmSetWBufferEnable(KivGxmContext* context, uint32_t mode);

#define KIV_GXM_PRIMITIVE_TRIANGLES 0x00000000u
#define KIV_GXM_PRIMITIVE_LINES 0x04000000u
#define KIV_GXM_PRIMITIVE_POINTS 0x08000000u
#define KIV_GXM_PRIMITIVE_TRIANGLE_STRIP 0x0C000000u
#define KIV_GXM_PRIMITIVE_TRIANGLE_FAN 0x10000000u
/* Groups of four index words: three vertices and an edge mask of the edges to draw as lines. */
#define KIV_GXM_PRIMITIVE_TRIANGLE_EDGES 0x14000000u
#define KIV_GXM_EDGE_ENABLE_01 0x100u
#define KIV_GXM_EDGE_ENABLE_12 0x200u
#define KIV_GXM_EDGE_ENABLE_20 0x400u

#define KIV_GXM_INDEX_FORMAT_U16 0x00000000u
#define KIV_GXM_INDEX_FORMAT_U32 0x01000000u

int kivGxmDraw(KivGxmContext* context, uint32_t primitive, uint32_t indexFormat,
               const void* indexData, uint32_t indexCount);
/* Each index i names vertex i % indexWrap of the index streams and instance i / indexWrap of
 * the instance streams. */
int kivGxmDrawInstanced(KivGxmContext* context, uint32_t primitive, uint32_t indexFormat,
                        const void* indexData, uint32_t indexCount, uint32_t indexWrap);

KIV_EXTERN_C_END

#endif
