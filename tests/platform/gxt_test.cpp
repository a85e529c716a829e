// Texture containers: a written container checks, sets up its textures with their palettes,
// and damaged containers are refused.
#include <kiv/gxt.h>

#include <gtest/gtest.h>

#include "gxt/gxt_layout.h"

namespace {

std::vector<uint8_t> SampleContainer() {
    kivhost::gxt::TextureEntry rgba;
    rgba.width = 8, rgba.height = 4;
    rgba.texels.assign(8 * 4 * 4, 0x11);
    kivhost::gxt::TextureEntry p8;
    p8.format = KIV_GXM_TEXTURE_FORMAT_P8_ABGR;
    p8.type = KIV_GXM_TEXTURE_SWIZZLED;
    p8.width = 4, p8.height = 4;
    p8.texels.assign(16, 3);
    p8.palette.assign(1024, 0);
    p8.palette[12] = 0xAB;  // colour 3, red
    return kivhost::gxt::WriteContainer({rgba, p8});
}

TEST(Gxt, WrittenContainerSetsUpEachTexture) {
    const auto gxt = SampleContainer();
    ASSERT_EQ(kivGxtCheckData(gxt.data()), 0);
    ASSERT_EQ(kivGxtCheckDataSize(gxt.data(), gxt.size()), 0);
    EXPECT_EQ(kivGxtGetTextureCount(gxt.data()), 2u);
    EXPECT_EQ(kivGxtGetHeaderSize(gxt.data()), 32u + 2 * 32u);
    EXPECT_EQ(kivGxtGetHeaderSize(gxt.data()) + kivGxtGetDataSize(gxt.data()), gxt.size());
    const void* data = kivGxtGetDataAddress(gxt.data());
    KivGxmTexture texture{};
    ASSERT_EQ(kivGxtInitTexture(&texture, gxt.data(), data, 0), 0);
    EXPECT_EQ(kivGxmTextureGetWidth(&texture), 8u);
    EXPECT_EQ(kivGxmTextureGetHeight(&texture), 4u);
    EXPECT_EQ(kivGxmTextureGetType(&texture), KIV_GXM_TEXTURE_LINEAR);
    EXPECT_EQ(*static_cast<const uint8_t*>(kivGxmTextureGetData(&texture)), 0x11);
    ASSERT_EQ(kivGxtInitTexture(&texture, gxt.data(), data, 1), 0);
    EXPECT_EQ(kivGxmTextureGetFormat(&texture), KIV_GXM_TEXTURE_FORMAT_P8_ABGR);
    EXPECT_EQ(kivGxmTextureGetType(&texture), KIV_GXM_TEXTURE_SWIZZLED);
    ASSERT_NE(texture.palette, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(texture.palette)[12], 0xAB);
    EXPECT_LT(kivGxtInitTexture(&texture, gxt.data(), data, 2), 0);
}

TEST(Gxt, DamagedContainersAreRefused) {
    const auto good = SampleContainer();
    struct Damage {
        const char* what;
        size_t offset;
        uint32_t value;
    };
    const Damage cases[] = {{"magic", 0, 0x00545848},          {"version", 4, 2},
                            {"no textures", 8, 0},             {"data offset", 12, 40},
                            {"data size", 16, 0x7FFFFFFF},     {"texture past data", 32, 0xFFFF0},
                            {"palette index", 32 + 32 + 8, 5}, {"zero width", 32 + 20, 0}};
    for (const Damage& d : cases) {
        auto bad = good;
        for (int k = 0; k < 4; ++k) bad[d.offset + k] = uint8_t(d.value >> (8 * k));
        EXPECT_LT(kivGxtCheckDataSize(bad.data(), bad.size()), 0) << d.what;
    }
    EXPECT_LT(kivGxtCheckDataSize(good.data(), 20), 0);  // truncated
    EXPECT_LT(kivGxtCheckData(nullptr), 0);
}

}  // namespace
