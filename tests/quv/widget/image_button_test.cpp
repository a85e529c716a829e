// The image button: image and label placement per layout type and adjust mode, and the
// cross-fade of a replaced image with its restart.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/drawobj/plane_obj.h"
#include "graphics/drawobj/text_obj.h"
#include "widget/w_image_button.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v3;
using quv::math::v4;
using quv::ui::ImageButton;
using quv::ui::Widget;
namespace ui = quv::ui;

// The cast is unchecked, so obj must name one of the two image planes, OBJ_IMAGE or
// OBJ_IMAGE_BACK; the label is a text object and is reached through Label.
quv::graph::PlaneObj* Image(ImageButton& b, int obj = ImageButton::OBJ_IMAGE) {
    return static_cast<quv::graph::PlaneObj*>(b.GetDrawObj(obj));
}
quv::graph::TextObj* Label(ImageButton& b) {
    return static_cast<quv::graph::TextObj*>(b.GetDrawObj(ImageButton::OBJ_LABEL));
}

TEST(ImageButton, LayoutTypesPlaceImageAndLabel) {
    // The expected values follow from the 100 x 40 button and the margins set below. The content
    // box is 86 x 32, centred at ((4 - 10) / 2, (2 - 6) / 2) = (-3, -2), so x runs from -46 to 40.
    // In front, the 20 wide image centres at -46 + 10 = -36 and the label takes the other 66,
    // centred at -26 + 33 = 7. In the last row the heights 10 and 12 stack to 22 around -2: image
    // from -13 to -3, label from -3 to 9.
    struct Row {
        const char* name;
        ui::LayoutType x, y;
        uint32_t adjust_y;
        v3 image_size, image_pos, label_size, label_pos;
        float height;
    } rows[] = {
        {"overlay fills the margin box", ui::LAYOUT_OVERLAY, ui::LAYOUT_OVERLAY, 0, v3(86, 32, 0),
         v3(-3, -2, 0), v3(86, 32, 0), v3(-3, -2, 0), 40},
        {"other values act as overlay", static_cast<ui::LayoutType>(7),
         static_cast<ui::LayoutType>(-1), 0, v3(86, 32, 0), v3(-3, -2, 0), v3(86, 32, 0),
         v3(-3, -2, 0), 40},
        {"front: image left, label the rest on the right", ui::LAYOUT_FRONT, ui::LAYOUT_OVERLAY, 0,
         v3(20, 32, 0), v3(-36, -2, 0), v3(66, 32, 0), v3(7, -2, 0), 40},
        {"back: image right, label left", ui::LAYOUT_BACK, ui::LAYOUT_OVERLAY, 0, v3(20, 32, 0),
         v3(30, -2, 0), v3(66, 32, 0), v3(-13, -2, 0), 40},
        {"back vertically on a content height: label over image as one group", ui::LAYOUT_OVERLAY,
         ui::LAYOUT_BACK, Widget::ADJUST_CONTENT, v3(86, 10, 0), v3(-3, -8, 0), v3(86, 12, 0),
         v3(-3, 3, 0), 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageButton b(nullptr, nullptr);
        ui::StyleVars vars = ui::STYLE_VARS_INITAL_VALUE;
        vars.left_margin = 4, vars.right_margin = 10, vars.top_margin = 6, vars.bottom_margin = 2;
        b.SetStyleVars(vars);
        b.SetSize(v4(100, 40, 0, 0));
        b.SetTextureSize(v3(20, 10, 0));
        // With AdjustY off, the height of 12 set next stands and enters the content-height row.
        // The width of 50 shows in no result, as the layouts give the label 86 or 66.
        Label(b)->SetLayoutAttribute(quv::graph::TextLayoutAttribute_AdjustY, false);
        Label(b)->SetLayoutAttribute(quv::graph::TextLayoutAttribute_Size, v2(50, 12));
        b.SetLayoutType(row.x, row.y);
        b.SetAdjust(Widget::ADJUST_NONE, row.adjust_y, Widget::ADJUST_NONE);
        EXPECT_TRUE(b.UpdateObjsSize());
        EXPECT_TRUE(Image(b)->GetSize() == row.image_size);
        EXPECT_TRUE(Image(b)->GetPos() == row.image_pos);
        // Both image planes share one position; otherwise a cross-fade would show two shifted
        // pictures.
        EXPECT_TRUE(Image(b, ImageButton::OBJ_IMAGE_BACK)->GetPos() == row.image_pos);
        EXPECT_TRUE(Label(b)->GetSize() == row.label_size);
        EXPECT_TRUE(Label(b)->GetPos() == row.label_pos);
        // Only the content-height row resizes the button: 10 + 12 of content plus margins 6 + 2
        // gives 30.
        b.UpdateButtonSize();
        EXPECT_EQ(b.GetSize(Widget::GET_CURRENT).at(1), row.height);
    }
}

TEST(ImageButton, FrontLabelWidthStopsAtZeroAndNegativeSizesKeepThePosition) {
    ImageButton b(nullptr, nullptr);
    b.SetSize(v4(50, 20, 0, 0));
    // An image 80 wide in a button 50 wide would leave the label a negative width.
    b.SetTextureSize(v3(80, 20, 0));
    b.SetLayoutType(ui::LAYOUT_FRONT, ui::LAYOUT_OVERLAY);
    b.UpdateObjsSize();
    EXPECT_EQ(Label(b)->GetSize().extract_x(), 0.0f);
    const v3 pos(1, 2, 3);
    EXPECT_TRUE(b.GetFrontPosX(v3(-1, 0, 0), v3(10, 10, 0), pos) == pos);
    // NaN makes every ordered comparison false, so a plain "less than zero" check would not catch
    // this size.
    EXPECT_TRUE(b.GetBackPosY(v3(0, NAN, 0), v3(10, 10, 0), pos) == pos);
}

class CrossFade : public ::testing::Test {
protected:
    // Each picture keeps its 4 x 4 pixels in its own inner vector. When the outer vector grows,
    // the inner ones are moved and their buffers stay put, so pointers given to earlier surfaces
    // remain valid.
    quv::graph::SurfacePtr Picture() {
        pixels.emplace_back(16, 0xFFFFFFFFu);
        return quv::graph::SurfacePtr(new quv::graph::Surface(
            4, 4, ImageMode_RGBA8888, ImageOrder_Linear, 1, pixels.back().data(), 16, 1));
    }
    float Alpha(int obj) { return Image(b, obj)->GetColor().at(3); }
    // Declared before b and so destroyed after it: the pixels outlast the surfaces the button
    // still holds.
    std::vector<std::vector<uint32_t>> pixels;
    ImageButton b{nullptr, nullptr};
};

TEST_F(CrossFade, WithoutAFadeLengthTheImageChangesAtOnce) {
    auto first = Picture();
    ASSERT_EQ(b.SetTexture(first), 0);
    b.Update();
    EXPECT_EQ(b.m_surf_image.get(), first.get());
    EXPECT_FALSE(b.m_surf_image_back);
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE), 1.0f);
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE_BACK), 1.0f);
}

TEST_F(CrossFade, ReplacedImageFadesAndAChangeMidwayStartsOver) {
    b.SetTextureCrossFadeAnim(300, quv::Timer::FUNC_LINEAR);
    auto a = Picture(), second = Picture(), third = Picture();
    b.SetTexture(a);
    b.SetTexture(second);
    EXPECT_EQ(b.m_surf_image_back.get(), a.get());
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE_BACK), 1.0f);
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE), 0.0f);
    // Nine updates at 60 per second are half of the 300 ms. The tolerance of 0.07 is a little more
    // than one update's step of about 0.056.
    for (int i = 0; i < 9; ++i) b.Update();  // 150 ms
    EXPECT_NEAR(Alpha(ImageButton::OBJ_IMAGE), 0.5f, 0.07f);
    EXPECT_NEAR(Alpha(ImageButton::OBJ_IMAGE_BACK), 0.5f, 0.07f);
    // The half-shown second image becomes the back one, the first is dropped, and the front starts
    // again from alpha 0.
    b.SetTexture(third);
    EXPECT_EQ(b.m_surf_image_back.get(), second.get());
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE), 0.0f);
    for (int i = 0; i < 20; ++i) b.Update();
    EXPECT_FLOAT_EQ(Alpha(ImageButton::OBJ_IMAGE), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(ImageButton::OBJ_IMAGE_BACK), 0.0f);
    // Switching the fade off shows the front image alone.
    b.SetTexture(a);
    // No update has run since the texture was set, so the fade is still at its start and has to be
    // finished by this call.
    b.SetTextureCrossFadeAnim(0, quv::Timer::FUNC_LINEAR);
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE), 1.0f);
    EXPECT_EQ(Alpha(ImageButton::OBJ_IMAGE_BACK), 0.0f);
    quv::graph::SurfacePtr none;
    EXPECT_EQ(b.SetTexture(none, 9, 0), -1);
}

}  // namespace
}  // namespace quv_widget_test
