// GPU memory and textures: platform blocks for the GPU, the GPU pool, uploads into it through
// the texture cache, the scratch and checkerboard textures, the wrap mode and the release.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "Fp/FwMem.h"
#include "Graphics/GraphicsImpl.h"
#include "Graphics/GraphicsPlatform.h"
#include "Memory/Allocator.h"
#include "Textures/BlockTextures.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureMetaData.h"
#include "memory/memory_pool_template.h"

namespace {

// Copies texels from caller memory into one GPU-mapped arena and binds them to fragment texture
// slot 0. A request asks the texture cache first; on a miss it uploads, hands the new texture to
// the cache or to the single scratch slot, and binds it. A displaced scratch texture waits in one
// of two buckets, picked by the low bit of the frame counter, until FreeRetiredTextures empties
// that bucket. AcquireGpuPool has to succeed before TextureAlloc can give out blocks, and
// ReleaseGpuPool ends the life of them all.
const GraphicsPlatform& P() {
    return GraphicsPlatform::Get();
}

// Block sizes are rounded up to these units. Both must stay powers of two, because the rounding
// masks with unit - 1.
constexpr unsigned kVideoUnit = 256 * 1024;
constexpr unsigned kMainUnit = 4 * 1024;

// Record and texels share one pool block, record first, so freeing the record's address frees the
// texels with it.
char* Texels(GraphicsImpl::GxmTextureInfo* texture) {
    return reinterpret_cast<char*>(texture) + GraphicsImpl::kTextureRecordBytes;
}

// The sides are signed, so the lower bound also keeps negative values out of the unsigned casts in
// Upload.
bool HasPixels(TextureMetaData const& m) {
    return m.data && m.width >= 1 && m.height >= 1 && m.width <= GraphicsImpl::kMaxTextureSide &&
           m.height <= GraphicsImpl::kMaxTextureSide;
}

// A power of two has a single bit set: 8 & 7 is 0, while 12 & 11 is 8. Zero would pass the mask
// test, hence the separate check.
bool IsPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// May be null; the users here test it before calling through it.
TextureCache* Cache() {
    return TextureCache::ms_pSingleton;
}

}  // namespace

// ---- memory blocks ----

void* GraphicsImpl::GxmAlloc(unsigned int size, unsigned int, unsigned int attributes,
                             bool videoMemory) {
    const unsigned unit = videoMemory ? kVideoUnit : kMainUnit;
    // Refuses sizes whose rounding would wrap past 32 bits. With the 4 KiB unit the largest size
    // accepted is 0xFFFFF000, which rounds to itself.
    if (size == 0 || size > 0xFFFFFFFFu - (unit - 1)) return nullptr;
    // 5000 bytes become 8192 in main memory and 262144 in video memory.
    const unsigned aligned = (size + unit - 1) & ~(unit - 1);
    const KivUID block = P().kivKernelAllocMemBlock(
        "gfx",
        videoMemory ? KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW : KIV_KERNEL_MEMBLOCK_TYPE_USER_RW,
        aligned, nullptr);
    if (block < 0) return nullptr;
    void* base = nullptr;
    // A block the GPU cannot use is given back rather than kept unmapped.
    if (P().kivKernelGetMemBlockBase(block, &base) != 0 || !base ||
        P().kivGxmMapMemory(base, aligned, attributes) != 0) {
        P().kivKernelFreeMemBlock(block);
        return nullptr;
    }
    // Keyed by base address so that GxmFree can find the block's id from the address alone. Only
    // mapped blocks are entered, so whatever is found there can be unmapped.
    m_memoryBlocks[base] = block;
    return base;
}

// Takes the same steps as GxmAlloc, but the block's id goes to the caller through id and not into
// m_memoryBlocks. Such a block must therefore be released with graphicsFree; GxmFree would not
// find it and would do nothing. On failure *id is left as it was.
void* graphicsAlloc(unsigned int type, unsigned int size, unsigned int, unsigned int attributes,
                    int* id) {
    const unsigned unit = type == KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW ? kVideoUnit : kMainUnit;
    if (size == 0 || size > 0xFFFFFFFFu - (unit - 1)) return nullptr;
    const unsigned aligned = (size + unit - 1) & ~(unit - 1);
    const KivUID block = P().kivKernelAllocMemBlock("common", type, aligned, nullptr);
    if (block < 0) return nullptr;
    void* base = nullptr;
    if (P().kivKernelGetMemBlockBase(block, &base) != 0 || !base ||
        P().kivGxmMapMemory(base, aligned, attributes) != 0) {
        P().kivKernelFreeMemBlock(block);
        return nullptr;
    }
    if (id) *id = block;
    return base;
}

// The two arguments are handled separately: a null address skips the unmapping and an id of zero
// or less skips the free. The GPU mapping goes before the memory under it.
void graphicsFree(void* address, int id) {
    if (address) P().kivGxmUnmapMemory(address);
    if (id > 0) P().kivKernelFreeMemBlock(id);
}

// An address that GxmAlloc did not return is ignored, null included. ReleaseGpuPool relies on this
// when the arena was never allocated.
void GraphicsImpl::GxmFree(void* address) {
    auto it = m_memoryBlocks.find(address);
    if (it == m_memoryBlocks.end()) return;
    P().kivGxmUnmapMemory(address);
    P().kivKernelFreeMemBlock(it->second);
    m_memoryBlocks.erase(it);
}

// Nothing is recorded in m_memoryBlocks, so this memory goes back through ShaderFree and not
// through GxmFree.
void* GraphicsImpl::ShaderAlloc(unsigned int size) {
    return FwMem::CallAllocCallback(size, 16, nullptr, 0);
}

void GraphicsImpl::ShaderFree(void* memory) {
    FwMem::CallFreeCallback(memory);
}

// ---- the GPU pool ----

bool GraphicsImpl::AcquireGpuPool() {
    auto* pool = new Memory::MemoryPoolDefault;
    if (!pool) return false;
    // Each member is stored as soon as it exists, so after a false return ReleaseGpuPool finds
    // whatever was acquired up to that point.
    m_gpuPool = pool;
    // Main memory, mapped for the GPU to read only; the CPU writes the texels.
    m_gpuArena = GxmAlloc(kGpuPoolBytes, 8, KIV_GXM_MEMORY_ATTRIB_READ, false);
    if (!m_gpuArena) return false;
    pool->AddArena(m_gpuArena, kGpuPoolBytes, 0);
    pool->SetFlag(Memory::kMemoryPoolFixedSize, true);
    pool->SetName("GxmPool");
    pool->SetObjectID(1000);
    if (!pool->Activate()) return false;
    void* block = FwMem::CallAllocCallback(sizeof(Allocator), 16, nullptr, 0);
    if (!block) return false;
    // Built in place in callback memory, so ReleaseGpuPool has to run the destructor by hand and
    // return the block through the matching callback; a plain delete would be wrong here.
    m_gpuAllocator = new (block) Allocator("GxmAllocator", pool);
    return true;
}

// Undoes AcquireGpuPool in reverse: the allocator goes before the pool it draws on, and the pool
// is deactivated before its arena is unmapped. Texture pointers still held elsewhere dangle after
// this. With m_gpuAllocator null, TextureAlloc returns null.
void GraphicsImpl::ReleaseGpuPool() {
    if (m_gpuAllocator) {
        m_gpuAllocator->~Allocator();
        FwMem::CallFreeCallback(m_gpuAllocator);
        m_gpuAllocator = nullptr;
    }
    if (m_gpuPool) m_gpuPool->Deactivate();
    GxmFree(m_gpuArena);
    m_gpuArena = nullptr;
    delete m_gpuPool;
    m_gpuPool = nullptr;
}

// ---- texture allocation and binding ----

GraphicsImpl::GxmTextureInfo* GraphicsImpl::TextureAlloc(unsigned int texelBytes) {
    // The bound keeps the sum below from wrapping and inside the positive range of int, which
    // Alloc takes.
    if (!m_gpuAllocator || texelBytes > 0x7FFFFFFFu - kTextureRecordBytes - 4) return nullptr;
    void* block = m_gpuAllocator->Alloc(int(texelBytes + kTextureRecordBytes + 4), 8);
    // The record starts zeroed, but the texels behind it hold whatever the pool had there until
    // the caller writes them.
    return block ? new (block) GxmTextureInfo{} : nullptr;
}

void GraphicsImpl::TextureFree(GxmTextureInfo* texture) {
    if (!texture) return;
    // Unbound on the platform too: its record names the texels that are about to go.
    if (texture == m_boundTexture) {
        P().kivGxmSetFragmentTexture(m_context, 0, nullptr);
        m_boundTexture = nullptr;
    }
    // A non-null texture came from this allocator, so it needs no test as long as textures are
    // freed before ReleaseGpuPool.
    m_gpuAllocator->Free(texture);
}

// Needs a live texture; null is not accepted. Remembering it lets TextureFree unbind a texture
// that is about to go and lets SetTextureWrap find the record to change.
void GraphicsImpl::BindTexture(GxmTextureInfo* texture) {
    P().kivGxmSetFragmentTexture(m_context, 0, &texture->texture);
    m_boundTexture = texture;
}

void GraphicsImpl::SetLinearFilters(GxmTextureInfo* texture) {
    KivGxmTexture* record = &texture->texture;
    P().kivGxmTextureSetMinFilter(record, KIV_GXM_TEXTURE_FILTER_LINEAR);
    P().kivGxmTextureSetMagFilter(record, KIV_GXM_TEXTURE_FILTER_LINEAR);
    P().kivGxmTextureSetMipFilter(record, KIV_GXM_TEXTURE_MIP_FILTER_ENABLED);
    P().kivGxmTextureSetUAddrMode(record, KIV_GXM_TEXTURE_ADDR_CLAMP);
    P().kivGxmTextureSetVAddrMode(record, KIV_GXM_TEXTURE_ADDR_CLAMP);
}

void GraphicsImpl::RetireTexture(GxmTextureInfo* texture) {
    // A texture retired at count 6 lands in bucket 0. FreeRetiredTextures(false) at count 7
    // empties bucket 1 and leaves it alone; at count 8 it is freed.
    m_retired[m_frameBegins & 1].push_back(texture);
}

// With all false, this must run after the counter advances and before the new frame retires
// anything, or textures retired a moment ago would be freed at once. With all true both buckets
// are emptied.
void GraphicsImpl::FreeRetiredTextures(bool all) {
    for (int bucket = 0; bucket < 2; ++bucket) {
        if (!all && unsigned(bucket) != (m_frameBegins & 1)) continue;
        for (GxmTextureInfo* texture : m_retired[bucket]) TextureFree(texture);
        m_retired[bucket].clear();
    }
}

// ---- uploads ----

GraphicsImpl::GxmTextureInfo* GraphicsImpl::Upload(TextureMetaData const& m) {
    // The caller has checked HasPixels, so these casts keep their values. A null return means no
    // room, another format or a refused record, and in that last case the block has already been
    // given back.
    const unsigned width = unsigned(m.width), height = unsigned(m.height);
    GxmTextureInfo* texture = nullptr;
    int result = -1;
    if (m.format == TextureMetaData::kRgba8888) {
        // Packed rows of any width: the strided form, since plain linear rows are 8-aligned.
        const unsigned bytes = width * height * 4;
        texture = TextureAlloc(bytes);
        if (!texture) return nullptr;
        std::memcpy(Texels(texture), m.data, bytes);
        result = P().kivGxmTextureInitLinearStrided(&texture->texture, Texels(texture),
                                                    KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, width,
                                                    height, width * 4);
    } else if (m.format == TextureMetaData::kDxt1 || m.format == TextureMetaData::kDxt3) {
        // The blocks as they are, one row of blocks at a time into the GPU's rows of
        // align(w, 8) / 4 blocks.
        const unsigned blockBytes = m.format == TextureMetaData::kDxt1 ? 8 : 16;
        // For DXT1 at width 20, the source row is 5 blocks or 40 bytes, while the GPU row is 24 /
        // 4 = 6 blocks or 48 bytes.
        const unsigned sourceRow = (width + 3) / 4 * blockBytes;
        const unsigned gpuRow = ((width + 7) & ~7u) / 4 * blockBytes;
        // Rounded up so that a partial last row of blocks is copied too: height 10 gives 3 rows.
        const unsigned rows = (height + 3) / 4;
        texture = TextureAlloc(gpuRow * rows);
        if (!texture) return nullptr;
        char* texels = Texels(texture);
        for (unsigned row = 0; row < rows; ++row) {
            std::memcpy(texels + size_t(row) * gpuRow, m.data + size_t(row) * sourceRow, sourceRow);
            // The GPU row is at most one block longer than the source row. That block is zeroed so
            // it does not keep old pool contents.
            std::memset(texels + size_t(row) * gpuRow + sourceRow, 0, gpuRow - sourceRow);
        }
        result = P().kivGxmTextureInitLinear(&texture->texture, texels,
                                             m.format == TextureMetaData::kDxt1
                                                 ? KIV_GXM_TEXTURE_FORMAT_UBC1_ABGR
                                                 : KIV_GXM_TEXTURE_FORMAT_UBC2_ABGR,
                                             width, height, 1);
    } else {
        return nullptr;
    }
    if (result != 0) {
        TextureFree(texture);
        return nullptr;
    }
    SetLinearFilters(texture);
    return texture;
}

namespace {

// Byte offset in the second tile of level 1's first row: the fractions u and v of its padded
// row and of its padded size, each truncated; -1 when negative or not a number.
int64_t LevelOneStart(TextureMetaData const& second, float u, float v) {
    const int64_t p = second.paddedWidth, q = second.paddedHeight;
    // With a padded size of 256 by 256, u = 0.5 and v = 0.25, across is 512 and down is 65536: row
    // 64, halfway along its 1024 bytes.
    const float across = float(4 * p) * u, down = float(4 * p * q) * v;
    // Written as a negated conjunction because comparisons with NaN are false, which sends NaN
    // here as well. The upper bounds keep the conversions to int64_t in range.
    if (!(across >= 0.0f && down >= 0.0f && across < 1e12f && down < 1e12f)) return -1;
    return int64_t(across) + int64_t(down);
}

// The second tile's rows that level 1 reads, checked against its texels; only square
// power-of-two tiles of one size have the layout the two levels assume.
bool TwoLevelsFit(TextureMetaData const& first, TextureMetaData const& second, float u, float v) {
    if (first.format != TextureMetaData::kRgba8888 || second.format != TextureMetaData::kRgba8888 ||
        !HasPixels(first) || !HasPixels(second) || first.width != first.height ||
        !IsPowerOfTwo(first.width) || first.width < 8 || second.width != first.width ||
        second.height != first.height)
        return false;
    const int64_t p = second.paddedWidth;
    const int64_t start = LevelOneStart(second, u, v);
    if (start < 0) return false;
    // Level 1 has a quarter of the texels at 4 bytes each, so width * height bytes in all, read 2p
    // bytes at a time. For 256 by 256 with p = 256 that is 65536 / 512 = 128 rows.
    const int64_t rows = int64_t(second.width) * first.height / (2 * p);
    // The last row counts only the 2p bytes it reads, not a full stride. At size 256 with u = v =
    // 0.5 the start is 131584 and the end exactly 262144, which still fits; a full last stride
    // would refuse it.
    const int64_t end = start + (rows - 1) * 4 * p + 2 * p;
    return rows > 0 && end <= int64_t(second.width) * second.height * 4;
}

}  // namespace

// Checks nothing itself: TwoLevelsFit must have accepted the same arguments, otherwise the start
// may be -1 and the copies run outside the tile.
GraphicsImpl::GxmTextureInfo* GraphicsImpl::UploadTwoLevels(TextureMetaData const& first,
                                                            TextureMetaData const& second, float u,
                                                            float v) {
    const unsigned w = unsigned(first.width), h = unsigned(first.height);
    const unsigned p = unsigned(second.paddedWidth);
    const unsigned level0 = w * h * 4;
    // Level 1 follows level 0 directly in the same block. For 256 by 256 that is 262144 bytes plus
    // 65536.
    GxmTextureInfo* texture = TextureAlloc(level0 + unsigned(second.width) * h);
    if (!texture) return nullptr;
    char* texels = Texels(texture);
    std::memcpy(texels, first.data, level0);
    const size_t start = size_t(LevelOneStart(second, u, v));
    const unsigned rows = unsigned(second.width) * h / (2 * p);
    // Takes a half-width window out of the second tile unscaled: source rows lie 4p bytes apart
    // and are packed to 2p, so 1024 becomes 512 when p is 256.
    for (unsigned row = 0; row < rows; ++row)
        std::memcpy(texels + level0 + size_t(row) * 2 * p,
                    second.data + start + size_t(row) * 4 * p, 2 * p);
    if (P().kivGxmTextureInitLinear(&texture->texture, texels, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR,
                                    w, h, 2) != 0) {
        TextureFree(texture);
        return nullptr;
    }
    SetLinearFilters(texture);
    return texture;
}

// Takes over the texture: afterwards it belongs to the cache or to the scratch slot. known is the
// flag from the caller's lookup; without it the upload goes to the scratch slot.
void GraphicsImpl::Keep(TextureMetaData const& m, bool known, GxmTextureInfo* texture) {
    if (m_useTextureCache && known && Cache()) {
        Cache()->Cache(m.cacheId, texture);
        // The entry may have gone to the purge list since the lookup (its texture was released
        // on another thread); then the upload is kept as the scratch texture instead.
        bool found = false;
        if (Cache()->Lookup(m.cacheId, found) == texture) return;
    }
    // Retired and not freed, because draws already issued may still read the old scratch texture.
    if (m_scratchTexture) RetireTexture(m_scratchTexture);
    m_scratchTexture = texture;
    m_scratchIsCheckerboard = false;
}

// Null leaves the binding alone. The cache is asked before the texels are looked at, so a hit
// binds even when m carries no data.
void GraphicsImpl::SetTexture(TextureMetaData const* m) {
    if (!m) return;
    bool known = false;
    if (m_useTextureCache && Cache()) {
        if (void* cached = Cache()->Lookup(m->cacheId, known)) {
            BindTexture(static_cast<GxmTextureInfo*>(cached));
            return;
        }
    }
    // No texels, or sides the GPU cannot take (whose byte count could overflow): checkerboard.
    if (!HasPixels(*m)) {
        BindCheckerboard();
        return;
    }
    GxmTextureInfo* texture = Upload(*m);
    if (!texture) return;  // the pool is full: the previous binding stays
    Keep(*m, known, texture);
    BindTexture(texture);
}

// Two levels are built only from kRgba8888 tiles; a DXT1 pair falls back to SetTexture with the
// first tile. The cache key is the first tile's id alone, so a hit returns the earlier upload
// whatever second, u and v are now.
void GraphicsImpl::SetTextureMipsPortionDxt1(TextureMetaData const* first,
                                             TextureMetaData const* second, float u, float v) {
    if (!first) return;
    bool known = false;
    if (m_useTextureCache && Cache()) {
        if (void* cached = Cache()->Lookup(first->cacheId, known)) {
            BindTexture(static_cast<GxmTextureInfo*>(cached));
            return;
        }
    }
    if (!second || !TwoLevelsFit(*first, *second, u, v)) {
        SetTexture(first);  // level 0 alone
        return;
    }
    GxmTextureInfo* texture = UploadTwoLevels(*first, *second, u, v);
    if (!texture) return;
    Keep(*first, known, texture);
    BindTexture(texture);
}

void GraphicsImpl::BindCheckerboard() {
    // SetDefaultTex binds whatever the scratch slot holds, so an ordinary upload has to leave the
    // slot before the checkerboard can be built.
    if (m_scratchTexture && !m_scratchIsCheckerboard) {
        RetireTexture(m_scratchTexture);
        m_scratchTexture = nullptr;
    }
    SetDefaultTex();
}

// Builds the checkerboard only when the scratch slot is empty. If that fails, the binding stays
// and the slot remains empty, so the next call tries again.
void GraphicsImpl::SetDefaultTex() {
    if (m_scratchTexture) {
        BindTexture(m_scratchTexture);
        return;
    }
    GxmTextureInfo* texture = TextureAlloc(8 * 8 * 4);
    if (!texture) return;
    // Read as ABGR the two values are opaque magenta and opaque green, alternating per texel.
    auto* texels = reinterpret_cast<uint32_t*>(Texels(texture));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            texels[y * 8 + x] = (x + y) % 2 == 0 ? 0xFFFF00FFu : 0xFF00FF00u;
    KivGxmTexture* record = &texture->texture;
    if (P().kivGxmTextureInitLinear(record, texels, KIV_GXM_TEXTURE_FORMAT_U8U8U8U8_ABGR, 8, 8,
                                    1) != 0) {
        TextureFree(texture);
        return;
    }
    // Point sampling keeps the squares sharp, and repeat tiles the 8 by 8 pattern, unlike the
    // linear, clamped uploads.
    P().kivGxmTextureSetMinFilter(record, KIV_GXM_TEXTURE_FILTER_POINT);
    P().kivGxmTextureSetMagFilter(record, KIV_GXM_TEXTURE_FILTER_POINT);
    P().kivGxmTextureSetMipFilter(record, KIV_GXM_TEXTURE_MIP_FILTER_ENABLED);
    P().kivGxmTextureSetUAddrMode(record, KIV_GXM_TEXTURE_ADDR_REPEAT);
    P().kivGxmTextureSetVAddrMode(record, KIV_GXM_TEXTURE_ADDR_REPEAT);
    m_scratchTexture = texture;
    m_scratchIsCheckerboard = true;
    BindTexture(texture);
}

// The mode is written into the texture's own record, so a cached texture keeps it for later binds.
// Call this after the texture is bound; with nothing bound it has no effect.
void GraphicsImpl::SetTextureWrap(bool repeat) {
    if (!m_boundTexture) return;
    const uint32_t mode = repeat ? KIV_GXM_TEXTURE_ADDR_REPEAT : KIV_GXM_TEXTURE_ADDR_CLAMP;
    P().kivGxmTextureSetUAddrMode(&m_boundTexture->texture, mode);
    P().kivGxmTextureSetVAddrMode(&m_boundTexture->texture, mode);
    // Bound again so that the context is given the changed record.
    BindTexture(m_boundTexture);
}

// ---- release ----

void GraphicsImpl::OnTextureCacheRelease(void* texture, void* impl) {
    // impl is the pointer that UpdateTextureCache passes to Update, so the two must agree on its
    // type.
    static_cast<GraphicsImpl*>(impl)->ClearTexture(static_cast<GxmTextureInfo*>(texture));
}

void GraphicsImpl::ClearTexture(GxmTextureInfo* texture) {
    if (texture) {
        // Frees at once, without the retire buckets; TextureFree unbinds the texture first if it
        // is the bound one.
        TextureFree(texture);
    } else if (m_scratchTexture) {
        // An entry that never got a GPU texture stands for the scratch texture.
        TextureFree(m_scratchTexture);
        m_scratchTexture = nullptr;
        m_scratchIsCheckerboard = false;
    }
}

void GraphicsImpl::UpdateTextureCache() {
    if (TextureCache* cache = Cache()) cache->Update(OnTextureCacheRelease, this);
}

// ---- sub-images ----

void GraphicsImpl::DrawSdx1TexturedRectangleHelper(FwStd::IntrusivePtr<Texture>& texture,
                                                   FwPoint const& p0, FwPoint const& p1,
                                                   unsigned int colour, bool flip) {
    if (!texture || texture->GetContainerType() != Texture::kSdx1) return;
    const auto* tile = static_cast<const Sdx1Texture*>(texture.Get());
    const TextureMetaData& meta = tile->GetMetaData();
    if (tile->GetSubImageWidth() <= 0 || tile->GetSubImageHeight() <= 0) return;
    // A padded width of 512 with sub-images 128 wide gives 4 columns, so one cell is a quarter of
    // the rectangle's width.
    const int columns = meta.paddedWidth / tile->GetSubImageWidth();
    const int rows = meta.paddedHeight / tile->GetSubImageHeight();
    // A sub-image larger than the padded size gives 0 here, which would make the divisions below
    // meaningless.
    if (columns <= 0 || rows <= 0) return;
    const float cellX = (p1.X() - p0.X()) / float(columns);
    const float cellY = (p1.Y() - p0.Y()) / float(rows);
    // Sub-image (0, 0) alone is drawn, in the cell at p0 and at p0's depth; p1 only sets the cell
    // size.
    const TextureMetaData sub = tile->GetSubImageMetaData(0, 0);
    SetTexture(&sub);
    DrawTexturedRectangle(p0, FwPoint(p0.X() + cellX, p0.Y() + cellY, p0.Z()), FwVector2(0, 0),
                          FwVector2(1, 1), colour, flip);
}
