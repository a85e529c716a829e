// The GPU layer's default textures (white, blue, 64 x 64 noise), textures from texel data and
// the named colours.
#pragma once

#include "graphics/arl/gxm/texture_object.h"

namespace quv::graph {

template <class T>
struct TexelFormat;
template <>
struct TexelFormat<unsigned int> {
    static constexpr ImageMode kMode = ImageMode_RGBA8888;
};
template <>
struct TexelFormat<unsigned char> {
    static constexpr ImageMode kMode = ImageMode_L8;
};

// A texture of `size` texels of T (32-bit RGBA8888 or 8-bit L8); `data` (kept by the caller)
// fills level 0 when given.
template <class T>
quv::common::SharedPtr<arl::Texture2D> CreateTexture2D(
    quv::common::SharedPtr<arl::VramAllocator> alloc, quv::math::v2i size, const T* data,
    arl::SurfaceFlags flags, int nmips) {
    quv::common::SharedPtr<arl::Texture2D> tex(new arl::Texture2D(std::move(alloc)));
    if (!tex) return tex;
    const arl::TextureDescr descr{size, TexelFormat<T>::kMode, uint32_t(nmips)};
    tex->allocBuffer2D(descr, flags);
    if (data) tex->texImage2D(0, descr, data);
    return tex;
}

namespace glwrap_internal {
struct DefaultTexturesBase {
    // Makes the three textures on `alloc`, releasing any made before.
    void initialize(quv::common::SharedPtr<arl::VramAllocator> alloc);
    void finalize();

    quv::common::SharedPtr<arl::Texture2D> m_white;
    quv::common::SharedPtr<arl::Texture2D> m_blue;
    quv::common::SharedPtr<arl::Texture2D> m_noise64;
};
}  // namespace glwrap_internal

// Named colours (red, green, blue, alpha).
inline const quv::math::v4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
inline const quv::math::v4 GREY09{0.9f, 0.9f, 0.9f, 1.0f};
inline const quv::math::v4 GREY08{0.8f, 0.8f, 0.8f, 1.0f};
inline const quv::math::v4 GREY07{0.7f, 0.7f, 0.7f, 1.0f};
inline const quv::math::v4 GREY06{0.6f, 0.6f, 0.6f, 1.0f};
inline const quv::math::v4 GREY05{0.5f, 0.5f, 0.5f, 1.0f};
inline const quv::math::v4 GREY04{0.4f, 0.4f, 0.4f, 1.0f};
inline const quv::math::v4 GREY03{0.3f, 0.3f, 0.3f, 1.0f};
inline const quv::math::v4 GREY02{0.2f, 0.2f, 0.2f, 1.0f};
inline const quv::math::v4 GREY01{0.1f, 0.1f, 0.1f, 1.0f};
inline const quv::math::v4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline const quv::math::v4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline const quv::math::v4 RED{1.0f, 0.0f, 0.0f, 1.0f};
inline const quv::math::v4 RED05{0.5f, 0.0f, 0.0f, 1.0f};
inline const quv::math::v4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline const quv::math::v4 GREEN05{0.0f, 0.5f, 0.0f, 1.0f};
inline const quv::math::v4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline const quv::math::v4 BLUE05{0.0f, 0.0f, 0.5f, 1.0f};
inline const quv::math::v4 YELLOW{1.0f, 1.0f, 0.0f, 1.0f};
inline const quv::math::v4 YELLOW05{0.5f, 0.5f, 0.0f, 1.0f};
inline const quv::math::v4 YELLOW075{0.75f, 0.75f, 0.0f, 1.0f};
inline const quv::math::v4 MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
inline const quv::math::v4 MAGENTA05{0.5f, 0.0f, 0.5f, 1.0f};
inline const quv::math::v4 CYAN{0.0f, 1.0f, 1.0f, 1.0f};
inline const quv::math::v4 CYAN05{0.0f, 0.5f, 0.5f, 1.0f};
inline const quv::math::v4 ORANGE{1.0f, 0.5f, 0.0f, 1.0f};
inline const quv::math::v4 ORANGE05{0.5f, 0.25f, 0.0f, 1.0f};

}  // namespace quv::graph
