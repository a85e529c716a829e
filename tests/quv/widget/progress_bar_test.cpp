// The progress bar: clamping and the bars it places, double mode, growth at the next update,
// label texts and positions, glow and signal fades, the take-over of values from other
// threads; its parts: narrow borders, the signal's scroll and the one shared signal shader.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "button_fixture.h"
#include "graphics/drawobj/plane_obj.h"
#include "widget/w_progress_bar.h"
#include "widget/w_progress_bar_param.h"
#include "widget/w_progress_bar_parts.h"
#include "widget/w_progress_bar_style_param.h"
#include "widget/w_progress_signal_shader.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::ProgressBar;
using quv::ui::Widget;
namespace pb = quv::ui::progressbar;

// A label that keeps the last text it was given.
struct Label : Widget {
    using Widget::Widget;
    // Narrowing character by character is enough here: the expected texts hold only digits, '%'
    // and '/'.
    int32_t SetString(const quv::wstring& text, int32_t) override {
        m_text = std::string(text.begin(), text.end());
        return 0;
    }
    std::string m_text;
};

// Exposes the parts and frame passes of a progress bar.
struct Bar : ProgressBar {
    // With the default range of 0 to 100, a width of 200 makes one unit of value 2 wide. Positions
    // count from the centre, so the bar's left edge is at -100.
    Bar() : ProgressBar(nullptr, nullptr) { SetSize(v4(200, 20, 0, 0)); }
    Widget* Part(int i) { return m_partsList[static_cast<size_t>(i)]; }
    float Width(int part) { return Part(part)->GetSize(GET_CURRENT).at(0); }
    float Left(int part) { return Part(part)->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(0); }
    void Frames(int n) {
        // OnUpdate is called directly, so a bar without a scene can still advance its animations
        // and take over pending values and label texts.
        for (int i = 0; i < n; ++i) OnUpdate();
    }
};

TEST(ProgressBar, ValuesAreClampedAndPlaceTheForeBar) {
    // Positions are measured against the maximum, not against the span. For 20, 100, 60 the fore
    // bar starts at -100 + 200 x 20 / 100 = -60 and is 200 x (60 - 20) / 100 = 80 wide. NAN is
    // stored as the minimum, which gives a width of 0 at that starting point.
    struct Row {
        float min, max, value;
        float stored, left, width;
    } rows[] = {
        {0, 100, 50, 50, -100, 100}, {0, 100, 150, 100, -100, 200}, {0, 100, -3, 0, -100, 0},
        {20, 100, 60, 60, -60, 80},  {0, 100, NAN, 0, -100, 0},     {20, 100, NAN, 20, -60, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Bar bar;
        ASSERT_EQ(bar.SetMinValue(row.min), 0);
        ASSERT_EQ(bar.SetMaxValue(row.max), 0);
        // The value comes after both limits because it is clamped against them. Without animation
        // the bar is placed within the call, so no frame is needed before reading it.
        ASSERT_EQ(bar.SetValue(row.value, false, ProgressBar::BAR_FORE), 0);
        EXPECT_EQ(bar.GetValue(ProgressBar::BAR_FORE), row.stored);
        EXPECT_FLOAT_EQ(bar.Left(ProgressBar::PARTS_BAR_FORE), row.left);
        EXPECT_FLOAT_EQ(bar.Width(ProgressBar::PARTS_BAR_FORE), row.width);
    }
}

TEST(ProgressBar, AMaximumBelowTheMinimumGivesEmptyBarsNotNegativeOnes) {
    Bar bar;
    bar.SetShadowParam({0, 0, -10, 0});
    bar.SetMinValue(50);
    // A maximum below the minimum is accepted here, while SetMinValue refuses a minimum above the
    // maximum in the next test. The span is then 20 - 50 = -30, which must come out as a width of
    // exactly 0 for the bar and for its shadow.
    ASSERT_EQ(bar.SetMaxValue(20), 0);
    bar.SetValue(30, false, ProgressBar::BAR_FORE);
    EXPECT_EQ(bar.Width(ProgressBar::PARTS_BAR_FORE), 0.0f);
    EXPECT_EQ(bar.Width(ProgressBar::PARTS_BAR_SHADOW), 0.0f);
}

TEST(ProgressBar, RefusedArgumentsChangeNothing) {
    Bar bar;
    const int32_t bad = ProgressBar::kInvalidArg;
    EXPECT_EQ(bar.SetValue(10, false, ProgressBar::BAR_BACK), bad);  // single mode
    EXPECT_EQ(bar.SetValue(10, false, static_cast<ProgressBar::BarId>(2)), bad);
    EXPECT_EQ(bar.SetMaxValue(0.0f), bad);
    EXPECT_EQ(bar.SetMaxValue(NAN), bad);
    // One above the default maximum of 100. The getter further down still reads 100, which shows
    // that the refused maxima left no trace either.
    EXPECT_EQ(bar.SetMinValue(101.0f), bad);
    EXPECT_EQ(bar.SetBarMode(static_cast<ProgressBar::BarMode>(2)), bad);
    EXPECT_EQ(bar.SetBarAnim(0, 0), bad);
    EXPECT_EQ(bar.AttachLabelWidget(nullptr), bad);
    EXPECT_EQ(bar.SetLabelPosMode(static_cast<ProgressBar::LabelPosMode>(10)), bad);
    // The asynchronous setter checks the bar id against the mode at the call itself, not when a
    // later update takes the value over.
    EXPECT_EQ(bar.SetValueAsync(5.0f, false, ProgressBar::BAR_BACK), bad);
    // GetValue has only its float result to report a bad id with, so the error comes back as a
    // number far above the range; a caller has to check the id or know this value.
    EXPECT_EQ(bar.GetValue(static_cast<ProgressBar::BarId>(5)), 2158952704.0f);
    EXPECT_EQ(bar.GetMaxValue(), 100.0f);
    // Colours are refused with -1 when the index names no draw object.
    EXPECT_EQ(bar.SetObjColor(v4(1, 0, 0, 1), 7), -1);
    EXPECT_EQ(bar.SetObjColor(v4(1, 0, 0, 1), ProgressBar::OBJ_GLOW), 0);
}

TEST(ProgressBar, DoubleModeKeepsTheForeBarBehindTheBackBar) {
    Bar bar;
    ASSERT_EQ(bar.SetBarMode(ProgressBar::BAR_MODE_DOUBLE), 0);
    EXPECT_EQ(bar.Part(ProgressBar::PARTS_BAR_BACK)->m_show_alpha, 1.0f);
    bar.SetValue(50, false, ProgressBar::BAR_BACK);
    // The fore value is held at the back value when it is set, 80 becoming 50. Lowering the back
    // value to 30 afterwards pulls the stored fore value down with it, so the order of the two
    // setters does not let the fore bar stick out.
    bar.SetValue(80, false, ProgressBar::BAR_FORE);
    EXPECT_EQ(bar.GetValue(ProgressBar::BAR_FORE), 50.0f);
    bar.SetValue(30, false, ProgressBar::BAR_BACK);
    EXPECT_EQ(bar.GetValue(ProgressBar::BAR_FORE), 30.0f);
    EXPECT_FLOAT_EQ(bar.Width(ProgressBar::PARTS_BAR_BACK), 60.0f);
}

TEST(ProgressBar, AnimatedValuesGrowFromTheNextUpdate) {
    Bar bar;
    // Two animated values before any update: the second replaces the first as the target, and the
    // width stays 0 until a frame runs. At the end the bar is 200 x 50 / 100 = 100 wide, with no
    // trace of the 20.
    bar.SetValue(20, true, ProgressBar::BAR_FORE);
    bar.SetValue(50, true, ProgressBar::BAR_FORE);
    EXPECT_EQ(bar.Width(ProgressBar::PARTS_BAR_FORE), 0.0f);
    bar.Frames(1);
    const float early = bar.Width(ProgressBar::PARTS_BAR_FORE);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 100.0f);
    // Thirteen frames of about 16.67 ms make some 217 ms, past the growth time, so the width is
    // compared with its final value and not with a point on the curve.
    bar.Frames(12);  // 150 ms
    EXPECT_FLOAT_EQ(bar.Width(ProgressBar::PARTS_BAR_FORE), 100.0f);
}

TEST(ProgressBar, LabelTexts) {
    // Numbers are cut, not rounded: 99.9 of 100 gives 99%, so a bar that is not full does not
    // claim 100%. Values too large for a 32-bit integer stop at 2147483647; a bare cast of 3e30 to
    // an integer would be undefined.
    struct Row {
        ProgressBar::LabelMode mode;
        float value, max;
        const char* text;
    } rows[] = {
        {ProgressBar::LABEL_MODE_PERCENTAGE, 50, 100, "50%"},
        {ProgressBar::LABEL_MODE_PERCENTAGE, 99.9f, 100, "99%"},
        {ProgressBar::LABEL_MODE_VALUE, 33.9f, 100, "33/100"},
        {ProgressBar::LABEL_MODE_VALUE, 3e30f, 3e30f, "2147483647/2147483647"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Bar bar;
        Label label(nullptr, nullptr);
        bar.AttachLabelWidget(&label);
        bar.SetLabelMode(row.mode);
        // The maximum has to be raised before the value is set, or 3e30 would be clamped to the
        // default 100.
        bar.SetMaxValue(row.max);
        bar.SetValue(row.value, false, ProgressBar::BAR_FORE);
        EXPECT_EQ(label.m_text, "");  // written at the next update
        bar.Frames(1);
        EXPECT_EQ(label.m_text, row.text);
        // The label is declared after the bar and so is destroyed before it; detaching first keeps
        // the bar from referring to a label that is gone.
        bar.DetachLabelWidget();
    }
}

TEST(ProgressBar, ManualLabelModeAsksTheApplication) {
    Bar bar;
    Label label(nullptr, nullptr);
    bar.AttachLabelWidget(&label);
    bar.SetLabelMode(ProgressBar::LABEL_MODE_MANUAL);
    int asked = 0;
    bar.AddEventCallback(
        ProgressBar::CB_PROGRESSBAR_IMMEDIATE_UPDATE_LABEL,
        [](int32_t, quv::ui::Handler*, quv::ui::Event*, void* data) { ++*static_cast<int*>(data); },
        &asked);
    // In manual mode the update raises the callback instead of writing a text. It runs inside
    // OnUpdate, so the count is already 1 when the call returns, and the label stays empty until
    // the application fills it.
    bar.Frames(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(label.m_text, "");
    bar.DetachLabelWidget();
}

TEST(ProgressBar, LabelPositions) {
    // The bar reaches 100 to each side and 10 up and down, and an outside label keeps a gap of 5:
    // RIGHT gives x = 100 + 5, DOWN gives y = -(10 + 5). The alignment names the label's edge that
    // faces the bar, so longer texts grow away from it. LEFT_UP starts flush with the bar's left
    // edge, without a gap in x.
    struct Row {
        ProgressBar::LabelPosMode mode;
        float x, y;
        uint32_t align_x, align_y;
    } rows[] = {
        {ProgressBar::LABEL_POS_MODE_CENTER, 0, 0, Widget::ALIGN_CENTER, Widget::ALIGN_CENTER},
        {ProgressBar::LABEL_POS_MODE_RIGHT, 105, 0, Widget::ALIGN_LEFT, Widget::ALIGN_CENTER},
        {ProgressBar::LABEL_POS_MODE_DOWN, 0, -15, Widget::ALIGN_CENTER, Widget::ALIGN_TOP},
        {ProgressBar::LABEL_POS_MODE_LEFT_UP, -100, 15, Widget::ALIGN_LEFT, Widget::ALIGN_BOTTOM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        Bar bar;
        Label label(nullptr, nullptr);
        bar.AttachLabelWidget(&label);
        bar.SetLabelPosMode(row.mode);
        bar.Frames(1);
        EXPECT_EQ(label.m_pos.at(0), row.x);
        EXPECT_EQ(label.m_pos.at(1), row.y);
        EXPECT_EQ(label.m_align_x, row.align_x);
        EXPECT_EQ(label.m_align_y, row.align_y);
        bar.DetachLabelWidget();
    }
}

TEST(ProgressBar, GlowAndSignalFadeInOverTheGlowWidthAndTheGlowGoesAtFull) {
    Bar bar;
    Widget* glow = bar.Part(ProgressBar::PARTS_GLOW);
    // The automatic sizing is switched off first so that the width of 40 set next is the one the
    // fade is measured against.
    glow->SetAdjust(Widget::ADJUST_NONE, Widget::ADJUST_NONE, Widget::ADJUST_NONE);
    glow->SetSize(v4(40, 20, 0, 0));
    // The fade is the fore bar's width over the glow's width: 20 / 40 = 0.5 for glow and signal
    // alike. At the full value the two part: the glow drops to 0 while the signal stays at 1.
    bar.SetValue(10, false, ProgressBar::BAR_FORE);  // 20 wide
    EXPECT_FLOAT_EQ(glow->m_meta_alpha, 0.5f);
    EXPECT_FLOAT_EQ(bar.Part(ProgressBar::PARTS_SIGNAL)->m_meta_alpha, 0.5f);
    bar.SetValue(100, false, ProgressBar::BAR_FORE);
    EXPECT_EQ(glow->m_meta_alpha, 0.0f);
    EXPECT_EQ(bar.Part(ProgressBar::PARTS_SIGNAL)->m_meta_alpha, 1.0f);
}

TEST(ProgressBar, AsynchronousValuesFromFourWritersLastOneWins) {
    Bar bar;
    bar.SetBarMode(ProgressBar::BAR_MODE_DOUBLE);
    bar.SetValue(100, false, ProgressBar::BAR_BACK);
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&bar, w] {
            // The writers send values from 0 to 39, all below the back value of 100, while this
            // thread runs frames that take them over. Which of them a frame sees depends on
            // scheduling, so nothing is checked during the race.
            for (int i = 0; i < 200; ++i)
                bar.SetValueAsync(static_cast<float>(w * 10 + i % 10), false,
                                  ProgressBar::BAR_FORE);
        });
    for (int i = 0; i < 20; ++i) bar.Frames(1);
    // Joining before the next call makes 42 the last value written; a writer still running could
    // replace it before the frame that takes it over.
    for (auto& t : writers) t.join();
    bar.SetValueAsync(42.0f, false, ProgressBar::BAR_FORE);
    bar.SetValueAsync(-5.0f, false, ProgressBar::BAR_BACK);  // negative: nothing pending
    bar.Frames(1);
    EXPECT_EQ(bar.GetValue(ProgressBar::BAR_FORE), 42.0f);
    EXPECT_EQ(bar.GetValue(ProgressBar::BAR_BACK), 100.0f);
    // The new maximum and a value above it are pending together and taken over in one frame; the
    // value must end at the new limit of 50, not at 80 or at the old one.
    bar.SetMaxValueAsync(50.0f);
    bar.SetValueAsync(80.0f, false, ProgressBar::BAR_FORE);
    bar.Frames(1);
    EXPECT_EQ(bar.GetMaxValue(), 50.0f);
    EXPECT_EQ(bar.GetValue(ProgressBar::BAR_FORE), 50.0f);
}

// A bar plane whose plain draw records the border width it would draw.
struct ProbeBarObj : pb::BarObj {
    ProbeBarObj() : BarObj(quv::graph::DEFAULT_PLANEOBJ_DRAW_STYLE) {
        // The shader's Draw does nothing and reports success, so OnDraw can run its course without
        // rendering.
        SetShader(quv::graph::ShaderPtr(new NullShader));
    }
    struct NullShader : quv::graph::Shader {
        int32_t Draw(const quv::graph::ShaderDrawArg&) override { return 0; }
    };
    void DrawPlane(const quv::math::matrix&, const v4&, quv::graph::DrawInfo&) override {
        // Read during the draw, because the ratio is put back before OnDraw returns. Multiplying
        // by the texture's width of 32 turns the ratio into pixels.
        drawn_border = GetDivBorderRatioH() * 32.0f;
    }
    // Starts at a width no draw can give, so a draw that was skipped is not taken for a border of
    // 0.
    float drawn_border = -1;
};

TEST(ProgressBarParts, NarrowBarsHalveTheirBordersForOneDraw) {
    std::vector<uint32_t> pixels(32 * 8, 0xFFFFFFFFu);
    quv::graph::SurfacePtr texture(new quv::graph::Surface(
        32, 8, ImageMode_RGBA8888, ImageOrder_Linear, 1, pixels.data(), 32 * 4, 1));
    // Two borders of 8 need 16. At a width of 10 they are cut to 10 / 2 = 5 each; at 16 they just
    // fit and are left alone. DIV_1_3 and DIV_NONE keep their 8 even at a width of 10.
    struct Row {
        quv::graph::PlaneObj::DivMode mode;
        float width, border;
        bool adjusted;
    } rows[] = {
        {quv::graph::PlaneObj::DIV_3_1, 10, 5, true},
        {quv::graph::PlaneObj::DIV_3_3, 16, 8, false},
        {quv::graph::PlaneObj::DIV_1_3, 10, 8, false},
        {quv::graph::PlaneObj::DIV_NONE, 10, 8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        ProbeBarObj obj;
        obj.SetTexture(texture, 0);
        obj.SetDivMode(row.mode);
        obj.SetDivBorderRatioH(0.25f);  // 8 of 32 pixels
        obj.SetSize(quv::math::v3(row.width, 8, 0));
        quv::graph::DrawInfo info;
        obj.OnDraw(quv::math::matrix::Identity(), v4(1, 1, 1, 1), info);
        EXPECT_FLOAT_EQ(obj.drawn_border, row.border);
        EXPECT_EQ(obj.m_bAdjusted, row.adjusted);
        EXPECT_FLOAT_EQ(obj.GetDivBorderRatioH(), 0.25f);  // put back after the draw
    }
}

TEST(ProgressBarParts, SignalScrollsOneTextureWidthPerPeriod) {
    std::vector<uint32_t> pixels(16 * 4, 0xFFFFFFFFu);
    quv::graph::SurfacePtr texture(new quv::graph::Surface(
        16, 4, ImageMode_RGBA8888, ImageOrder_Linear, 1, pixels.data(), 16 * 4, 1));
    pb::ProgressSignal signal(nullptr, nullptr);
    EXPECT_EQ(signal.m_show_alpha, 0.0f);
    signal.SetSize(v4(64, 4, 0, 0));
    ASSERT_EQ(signal.SetTexture(texture, 0, 0), 0);
    auto* plane = static_cast<quv::graph::PlaneObj*>(signal.GetDrawObj(0));
    // Starting the animation also makes the signal visible, and stopping it hides the signal
    // again; the alpha was 0 after construction.
    signal.StartAnim(300);
    EXPECT_TRUE(signal.IsAnim());
    EXPECT_EQ(signal.m_show_alpha, 1.0f);
    for (int i = 0; i < 9; ++i) signal.UpdateAnim();  // 150 ms
    // Half the period gives half a texture width. One frame moves the strip by 16.67 / 300, about
    // 0.056, so the tolerance allows for one frame more or less.
    EXPECT_NEAR(plane->GetTexRegion().at(0), 0.5f, 0.06f);
    EXPECT_FLOAT_EQ(plane->GetTexRegion().at(2), 4.0f);  // four tiles across
    // Nineteen frames make about 317 ms, 17 ms into the second period, so the offset is back near
    // 0.056 instead of going on past 1.
    for (int i = 0; i < 10; ++i) signal.UpdateAnim();    // past 300 ms: wrapped
    EXPECT_LT(plane->GetTexRegion().at(0), 0.1f);
    signal.StopAnim();
    EXPECT_FALSE(signal.IsAnim());
    EXPECT_EQ(signal.m_show_alpha, 0.0f);
}

TEST(ProgressBarParts, OneSignalShaderWhileAnySignalLives) {
    {
        Bar a, b;
        ASSERT_TRUE(a.GetDrawObj(ProgressBar::OBJ_SIGNAL));
        // This pointer is itself a reference to the instance, so it must stay inside the block;
        // held outside, it would keep the shader alive after both bars.
        const quv::graph::ShaderPtr shared = pb::ProgressSignalShader::GetInstance();
        EXPECT_NE(shared.get(), nullptr);
        EXPECT_EQ(pb::ProgressSignalShader::GetInstance().get(), shared.get());
    }
    // With both bars gone the instance went with them; a new bar makes a new one.
    EXPECT_TRUE(pb::ProgressSignalShader::GetInstance().get() != nullptr);
    quv::graph::ShaderDrawArg no_region;
    // A separate shader, not the shared instance, is drawn with an argument nothing was filled
    // into; it must answer with an error code.
    EXPECT_EQ(pb::ProgressSignalShader().Draw(no_region), int32_t(0x80AF008F));
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST(ProgressBarStyleParam, TimingAndShadowsOnAProgressBarAndNothingElseElsewhere) {
    quv::ui::ProgressBarStyleParam style;
    style.m_animTime = 400;
    style.m_shadowOffset = quv::math::v2(3, -3);
    // Only the glow gets an identifier. Applying the style shows the parts that have one and hides
    // those without, which is why the base shadow's alpha reads 0 below.
    style.m_glowObj.m_id = quv::IDParam(0x1234u);  // a glow set with an identifier
    Bar bar;
    ASSERT_EQ(style.SetEach(&bar), 0);
    float time = 0;
    int32_t func = -1;
    bar.GetBarAnim(&time, &func);
    EXPECT_EQ(time, 400.0f);
    EXPECT_EQ(bar.GetShadowParam().offsetY, -3.0f);
    EXPECT_EQ(bar.Part(ProgressBar::PARTS_GLOW)->m_show_alpha, 1.0f);
    EXPECT_EQ(bar.Part(ProgressBar::PARTS_BASE_SHADOW)->m_show_alpha, 0.0f);  // no identifiers
    // On a widget that is no progress bar both calls succeed without effect. GetEach in particular
    // must not overwrite the fields already read or set, so the 400 survives.
    quv::ui::Widget other(nullptr, nullptr);
    EXPECT_EQ(style.SetEach(&other), 0);
    EXPECT_EQ(style.GetEach(&other), 0);
    EXPECT_EQ(style.m_animTime, 400.0f);
}

}  // namespace
}  // namespace quv_widget_test

namespace quv_widget_test {
namespace {

TEST(ProgressBarParam, ModesAndSignalReachOnlyProgressBars) {
    quv::ui::ProgressBarParam param;
    param.m_barMode = ProgressBar::BAR_MODE_DOUBLE;
    param.m_labelMode = ProgressBar::LABEL_MODE_VALUE;
    param.m_bSignalAnim = true;
    Bar bar;
    param.Attach(&bar);
    ASSERT_EQ(param.Set(), 0);
    EXPECT_EQ(bar.GetBarMode(), ProgressBar::BAR_MODE_DOUBLE);
    EXPECT_EQ(bar.GetLabelMode(), ProgressBar::LABEL_MODE_VALUE);
    EXPECT_TRUE(bar.IsSignalAnim());
    // A second, fresh set is used for reading, so its signal flag can only have come from the bar
    // and not from the values set above.
    quv::ui::ProgressBarParam read;
    read.Attach(&bar);
    ASSERT_EQ(read.Get(), 0);
    EXPECT_TRUE(read.m_bSignalAnim);
    EXPECT_EQ(read.m_textureList.size(), 2u);
    // param is declared before the bar and so outlives it; letting go here keeps it from referring
    // to a destroyed widget. The same holds for `other` further down, which is destroyed before
    // param too.
    param.Attach(nullptr);
    read.Attach(nullptr);
    quv::ui::Widget other(nullptr, nullptr);
    param.Attach(&other);
    EXPECT_EQ(param.Set(), 0);
    param.Attach(nullptr);
    EXPECT_STREQ(quv::ui::g_factoryProgressBar.m_name, "progressbar");
}

}  // namespace
}  // namespace quv_widget_test
