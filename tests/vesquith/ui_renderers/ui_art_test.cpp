// The UI art: every texture the reader's description declares is drawn, at the sizes the box
// and bar renderers measure, pieces of one frame meet, and the test covers hold what the cover
// renderers' cases rely on.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "ui_art.h"

namespace {

std::map<std::string, kivuiart::Canvas> ByName(std::vector<kivuiart::Picture> pictures) {
    std::map<std::string, kivuiart::Canvas> byName;
    for (auto& picture : pictures) byName.emplace(picture.name, picture.canvas);
    return byName;
}

TEST(UiArtTest, EveryTextureOfTheReaderDescriptionIsDrawn) {
    std::ifstream in(std::string(KIV_UI_DATA) + "/frontend/frontend.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    const auto art = ByName(kivuiart::UiPictures());
    const std::regex texture("path=\"textures/([A-Za-z0-9_]+)\\.dds\"");
    int declared = 0;
    for (std::sregex_iterator it(description.begin(), description.end(), texture), end; it != end;
         ++it, ++declared)
        EXPECT_TRUE(art.count((*it)[1])) << (*it)[1];
    EXPECT_GT(declared, 0);
}

TEST(UiArtTest, PiecesHaveTheSizesTheRenderersMeasure) {
    const auto art = ByName(kivuiart::UiPictures());
    struct Size {
        const char* name;
        int width, height;
    } const sizes[] = {{"consbox_tl", 32, 32},      {"consbox_c", 32, 32},
                       {"consbox_wht_tl", 16, 16},  {"consbox_wht_lm", 16, 16},
                       {"innerbox_l", 16, 32},      {"innerbox_m", 32, 32},
                       {"titlebar_l", 32, 32},      {"busy", 18, 18},
                       {"buttonL", 32, 16},         {"buttonSq", 16, 16},
                       {"ctrlsTemplate", 256, 128}, {"clipProgBgDpD", 128, 32}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        auto found = art.find(size.name);
        ASSERT_NE(found, art.end());
        EXPECT_EQ(found->second.Width(), size.width);
        EXPECT_EQ(found->second.Height(), size.height);
    }
}

TEST(UiArtTest, FramePiecesMeetWithoutASeam) {
    const auto art = ByName(kivuiart::UiPictures());
    // The top edge continues the top-left corner's last column, the centre is solid panel.
    const kivuiart::Canvas& corner = art.at("consbox_tl");
    const kivuiart::Canvas& edge = art.at("consbox_t");
    for (int y = 0; y < 32; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(corner.At(31, y) >> 24 != 0, edge.At(0, y) >> 24 != 0);
    }
    const kivuiart::Canvas& centre = art.at("consbox_c");
    EXPECT_EQ(centre.At(0, 0), centre.At(31, 31));
    EXPECT_NE(centre.At(0, 0) >> 24, 0u);
}

// The controls diagram draws its labels right-aligned 10 units inside the template's left edge
// and left-aligned 10 units inside its right edge (the template is drawn 256 units wide): the
// handheld's outline keeps clear of those margins, so it never runs through a label.
TEST(UiArtTest, TheControlsTemplateLeavesItsLabelMarginsClear) {
    const auto art = ByName(kivuiart::UiPictures());
    const kivuiart::Canvas& handheld = art.at("ctrlsTemplate");
    for (int y = 0; y < handheld.Height(); ++y) {
        SCOPED_TRACE(y);
        for (int x : {0, 4, 9, 246, 251, 255}) EXPECT_EQ(handheld.At(x, y) >> 24, 0u) << x;
    }
}

TEST(UiArtTest, TestCoversHoldTheirImages) {
    const auto covers = ByName(kivuiart::TestCovers());
    const kivuiart::Canvas& quad = covers.at("cover_quad_a");
    EXPECT_EQ(quad.At(10, 10), 0xFFFF0000u);    // top left red
    EXPECT_EQ(quad.At(100, 10), 0xFF00FF00u);   // top right green
    EXPECT_EQ(quad.At(10, 100), 0xFF0000FFu);   // bottom left blue
    EXPECT_EQ(quad.At(100, 100), 0xFFFFFF00u);  // bottom right yellow
    // The thumbnail's image is 180 wide in the middle of 256: 38 clear columns each side.
    const kivuiart::Canvas& sd = covers.at("cover_sd");
    EXPECT_EQ(sd.At(37, 128) >> 24, 0u);
    EXPECT_NE(sd.At(38, 128) >> 24, 0u);
    EXPECT_NE(sd.At(217, 128) >> 24, 0u);
    EXPECT_EQ(sd.At(218, 128) >> 24, 0u);
    EXPECT_EQ(covers.at("cover_hd").Width(), 512);
    EXPECT_EQ(covers.at("cover_padded").Width(), 100);  // padded to 104 when loaded
}

}  // namespace
