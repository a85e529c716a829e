// The GPU layer's own textures: a surface buffer and the GPU records that describe it as a
// texture, as colour surfaces (one a level) and as a depth-stencil surface.
#pragma once

#include <string>

#include "graphics/arl/gxm/surface_buffer_object.h"

namespace quv::graph::arl {

enum TextureTarget : uint32_t {
    TEXTURE_2D = 0,
    TEXTURE_CUBE_MAP = 1,
    TEXTURE_CUBE_MAP_POSITIVE_X = 2,
    TEXTURE_CUBE_MAP_NEGATIVE_X = 3,
    TEXTURE_CUBE_MAP_POSITIVE_Y = 4,
    TEXTURE_CUBE_MAP_NEGATIVE_Y = 5,
    TEXTURE_CUBE_MAP_POSITIVE_Z = 6,
    TEXTURE_CUBE_MAP_NEGATIVE_Z = 7,
};

enum TextureFilter : uint32_t { NEAREST = 0, LINEAR = 1, ANISO_NEAREST = 2, ANISO_LINEAR = 3 };

enum TextureWrap : uint32_t {
    REPEAT = 0,
    MIRROR = 1,
    MIRRORED_REPEAT = 1,
    CLAMP = 2,
    MIRROR_CLAMP = 3,
    REPEAT_IGNORE_BORDER = 4,
    CLAMP_TO_EDGE = 5,
    CLAMP_TO_BORDER = 5,
    CLAMP_FULL_BORDER = 5,
    CLAMP_IGNORE_BORDER = 6,
    CLAMP_HALF_BORDER = 7,
};

struct TextureDescr {
    quv::math::v2i m_size{0, 0};
    TextureFormat m_format = ImageMode_NONE;
    uint32_t m_nmips = 0;
};

// The GPU records of one texture or render buffer; owned records are deleted with it.
struct GxmSurfaceUnion {
    template <class T>
    struct Pointer {
        T* m_ptr = nullptr;
        bool m_owner = true;
        Pointer() = default;
        Pointer(const Pointer&) = delete;
        Pointer& operator=(const Pointer&) = delete;
        ~Pointer() { reset(); }
        // Takes ownership of `p`, deleting the record held before when it was owned.
        void set(T* p) {
            reset();
            m_ptr = p;
            m_owner = true;
        }
        void reset() {
            if (m_owner) delete m_ptr;
            m_ptr = nullptr;
            m_owner = true;
        }
    };

    GxmSurfaceUnion() = default;
    ~GxmSurfaceUnion();

    quv::common::SharedPtr<SurfaceBufferObject> m_surface_buffer;
    Pointer<KivGxmColorSurface> m_color_surface[MAX_MIPS_LEVELS];
    Pointer<KivGxmDepthStencilSurface> m_depth_stencil_surface;
    Pointer<KivGxmTexture> m_texture;
};

class TextureObject {
public:
    TextureObject(quv::common::SharedPtr<VramAllocator> alloc, TextureTarget target);
    // Takes the description (size, format, mip count) of `other`; its pixels are not shared.
    TextureObject(quv::common::SharedPtr<VramAllocator> alloc, TextureTarget target,
                  TextureObject& other);
    virtual ~TextureObject() = default;
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;

    virtual void generateMipmap(KivGxmContext&) {}

    bool alloc_buffer(TextureDescr descr, unsigned depth, bool cube, SurfaceFlags flags);

    // Sampling state; without a texture record these do nothing.
    void setMinFilter(TextureFilter f, bool mipmap);
    void setMagFilter(TextureFilter f);
    void setMaxAnisotropy(int n);
    void setLodBias(float bias);
    // Textures keep the GPU library's default addressing and only the uploaded levels.
    void setWrapS(TextureWrap) {}
    void setWrapT(TextureWrap) {}
    void setMinLod(float) {}
    void setMaxLod(float) {}

    void _internal_bind(KivGxmContext* ctx, unsigned unit) const;
    void _internal_unbind(KivGxmContext* ctx, unsigned unit) const;
    KivGxmTextureFormat GetRawTextureFormat() const;
    // The colour surface of a mip level, made on first use (null for a level out of range).
    const KivGxmColorSurface* GetColorSurface(unsigned level);
    // The depth-stencil record over this texture, made on first use.
    const KivGxmDepthStencilSurface* GetDepthStencilSurface();

    TextureTarget target() const { return m_target; }
    GxmSurfaceUnion& GetGxmSurface() { return m_gxm_surf; }
    const TextureDescr& descr() const { return m_descr; }
    // The texture's memory (level 0 first), null before storage.
    void* Address() const { return m_surf_buffer ? m_surf_buffer->Address() : nullptr; }

    quv::common::SharedPtr<SurfaceBufferObject> m_surf_buffer;
    GxmSurfaceUnion m_gxm_surf;
    TextureTarget m_target;
    TextureDescr m_descr;
};

class Texture2D : public TextureObject {
public:
    explicit Texture2D(quv::common::SharedPtr<VramAllocator> alloc)
        : TextureObject(std::move(alloc), TEXTURE_2D) {}

    int allocBuffer2D(TextureDescr descr, SurfaceFlags flags) {
        return alloc_buffer(descr, 1, false, flags) ? 1 : 0;
    }
    int allocCompressedBuffer2D(TextureDescr descr, SurfaceFlags flags) {
        return alloc_buffer(descr, 1, false, flags) ? 1 : 0;
    }
    int allocBuffer2D(const quv::common::SharedPtr<Texture2D>& other);
    // Copies the level's bytes from `pixels`; 0 for a texture without storage.
    int texImage2D(int level, TextureDescr descr, const void* pixels);
    int compressedTexImage2D(int level, TextureDescr descr, unsigned size, const void* data);
    // An uncompressed DDS with all its levels; a BMP header sizes the storage but its pixels
    // are not read (false). False for other formats, compressed DDS and unreadable files.
    bool load(const std::string& path, SurfaceFlags flags);

private:
    bool load_dds(const std::string& path, SurfaceFlags flags);
};

// Swaps line i with line lines - 1 - i.
void FlipVertical(uint8_t* pixels, unsigned line_bytes, int lines);

}  // namespace quv::graph::arl
