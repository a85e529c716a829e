// Texture ids: the order they are handed out, the limit, the deferred purge and clearing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Textures/BlockTextures.h"
#include "Textures/PixelTextures.h"
#include "Textures/TextureCache.h"
#include "picture_files.h"

namespace {

class TextureCacheTest : public textest::TextureFixture {
protected:
    // A finished raw texture, registered by its creation.
    FwStd::IntrusivePtr<Texture> Registered() {
        RGBA8888Texture* texture = RGBA8888Texture::Create(&m_allocator);
        texture->Create(1, 1);
        return Load<Texture>(texture, textest::Bytes(4, 0));
    }
    static void Count(void* value, void* user) {
        (*static_cast<std::map<void*, int>*>(user))[value]++;
    }

    TextureCache m_cache;
};

TEST_F(TextureCacheTest, IdsStartAt2AndRunOutAfter1023) {
    std::vector<FwStd::IntrusivePtr<Texture>> textures;
    for (unsigned i = 0; i < 1023; ++i) {
        textures.push_back(Registered());
        ASSERT_EQ(textures.back()->GetMetaData().cacheId, i + 2);
    }
    EXPECT_EQ(Registered()->GetMetaData().cacheId, 0u);
    EXPECT_EQ(m_cache.GetCount(), 1023u);
}

TEST_F(TextureCacheTest, AnUnregisteredIdKeepsItsValueUntilTheNextUpdate) {
    auto texture = Registered();
    unsigned id = texture->GetMetaData().cacheId;
    int gpuCopy = 0;
    m_cache.Cache(id, &gpuCopy);
    bool found = false;
    EXPECT_EQ(m_cache.Lookup(id, found), &gpuCopy);
    EXPECT_TRUE(found);
    texture.Reset();  // destroyed: its id goes to the purge list
    EXPECT_EQ(m_cache.Lookup(id, found), nullptr);
    EXPECT_FALSE(found);
    std::map<void*, int> released;
    m_cache.Update(Count, &released);
    EXPECT_EQ(released, (std::map<void*, int>{{&gpuCopy, 1}}));
    m_cache.Update(Count, &released);
    EXPECT_EQ(released.size(), 1u);
    // The free list is a stack: the id given back is the next handed out.
    EXPECT_EQ(Registered()->GetMetaData().cacheId, id);
}

TEST_F(TextureCacheTest, InvalidIdsAreIgnored) {
    for (unsigned id : {0u, 1025u, 1u}) {
        SCOPED_TRACE(id);
        int value = 0;
        m_cache.Cache(id, &value);
        bool found = true;
        EXPECT_EQ(m_cache.Lookup(id, found), nullptr);
        EXPECT_FALSE(found);
    }
}

TEST_F(TextureCacheTest, ClearReleasesRegisteredAndPurgedValuesOnceEach) {
    auto kept = Registered();
    auto dropped = Registered();
    int a = 0, b = 0;
    m_cache.Cache(kept->GetMetaData().cacheId, &a);
    m_cache.Cache(dropped->GetMetaData().cacheId, &b);
    dropped.Reset();
    std::map<void*, int> released;
    m_cache.Clear(Count, &released);
    EXPECT_EQ(released, (std::map<void*, int>{{&a, 1}, {&b, 1}}));
    EXPECT_EQ(m_cache.GetCount(), 0u);
}

TEST_F(TextureCacheTest, AnSdx1TexturesFurtherIdsAreFreedWithIt) {
    // 8x8 with 4x4 sub-images: a grid of 2 x 2 that is never detiled (the tile is refused).
    textest::Bytes file(16 + 4 * 8, 0);
    std::memcpy(file.data(), "SDX1", 4);
    textest::PutU32(file, 4, 8);
    textest::PutU32(file, 8, 8);
    file[12] = 4;
    file[14] = 4;
    Sdx1Texture* tile = Sdx1Texture::Create(&m_allocator);
    auto held = Load(tile, file);
    ASSERT_EQ(tile->GetSubImageWidth(), 4);
    m_cache.Register(tile);
    EXPECT_EQ(m_cache.GetCount(), 4u);
    held.Reset();
    EXPECT_EQ(m_cache.GetCount(), 0u);
    m_cache.Update(nullptr, nullptr);
    std::vector<FwStd::IntrusivePtr<Texture>> textures;
    for (int i = 0; i < 1023; ++i) textures.push_back(Registered());
    EXPECT_NE(textures.back()->GetMetaData().cacheId, 0u);  // all 1,023 ids came back
}

}  // namespace
