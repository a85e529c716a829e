// End to end: a compiled page of labelled buttons opened through the application object; a
// scripted tap through the host touch module presses the centre button and raises its decide
// callback, and the normal and pressed frames match their golden frames.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <vector>

#include "framework_fixture.h"
#include "golden_frame.h"
#include "graphics/drawobj/text_obj.h"
#include "graphics/gutils/hux/gutil.h"
#include "toplevel/plugin.h"
#include "widget/w_button_base.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::ui::ButtonBase;

// Runs the program's frames: applies a script line at the first frame, returns after `last`.
struct Frames {
    quv::Framework* fw = nullptr;
    std::string line;
    int last = 0;
    int count = 0;
    static void Draw(void* data) {
        auto* self = static_cast<Frames*>(data);
        const int frame = self->count++;
        if (frame == 0 && !self->line.empty()) {
            EXPECT_EQ(kivTestInput(self->line.c_str()), 0) << self->line;
        }
        if (frame >= self->last) self->fw->Return();
    }
};

class ButtonPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        Plugin::InitParam p;
        p.name = "button_page";
        p.resource_file = "host0:appmodel/button_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
    }
    // Runs frames with `line` applied at the first one.
    void RunFrames(const std::string& line, int last = 10) {
        Frames frames{fw.get(), line, last};
        quv::gutil::debug::AddDebugGuiFunc(Frames::Draw, &frames);
        EXPECT_EQ(fw->Run(), 0);
        quv::gutil::debug::RemoveDebugGuiFunc(Frames::Draw, &frames);
    }
    ::testing::AssertionResult ShownFrameMatches(const char* golden) {
        std::vector<uint8_t> rgba(960 * 544 * 4);
        uint32_t w = 0, h = 0;
        if (kivTestCopyShownFrame(rgba.data(), rgba.size(), &w, &h) != 0 || w != 960 || h != 544)
            return ::testing::AssertionFailure() << "no 960 x 544 frame on the screen";
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return kivtest::MatchesGoldenFrame(std::string(KIV_APPMODEL_GOLDEN) + "/" + golden,
                                           rgba.data(), w, h, 8);
    }
    ButtonBase* Find(quv::ui::Scene* page, const char* id) {
        quv::ui::Widget* w = page->FindChild(IDParam(id), 0);
        EXPECT_TRUE(w && w->IsInherit(ButtonBase::TypeName())) << id;
        return w && w->IsInherit(ButtonBase::TypeName()) ? static_cast<ButtonBase*>(w) : nullptr;
    }
    // The label's one line sits in the middle of the label box, which fills the button.
    static void ExpectLabelCentred(ButtonBase& button) {
        auto* label = static_cast<quv::graph::TextObj*>(button.GetDrawObj(1));
        ASSERT_TRUE(label && label->IsInherit(quv::graph::TextObj::DrawObjType()));
        quv::graph::TextLayoutLineInfo line;
        ASSERT_EQ(label->GetLineInfo(0, line), 0);
        const quv::math::v3 box = label->GetSize();
        EXPECT_NEAR(line.frame.extract_x() + line.frame.extract_z() * 0.5f, box.extract_x() * 0.5f,
                    1.0f);
        EXPECT_NEAR(line.frame.extract_y() + line.frame.extract_w() * 0.5f, box.extract_y() * 0.5f,
                    1.0f);
    }
    static void CountDecide(int32_t, quv::ui::Handler*, quv::ui::Event*, void* data) {
        ++*static_cast<int*>(data);
    }
    Plugin* plugin = nullptr;
};

TEST_F(ButtonPageRun, AScriptedTapPressesAndDecidesTheTappedButtonOnly) {
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_buttons"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    const char* const ids[3] = {"button_upper", "button_centre", "button_lower"};
    ButtonBase* buttons[3] = {};
    int decided[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = Find(page, ids[i]);
        ASSERT_NE(buttons[i], nullptr);
        buttons[i]->AddEventCallback(ButtonBase::CB_BTN_DECIDE, CountDecide, &decided[i]);
    }

    quv::wstring label;
    buttons[1]->GetString(label);
    EXPECT_EQ(label, u"Centre");
    RunFrames("", 40);
    ExpectLabelCentred(*buttons[1]);
    EXPECT_TRUE(ShownFrameMatches("button_page_normal.png"));

    // The finger goes down on the centre of the screen: the centre button is pressed.
    RunFrames("touch 0 down 1 480 272");
    EXPECT_EQ(buttons[1]->GetButtonState(), ButtonBase::ST_BTN_PRESS);
    EXPECT_EQ(decided[1], 0) << "nothing is decided before the finger leaves";
    EXPECT_TRUE(ShownFrameMatches("button_page_pressed.png"));

    RunFrames("touch 0 up 1");
    struct Row {
        int index;
        int decides;
    };
    for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{2, 0}}) {
        SCOPED_TRACE(ids[row.index]);
        EXPECT_EQ(decided[row.index], row.decides);
        EXPECT_EQ(buttons[row.index]->GetButtonState(), ButtonBase::ST_BTN_NORMAL);
    }
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
