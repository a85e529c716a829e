// Files written by kivtex read back by the texture classes: container, size and damage decide
// whether a texture is ready, its format and its pixels.
#include <gtest/gtest.h>

#include "Textures/BlockTextures.h"
#include "Textures/DdsTexture.h"
#include "Textures/PixelTextures.h"
#include "picture_files.h"
#include "texture_files.h"

namespace {

// Red on the left half, blue on the right (each 5:6:5 exact), alpha as given.
texcodec::Image Picture(uint32_t width, uint32_t height, uint8_t alpha = 255) {
    // The colour changes at a multiple of 4 pixels, so no 4x4 block holds both colours and block
    // compression loses nothing: width 16 gives (16 + 7) / 8 * 4 = 8. A picture narrower than 8
    // pixels is red throughout.
    texcodec::Image image;
    image.width = width;
    image.height = height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            bool left = x < (width + 7) / 8 * 4 || width < 8;
            image.rgba.insert(image.rgba.end(),
                              {uint8_t(left ? 255 : 0), 0, uint8_t(left ? 0 : 255), alpha});
        }
    return image;
}

class KivtexFilesTest : public textest::TextureFixture {};

// Each row takes the same path: kivtex writes the picture with the damage asked for, the class for
// that container loads the bytes, then readiness, format and pixels are checked in that order.
TEST_F(KivtexFilesTest, ContainerSizeAndDamageDecideTheTexture) {
    using kivtex::Damage;
    const struct {
        const char* format;
        uint32_t width, height;
        Damage damage;
        bool ok;
        // Rows with ok false stop at the ready check, so their value here is never compared.
        TextureMetaData::TextureFormat kept;  // the metadata format when ready
        uint32_t caps2 = 0;
        // The dxt3 row uses 0x88 because that format keeps 4 bits of alpha: 8 expands to 8 * 17 =
        // 136 = 0x88, while a value such as 0x80 would come back changed.
        uint8_t alpha = 255;
    } cases[] = {
        {"dxt1", 8, 8, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dxt1", 6, 6, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dxt1", 5, 9, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dxt1", 1, 1, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dxt3", 8, 4, Damage::kNone, true, TextureMetaData::kRgba8888, 0, 0x88},
        {"sdx1", 64, 16, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dds-dxt1", 8, 8, Damage::kNone, true, TextureMetaData::kDxt1},
        {"dds-dxt3", 8, 8, Damage::kNone, true, TextureMetaData::kDxt3},
        {"dds-dxt5", 8, 8, Damage::kNone, false, TextureMetaData::kRgba8888},
        {"dds-argb32", 16, 4, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dds-xrgb32", 8, 8, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dds-rgb24", 8, 8, Damage::kNone, false, TextureMetaData::kRgba8888},
        {"dds-argb32", 8, 8, Damage::kNone, false, TextureMetaData::kRgba8888, 0x200},
        {"raw", 3, 2, Damage::kNone, true, TextureMetaData::kRgba8888},
        {"dxt1", 8, 8, Damage::kMagic, false, TextureMetaData::kRgba8888},
        {"dxt3", 8, 8, Damage::kZeroWidth, false, TextureMetaData::kRgba8888},
        {"dxt1", 8, 8, Damage::kHugeWidth, false, TextureMetaData::kRgba8888},
        {"dxt1", 8, 8, Damage::kTruncated, false, TextureMetaData::kRgba8888},
        {"sdx1", 64, 16, Damage::kZeroSubImage, false, TextureMetaData::kRgba8888},
        {"dds-dxt1", 8, 8, Damage::kHugeWidth, false, TextureMetaData::kRgba8888},
        {"dds-argb32", 8, 8, Damage::kTruncated, false, TextureMetaData::kRgba8888},
        {"raw", 3, 2, Damage::kTruncated, false, TextureMetaData::kRgba8888},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + " damage " + std::to_string(int(c.damage)));
        kivtex::Options options;
        ASSERT_TRUE(kivtex::ParseContainer(c.format, &options));
        options.damage = c.damage;
        options.caps2 = c.caps2;
        // The 64x16 sdx1 picture has 16 / 4 = 4 block rows, which 2 divides evenly.
        options.sdx1Rows = 2;
        texcodec::Image image = Picture(c.width, c.height, c.alpha);
        kivtex::Bytes file;
        std::string error;
        // Writing must succeed for the damaged rows too, since the refusal has to come from the
        // class that reads the file.
        ASSERT_TRUE(kivtex::Write(image, options, &file, &error)) << error;
        Texture* texture = nullptr;
        switch (options.container) {
            case kivtex::Container::kDxt1:
                texture = Dxt1Texture::Create(&m_allocator);
                break;
            case kivtex::Container::kDxt3:
                texture = Dxt3Texture::Create(&m_allocator);
                break;
            case kivtex::Container::kSdx1:
                texture = Sdx1Texture::Create(&m_allocator);
                break;
            // The dds formats share one class, so it has to tell them apart from the file itself.
            case kivtex::Container::kDds:
                texture = DdsTexture::Create(&m_allocator);
                break;
            case kivtex::Container::kRaw: {
                auto* raw = RGBA8888Texture::Create(&m_allocator);
                // Raw pixels carry no header, so the size has to be set before the load; it is
                // also what a truncated file is measured against.
                raw->Create(int(c.width), int(c.height));
                texture = raw;
                break;
            }
        }
        // The returned pointer owns the reference and keeps texture valid until the end of this
        // pass. Load also expects creation to finish, so a damaged file must end up created but
        // not ready.
        auto held = Load(texture, file);
        ASSERT_EQ(texture->IsReady(), c.ok);
        if (!c.ok) continue;
        TextureMetaData const& meta = texture->GetMetaData();
        EXPECT_EQ(meta.format, c.kept);
        // Textures kept as DXT1 or DXT3 still hold compressed blocks, so there are no RGBA pixels
        // to compare.
        if (c.kept != TextureMetaData::kRgba8888) continue;
        // A visibleWidth of 0 means that width is already the picture's own width.
        int width = meta.visibleWidth ? meta.visibleWidth : meta.width;
        EXPECT_EQ(width, int(c.width));
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) {
                const uint8_t* want = &image.rgba[(y * c.width + x) * 4];
                // Rows are meta.width apart here but c.width apart in the source. If a 5-pixel row
                // were stored 8 wide, pixel (0, 1) would be at byte 32 here and at byte 20 in the
                // source.
                const uint8_t* got = Pixels(*texture) + (size_t(y) * meta.width + x) * 4;
                ASSERT_EQ(std::memcmp(want, got, 4), 0) << x << "," << y;
            }
    }
}

TEST_F(KivtexFilesTest, PicturesTheContainerCannotHoldAreRefused) {
    kivtex::Options options;
    options.container = kivtex::Container::kSdx1;
    options.sdx1Rows = 3;
    kivtex::Bytes file;
    std::string error;
    EXPECT_FALSE(kivtex::Write(Picture(60, 16), options, &file, &error));  // not 16-wide steps
    // The width passes this time, 64 being 4 steps of 16, so only the row count is left to refuse:
    // 4 rows over 3 leave a remainder of 1.
    EXPECT_FALSE(kivtex::Write(Picture(64, 16), options, &file, &error));  // 4 block rows / 3
    EXPECT_FALSE(kivtex::Write(texcodec::Image{}, kivtex::Options{}, &file, &error));
}

}  // namespace
