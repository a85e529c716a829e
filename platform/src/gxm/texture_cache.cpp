/*
 * Gives each texture record a GL texture and a sampler and binds both to a unit. Bind looks the
 * texture up by the record's addresses and layout, and on its first use in a scene asks the write
 * stamp, then if needed the content hash, whether to upload again. Upload has the record decoded
 * and fills every level, while filter and wrap state lives apart in shared sampler objects. Memory
 * the record may not read is never touched: it gives a stamp and hash of 0 and a placeholder
 * image.
 */
#include "gxm/texture_cache.h"

#include <algorithm>

#include "gxm/content_hash.h"
#include "gxm/memory_map.h"
#include "gxm/test_counters.h"
#include "gxm/texture_decode.h"
#include "gxm/write_tracker.h"

namespace kivhost::gxm {
namespace {

// Bytes of the palette the record reads; 0 when it reads none.
size_t PaletteSize(const KivGxmTexture& record) {
    if (!record.palette) return 0;
    const TexelKind kind = LookupFormat(record.format).kind;
    // Palette entries take 4 bytes: 16 of them make 64 for four-bit indices, 256 make 1024 for
    // eight-bit ones.
    return kind == TexelKind::kP4 ? 64 : kind == TexelKind::kP8 ? 1024 : 0;
}

// Texels and palette within the memory the record may read.
bool Readable(const KivGxmTexture& record) {
    const size_t palette = PaletteSize(record);
    return GpuMayAccess(record.data, TextureDataSize(record)) &&
           (palette == 0 || GpuMayAccess(record.palette, palette));
}

uint64_t TexelHash(const KivGxmTexture& record) {
    // The 0 also serves as a state: once the memory becomes readable the hash differs from it, and
    // Bind uploads the real texels.
    if (!Readable(record)) return 0;
    ++Counters().texelHashes;
    uint64_t hash = HashBytes(record.data, TextureDataSize(record));
    const size_t palette = PaletteSize(record);
    // The texels' hash seeds the palette's, so one value changes with either.
    if (palette) hash = HashBytes(record.palette, palette, hash);
    return hash;
}

// Write stamp of the texels and palette (see WriteStamp); 0 when their writes are not tracked.
uint64_t TexelStamp(const KivGxmTexture& record) {
    if (!Readable(record)) return 0;
    const uint64_t texels = WriteStamp(record.data, TextureDataSize(record));
    const size_t palette = PaletteSize(record);
    if (texels == 0 || palette == 0) return texels;
    // Stamps only grow, so the larger one changes whenever either does.
    const uint64_t colours = WriteStamp(record.palette, palette);
    // If only one of the two is tracked, the pair counts as untracked, or writes to the other
    // would be missed.
    return colours == 0 ? 0 : std::max(texels, colours);
}

void Upload(GLuint texture, const KivGxmTexture& record, uint32_t* levels) {
    DecodedTexture decoded;
    if (Readable(record)) {
        DecodeTexture(record, &decoded);
    } else {
        // A texture that reaches past its memory block shows as a refused format does.
        KivGxmTexture refused = record;
        refused.format = 0xFFFFFFFFu;
        // A refused format decodes to one magenta pixel without reading the record's memory.
        DecodeTexture(refused, &decoded);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed: a one-byte level 5 pixels wide has 5-byte rows, where GL's default
    // alignment of 4 would step by 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < decoded.levels.size(); ++level) {
        const DecodedLevel& l = decoded.levels[level];
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(decoded.gl_internal_format),
                     GLsizei(l.width), GLsizei(l.height), 0, decoded.gl_format, decoded.gl_type,
                     l.texels.data());
    }
    // Without this limit GL expects levels down to 1 x 1, and a mip filter would find a shorter
    // chain incomplete. Decoding yields at least one level, so the subtraction cannot wrap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(decoded.levels.size() - 1));
    const GLenum swizzle_names[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G,
                                     GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    for (int k = 0; k < 4; ++k)
        glTexParameteri(GL_TEXTURE_2D, swizzle_names[k], decoded.swizzle[k]);
    *levels = uint32_t(decoded.levels.size());
}

// Both border modes map to the same GL mode, and a mode not listed clamps to the edge.
GLint Wrap(uint32_t mode) {
    switch (mode) {
        case KIV_GXM_TEXTURE_ADDR_REPEAT:
        case KIV_GXM_TEXTURE_ADDR_REPEAT_IGNORE_BORDER:
            return GL_REPEAT;
        case KIV_GXM_TEXTURE_ADDR_MIRROR:
            return GL_MIRRORED_REPEAT;
        case KIV_GXM_TEXTURE_ADDR_CLAMP_FULL_BORDER:
        case KIV_GXM_TEXTURE_ADDR_CLAMP_HALF_BORDER:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_CLAMP_TO_EDGE;
    }
}

}  // namespace

TextureCache::~TextureCache() {
    if (!DeviceOpen()) return;
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
    for (auto& [key, sampler] : samplers_) glDeleteSamplers(1, &sampler);
}

GLuint TextureCache::Sampler(const KivGxmTexture& record, uint32_t levels) {
    // With a single level the mip setting makes no difference, so it is dropped and such records
    // share the sampler without mips.
    const bool mip = record.mipFilter == KIV_GXM_TEXTURE_MIP_FILTER_ENABLED && levels > 1;
    // Bit 0 holds the min filter, bit 1 the mag filter, bit 2 mips, bits 3 to 5 the u mode and the
    // rest the v mode. Linear filters without mips, u mode 2 and v mode 1 give 1 + 2 + 16 + 64 =
    // 83. A u mode has to stay below 8 to keep clear of v's bits.
    const uint64_t key = uint64_t(record.minFilter & 1) | uint64_t(record.magFilter & 1) << 1 |
                         uint64_t(mip) << 2 | uint64_t(record.uAddrMode) << 3 |
                         uint64_t(record.vAddrMode) << 6;
    auto it = samplers_.find(key);
    if (it != samplers_.end()) return it->second;
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    const bool min_linear = record.minFilter & 1;
    const GLint min = mip ? (min_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR)
                          : (min_linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        (record.magFilter & 1) ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, Wrap(record.uAddrMode));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, Wrap(record.vAddrMode));
    const GLfloat transparent_black[4] = {0, 0, 0, 0};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, transparent_black);
    samplers_[key] = sampler;
    return sampler;
}

void TextureCache::Bind(const KivGxmTexture& record, uint64_t scene_serial, GLuint unit) {
    // Filters and address modes are left out of the key, so records that differ only in those
    // share one texture.
    const Key key{record.data,  record.palette, record.format,   record.type,
                  record.width, record.height,  record.mipCount, record.byteStride};
    Entry& entry = entries_[key];
    // The unit is chosen before Upload, which binds the texture too and would otherwise disturb
    // another unit.
    glActiveTexture(GL_TEXTURE0 + unit);
    if (entry.texture == 0) {
        glGenTextures(1, &entry.texture);
        // The stamp is taken before the texels are read, so that a write while they are
        // read changes the next one.
        entry.stamp = TexelStamp(record);
        entry.hash = TexelHash(record);
        entry.checked_scene = scene_serial;
        Upload(entry.texture, record, &entry.levels);
    } else if (entry.checked_scene != scene_serial) {
        entry.checked_scene = scene_serial;
        const uint64_t stamp = TexelStamp(record);
        // Memory not written since the last look is not read again.
        if (stamp == 0 || stamp != entry.stamp) {
            entry.stamp = stamp;
            const uint64_t hash = TexelHash(record);
            // A write that leaves the same bytes costs a hash but no upload.
            if (hash != entry.hash) {
                entry.hash = hash;
                Upload(entry.texture, record, &entry.levels);
            }
        }
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glBindSampler(unit, Sampler(record, entry.levels));
}

}  // namespace kivhost::gxm
