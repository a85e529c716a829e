// Texture objects: storage, uploads, sampling state, binding and render-target records.
#include "graphics/arl/gxm/texture_object.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/string_format.h"
#include "misc/file/file_to_mem.h"
#include "misc/image/image/image.h"

namespace quv::graph::arl {

// Gives a texture its storage, fills it from memory or picture files, and hands out the GPU
// records used for sampling and rendering. alloc_buffer is the centre: it fixes size, format and
// level count, has the surface buffer lay out the memory and builds the texture record. Sampling
// setters and binding work on that record, while colour and depth records are built on first
// request and kept until the next alloc_buffer. Uploads write straight into the levels at the
// offsets and strides the surface buffer computed.
const quv::math::v2i TILE_SIZE{32, 32};

GxmSurfaceUnion::~GxmSurfaceUnion() {
    // The records describe memory, so they go before the buffer reference, which is dropped last.
    m_texture.reset();
    m_depth_stencil_surface.reset();
    for (int i = int(MAX_MIPS_LEVELS) - 1; i >= 0; --i) m_color_surface[i].reset();
    m_surface_buffer.reset();
}

TextureObject::TextureObject(quv::common::SharedPtr<VramAllocator> alloc, TextureTarget target)
    : m_surf_buffer(new SurfaceBufferObject(std::move(alloc))), m_target(target) {}

TextureObject::TextureObject(quv::common::SharedPtr<VramAllocator> alloc, TextureTarget target,
                             TextureObject& other)
    : TextureObject(std::move(alloc), target) {
    // Copies the description only. The new object has its own surface buffer, without memory until
    // alloc_buffer runs.
    m_descr = other.m_descr;
}

bool TextureObject::alloc_buffer(TextureDescr descr, unsigned, bool, SurfaceFlags flags) {
    m_descr.m_size = descr.m_size;
    m_descr.m_format = descr.m_format;
    flags.Set(TEXTURE);
    // Exactly this choice decides how initTextureSurface fills the record, so a request naming no
    // layout becomes linear.
    if (!flags.IsSet(TEXTURE_LINEAR) && !flags.IsSet(TEXTURE_LINEAR_STRIDED) &&
        !flags.IsSet(TEXTURE_TILED) && !flags.IsSet(TEXTURE_SWIZZLED)) {
        flags.Set(TEXTURE_LINEAR);
    }
    const unsigned w = unsigned(descr.m_size._x), h = unsigned(descr.m_size._y);
    uint32_t mips = descr.m_nmips;
    if (flags.IsSet(TEXTURE_ALLOC_MIPMAPS)) {
        // Counts the levels on which both sides are still at least 1. For 256 by 64 the height
        // decides: 64 >> 6 is 1 and 64 >> 7 is 0, so n is 7. A requested count of 0 takes all 7,
        // and a larger one is cut to 7.
        uint32_t n = 0;
        while (n < 32 && (w >> n) && (h >> n)) ++n;
        if (mips == 0 || n < mips) mips = n;
    }
    // Without TEXTURE_ALLOC_MIPMAPS a count of 0 means a single level.
    if (mips < 2) mips = 1;
    if (mips > MAX_MIPS) mips = MAX_MIPS;
    m_descr.m_nmips = mips;
    m_surf_buffer->maybe_alloc(descr.m_format, w, h, flags, int(mips));
    // Built after maybe_alloc because the block may have moved. The fresh record starts with
    // linear filters, so filter, anisotropy and bias settings made earlier are lost and must be
    // set again after each allocation.
    auto* record = new KivGxmTexture{};
    m_gxm_surf.m_texture.set(record);
    m_surf_buffer->initTextureSurface(*record, descr.m_format, flags);
    kivGxmTextureSetMipFilter(record, mips < 2 ? 0 : KIV_GXM_TEXTURE_MIP_FILTER_ENABLED);
    kivGxmTextureSetMinFilter(record, LINEAR);
    kivGxmTextureSetMagFilter(record, LINEAR);
    // Colour and depth records made over an earlier layout no longer describe the memory.
    for (auto& c : m_gxm_surf.m_color_surface) c.reset();
    m_gxm_surf.m_depth_stencil_surface.reset();
    return true;
}

void TextureObject::setMinFilter(TextureFilter f, bool mipmap) {
    KivGxmTexture* record = m_gxm_surf.m_texture.m_ptr;
    // There is nothing to set before alloc_buffer has made the record; the call then has no effect
    // and the setting is not remembered.
    if (!record) return;
    kivGxmTextureSetMipFilter(record, mipmap ? KIV_GXM_TEXTURE_MIP_FILTER_ENABLED : 0);
    kivGxmTextureSetMinFilter(record, f);
}

void TextureObject::setMagFilter(TextureFilter f) {
    if (KivGxmTexture* record = m_gxm_surf.m_texture.m_ptr) kivGxmTextureSetMagFilter(record, f);
}

void TextureObject::setMaxAnisotropy(int n) {
    if (KivGxmTexture* record = m_gxm_surf.m_texture.m_ptr)
        kivGxmTextureSetAnisoMode(record, n ? KIV_GXM_TEXTURE_ANISO_ENABLED : 0);
}

void TextureObject::setLodBias(float bias) {
    KivGxmTexture* record = m_gxm_surf.m_texture.m_ptr;
    if (!record) return;
    // Maps the bias to a step from 0 to 63, where 31 is no bias and 8 steps make one level. A bias
    // of 1.0 gives 39, -4.0 gives -1 and is clamped to 0, and 5.0 gives 71 and is clamped to 63.
    // Clamping comes before the cast, since converting a negative float to unsigned is undefined.
    float v = 31.0f + 8.0f * bias;
    v = v < 0.0f ? 0.0f : v > 63.0f ? 63.0f : v;
    kivGxmTextureSetLodBias(record, uint32_t(v));
}

void TextureObject::_internal_bind(KivGxmContext* ctx, unsigned unit) const {
    // Both stages get the texture on the same unit number, so binding replaces what either stage
    // had there.
    kivGxmSetVertexTexture(ctx, unit, m_gxm_surf.m_texture.m_ptr);
    kivGxmSetFragmentTexture(ctx, unit, m_gxm_surf.m_texture.m_ptr);
}

void TextureObject::_internal_unbind(KivGxmContext* ctx, unsigned unit) const {
    kivGxmSetVertexTexture(ctx, unit, nullptr);
    kivGxmSetFragmentTexture(ctx, unit, nullptr);
}

KivGxmTextureFormat TextureObject::GetRawTextureFormat() const {
    return m_gxm_surf.m_texture.m_ptr ? kivGxmTextureGetFormat(m_gxm_surf.m_texture.m_ptr) : 0;
}

const KivGxmColorSurface* TextureObject::GetColorSurface(unsigned level) {
    if (level >= MAX_MIPS_LEVELS || !m_surf_buffer->Address()) return nullptr;
    auto& slot = m_gxm_surf.m_color_surface[level];
    // Built once per level and then reused. The slot owns the record, so a caller must not keep
    // the pointer past the next alloc_buffer, which resets the slots.
    if (!slot.m_ptr) {
        const SurfaceFlags buffer_flags = m_surf_buffer->getFlags();
        SurfaceFlags flags = buffer_flags;
        // The buffer carries texture layout flags while initColorSurface tests colour ones, so the
        // layout is translated on a copy of the flags. A strided linear texture adds no colour
        // flag and ends up with the linear default.
        if (buffer_flags.IsSet(TEXTURE_LINEAR)) flags.Set(COLOR_SURFACE_LINEAR);
        if (buffer_flags.IsSet(TEXTURE_TILED)) flags.Set(COLOR_SURFACE_TILED);
        if (buffer_flags.IsSet(TEXTURE_SWIZZLED)) flags.Set(COLOR_SURFACE_SWIZZLED);
        slot.set(new KivGxmColorSurface{});
        m_surf_buffer->initColorSurface(*slot.m_ptr, m_descr.m_format, flags, level);
    }
    return slot.m_ptr;
}

const KivGxmDepthStencilSurface* TextureObject::GetDepthStencilSurface() {
    auto& slot = m_gxm_surf.m_depth_stencil_surface;
    if (!slot.m_ptr) {
        const SurfaceFlags buffer_flags = m_surf_buffer->getFlags();
        // Starting from the buffer's flags also carries the force-store and force-load bits given
        // at allocation into the depth record.
        SurfaceFlags flags = buffer_flags;
        if (buffer_flags.IsSet(TEXTURE_LINEAR)) flags.Set(STENCILDEPTH_SURFACE_LINEAR);
        if (buffer_flags.IsSet(TEXTURE_TILED)) flags.Set(STENCILDEPTH_SURFACE_TILED);
        slot.set(new KivGxmDepthStencilSurface{});
        m_surf_buffer->initDepthStencilSurface(*slot.m_ptr, m_descr.m_format, flags);
    }
    return slot.m_ptr;
}

int Texture2D::allocBuffer2D(const quv::common::SharedPtr<Texture2D>& other) {
    if (!other) return 0;
    // Takes size, format and level count from the other texture but keeps this one's flags; no
    // pixels are copied.
    return alloc_buffer(other->m_descr, 1, false, m_surf_buffer->getFlags()) ? 1 : 0;
}

int Texture2D::texImage2D(int level, TextureDescr, const void* pixels) {
    if (m_descr.m_size._x == 0 || m_descr.m_size._y == 0) return 0;
    uint8_t* base = static_cast<uint8_t*>(Address());
    if (!base || level < 0 || level >= m_surf_buffer->m_descr.m_mipcount) return 0;
    const auto& d = m_surf_buffer->m_mipmap_descr[level];
    // Copies the level's full size, padding included, so the source rows must have the level's
    // stride. For an RGBA8888 texture 100 wide padded to 104, each row must be 416 bytes, not 400.
    // Null pixels leave the memory as it is and still count as success.
    if (pixels) std::memcpy(base + d.m_data_offset, pixels, d.m_data_size);
    return 1;
}

int Texture2D::compressedTexImage2D(int, TextureDescr, unsigned, const void*) {
    return m_descr.m_size._x != 0 && m_descr.m_size._y != 0 ? 1 : 0;
}

bool Texture2D::load(const std::string& path, SurfaceFlags flags) {
    const quv::string ext = quv::common::StripFilename(path, "E");
    if (ext == "dds") return load_dds(path, flags);
    if (ext != "bmp") return false;
    std::vector<unsigned char> data;
    if (!quv::common::FileToMem(data, path, true, true)) return false;
    // Signature, 12-byte file header, 40-byte information header.
    constexpr size_t kInfo = 2 + 12;
    // The size is tested first, so the signature and header reads below stay inside the data.
    if (data.size() < kInfo + 40 || data[0] != 'B' || data[1] != 'M') return false;
    int32_t width, height;
    // The field sits at byte 18, which is not a multiple of 4, so it is copied out rather than
    // read through an int pointer.
    std::memcpy(&width, &data[kInfo + 4], 4);
    std::memcpy(&height, &data[kInfo + 8], 4);
    if (height < 0) height = -height;  // rows stored top-down
    if (width <= 0 || width > 4096 || height <= 0 || height > 4096) return false;
    alloc_buffer({{width, height}, ImageMode_RGBA8888, 0}, 1, false, flags);
    return false;  // the pixels are not read here
}

bool Texture2D::load_dds(const std::string& path, SurfaceFlags flags) {
    std::vector<unsigned char> data;
    if (!quv::common::FileToMem(data, path, true, true)) return false;
    const quv::image::ImagePtr image = quv::image::Image::Open(data.data(), data.size());
    if (!image) return false;
    // Compressed pictures would need block uploads, and modes without a byte size per pixel
    // have no level layout here: both are refused rather than reported loaded while empty.
    const ImageMode mode = image->GetMode();
    const unsigned bpp = BytesPerPixel(mode);
    if (bpp == 0 || mode == ImageMode_DXT1 || mode == ImageMode_DXT3 || mode == ImageMode_DXT5)
        return false;
    const quv::image::ImageExtent extent = image->GetExtent();
    const int levels = image->GetArraySize().x;
    if (extent.w <= 0 || extent.h <= 0 || levels <= 0 || levels > int(MAX_MIPS)) return false;
    alloc_buffer({{extent.w, extent.h}, mode, uint32_t(levels)}, 1, false, flags);
    uint8_t* base = static_cast<uint8_t*>(Address());
    // Allocation may leave no memory, which alloc_buffer does not report, so the address is
    // checked here.
    if (!base) return false;
    // Level by level, row by row: the texture's rows may be longer than the picture's.
    for (int i = 0; i < levels && i < m_surf_buffer->m_descr.m_mipcount; ++i) {
        image->SetArrayPos({i, 0});
        const quv::image::ImageBuffer pixels = image->ToBuffer(true);
        if (!pixels.buff) return false;
        const auto& level = m_surf_buffer->m_mipmap_descr[i];
        // A level's rows lie packed in the file, the texture's at its level stride.
        const int level_w = std::max(extent.w >> i, 1), level_h = std::max(extent.h >> i, 1);
        const uint64_t src_pitch = uint64_t(level_w) * bpp;
        const uint64_t dst_pitch = uint64_t(level.m_stride) * bpp;
        // Copies the shorter of the two rows. A level 100 wide at 4 bytes per pixel has 400 bytes
        // per row in the picture and 416 in a texture padded to 104: 400 are copied and each side
        // then advances by its own pitch.
        const uint64_t row_bytes = std::min(src_pitch, dst_pitch);
        // The picture's height is held at 1 or more while the layout's can shift down to 0, so the
        // smaller count keeps the copy inside the level.
        const uint64_t rows = std::min<uint64_t>(uint64_t(level_h), level.m_height);
        // Checked before any row of this level is read; levels copied earlier stay in the texture
        // when this fails.
        if (src_pitch * rows > pixels.size) return false;
        for (uint64_t r = 0; r < rows; ++r)
            std::memcpy(base + level.m_data_offset + r * dst_pitch,
                        static_cast<const uint8_t*>(pixels.buff) + r * src_pitch, row_bytes);
    }
    setMinFilter(LINEAR, levels >= 2);
    setMagFilter(LINEAR);
    return true;
}

void FlipVertical(uint8_t* pixels, unsigned line_bytes, int lines) {
    if (!pixels || lines < 2) return;
    std::vector<uint8_t> line(line_bytes);
    for (int i = 0; i < lines - 1 - i; ++i) {
        // line_bytes is the distance between rows, so any padding must be included in it. The
        // offset is computed as size_t to avoid wrapping at 32 bits where size_t is wider.
        uint8_t* a = pixels + size_t(i) * line_bytes;
        uint8_t* b = pixels + size_t(lines - 1 - i) * line_bytes;
        std::memcpy(line.data(), a, line_bytes);
        std::memcpy(a, b, line_bytes);
        std::memcpy(b, line.data(), line_bytes);
    }
}

}  // namespace quv::graph::arl
