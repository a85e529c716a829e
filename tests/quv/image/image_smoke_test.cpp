// Every decoded format opens from memory and decodes whole to the pattern.
#include "image_test_util.h"

using namespace quv::image;
using imagetest::Make;

TEST(ImageOpenTest, LosslessFormatsDecodeWholeToThePattern) {
    for (const char* d : {"png 13x7 color=rgb", "png 13x7 color=rgba", "bmp 13x7 bits=24",
                          "bmp 13x7 bits=32", "png 13x7 color=rgb interlace=1"}) {
        SCOPED_TRACE(d);
        auto g = Make(d);
        ImagePtr image = imagetest::OpenMemory(g);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetMode(), ImageMode_RGBA8888);
        EXPECT_EQ(imagetest::Rgba(*image), g.rgba);
    }
}
