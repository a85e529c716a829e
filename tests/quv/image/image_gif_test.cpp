// The GIF adapter: palettes, transparency before and after the image, interlacing, placement
// on the screen, animation, cut data and files at an offset.
#include <gtest/gtest.h>

#include "../../common/device_folder.h"
#include "image_test_util.h"

using namespace quv::image;
using imagetest::Make;

namespace {

// Checks both halves of an indexed decode: one byte per pixel against the generator's indices,
// then the palette. The palette is 1024 bytes, 256 entries of 4 bytes, even for a file with 2 or 4
// colours. A failed ASSERT leaves this helper but not the calling test.
void ExpectDecodes(imggen::Generated& g, ImagePtr image) {
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetMode(), ImageMode_index8);
    EXPECT_EQ(imagetest::Rows(*image, size_t(g.width)), g.indices);
    ImageBuffer clut = image->ToCLUTBuffer();
    ASSERT_EQ(clut.size, 1024u);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(clut.buff),
                                   static_cast<uint8_t*>(clut.buff) + 1024),
              g.palette);
}

}  // namespace

TEST(ImageGifTest, FirstImagesDecodeWithTheirPalettes) {
    for (const char* d :
         {"gif 12x12 colors=16", "gif 12x12 colors=16 transparent=3 gce=before",
          "gif 12x12 colors=16 transparent=3 gce=after", "gif 9x10 colors=4 interlace=1",
          "gif 12x12 colors=256 left=2 top=3 iw=5 ih=4 bg=7", "gif 12x12 colors=8 frames=3",
          "gif 1x1 colors=2"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ExpectDecodes(g, imagetest::OpenMemory(g));
    }
}

TEST(ImageGifTest, ImagesOutsideTheScreenAndCutDataFail) {
    // In the first file the image spans columns 5 to 15 of a screen 12 wide; the other two end
    // before their data does.
    for (const char* d : {"gif 12x12 left=5 top=5 iw=10 ih=10", "gif 32x32 colors=16 cut=60",
                          "gif 32x32 colors=16 cut=20"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        // Refusing at open and failing at decode are both accepted, so the adapter may find the
        // damage at either stage.
        if (image) {
            EXPECT_EQ(image->ToBuffer().buff, nullptr);
        }
    }
    auto g = Make("gif 20x20 colors=16");
    ImagePtr image = imagetest::OpenMemory(g);
    imagetest::CancelAt cancel{2};
    image->SetDecodeCancelFunc(imagetest::CancelAt::Poll, &cancel);
    // The error word outlives a call, so it is cleared here to make the check below see what this
    // decode set.
    Image::SetErrorType(0);
    EXPECT_EQ(image->ToBuffer().buff, nullptr);
    EXPECT_EQ(Image::GetErrorType(), KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
}

TEST(ImageGifTest, AFileAtAnOffsetDecodesAndResizes) {
    kivtest::DeviceFolder folder("image_gif");
    auto g = Make("gif 16x8 colors=16");
    auto padded = Make("gif 16x8 colors=16 pad=77");
    std::string path =
        folder.Write("at.bin", std::string(padded.bytes.begin(), padded.bytes.end()));
    // The length passed is that of the unpadded file, since the 77 bytes of padding lie before the
    // offset.
    ExpectDecodes(g, Image::Open(path.c_str(), nullptr, ImageFormat_None, 77, g.bytes.size()));
    ImagePtr scaled = Image::Open(path.c_str(), nullptr, ImageFormat_None, 77, g.bytes.size());
    ASSERT_TRUE(scaled->SetDecExtent({8, 4}));
    // One index byte per pixel gives 8 * 4 = 32.
    EXPECT_EQ(imagetest::Rows(*scaled, 8).size(), 32u);
}
