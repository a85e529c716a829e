// GL textures that stand for texture records: looked up by what the record describes and
// uploaded again when the texels or the palette changed (checked at most once per scene, by
// their write stamp where writes are tracked and by their hash where not or when written).
#pragma once

#include <kiv/gxm.h>

#include <map>
#include <tuple>

#include "gxm/gl_device.h"

namespace kivhost::gxm {

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // Binds the record's texture and sampler state to the GL texture unit.
    void Bind(const KivGxmTexture& record, uint64_t scene_serial, GLuint unit);

private:
    using Key = std::tuple<const void*, const void*, uint32_t, uint32_t, uint32_t, uint32_t,
                           uint32_t, uint32_t>;
    struct Entry {
        GLuint texture = 0;
        uint64_t hash = 0;
        uint64_t stamp = 0;  // 0: writes not tracked
        uint64_t checked_scene = ~uint64_t(0);
        uint32_t levels = 1;
    };
    GLuint Sampler(const KivGxmTexture& record, uint32_t levels);

    std::map<Key, Entry> entries_;
    std::map<uint64_t, GLuint> samplers_;
};

}  // namespace kivhost::gxm
