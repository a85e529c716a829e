// Selection by touch through the scene's camera: presses pass through a label without selection
// mode, and with it the scripted press, moves and release raise the selection callbacks and
// select from the press point, also while the finger is off the label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_fixture.h"
#include "widget/core/event_listener.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::Text;
using quv::ui::Widget;

using Log = std::vector<std::string>;

class TextSelectionTest : public TextFixture {
protected:
    // A 200 x 40 label of 30 characters at the scene's centre, in front of a 400 x 100 widget
    // that takes touches on its box; a touch at screen x = 380 + 10 n + 3 lands in character n,
    // nearer its left edge.
    void SetUp() override {
        TextFixture::SetUp();
        behind = new Widget(scene);
        behind->SetSize_core(v4(400, 100, 10, 0), 0);
        behind->EnableEvent(quv::ui::EV_TOUCH);
        behind->m_hit_detect_mode = behind->m_hit_detect_b_mode = Widget::HIT_DETECT_BOX;
        label = Make(u"abcdefghijklmnopqrstuvwxyz0123", v4(200, 40, 0, 0), v4(0, 0, 0, 1), behind);
        for (int id : {Text::CB_TEXT_SELECTION_BEGIN, Text::CB_TEXT_SELECTION_POS_CHANGED,
                       Text::CB_TEXT_SELECTION_END})
            label->AddEventListener(id, new quv::ui::EventCBListener(&Record, &log), false);
        ASSERT_TRUE(Settle({label}));
    }
    static void Record(int32_t id, quv::ui::Handler*, quv::ui::Event*, void* data) {
        static_cast<Log*>(data)->push_back(id == Text::CB_TEXT_SELECTION_BEGIN ? "begin"
                                           : id == Text::CB_TEXT_SELECTION_END ? "end"
                                                                               : "pos");
    }
    std::string At(int n) { return std::to_string(380 + 10 * n + 3) + " 272"; }
    std::pair<uint32_t, uint32_t> Selection() {
        uint32_t index = 0, len = 0;
        label->GetSelectionRange(index, len);
        return {index, len};
    }
    Log Take() { return std::move(log); }

    Widget* behind = nullptr;
    TextProbe* label = nullptr;
    Log log;
};

TEST_F(TextSelectionTest, WithoutSelectionModeAPressReachesTheWidgetBehind) {
    Frame({("touch 0 down 1 " + At(4)).c_str()});
    EXPECT_EQ(env->GetHitInfo(0)->m_widget, behind);
    EXPECT_FALSE(label->m_touching);
    Frame({("touch 0 move 1 " + At(9)).c_str()});
    Frame({"touch 0 up 1"});
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Selection(), (std::pair<uint32_t, uint32_t>(0, 0)));
}

TEST_F(TextSelectionTest, APressAndDragSelectsFromThePressPointWithItsCallbacks) {
    label->SetSelectionMode(true);
    Frame({("touch 0 down 1 " + At(4)).c_str()});
    EXPECT_EQ(env->GetHitInfo(0)->m_widget, label);
    EXPECT_TRUE(label->m_touching);
    EXPECT_EQ(Take(), (Log{"begin", "pos"}));  // the empty selection at the press point
    EXPECT_EQ(Selection().second, 0u);

    Frame({("touch 0 move 1 " + At(9)).c_str()});
    EXPECT_EQ(Take(), (Log{"pos"}));  // one a move
    Frame({("touch 0 move 1 " + At(12)).c_str()});
    EXPECT_EQ(Take(), (Log{"pos"}));
    EXPECT_EQ(Selection(), (std::pair<uint32_t, uint32_t>(4, 8)));

    // Off the label (right of it and below the widget behind), the selection still follows
    // the finger along the label's line.
    Frame({"touch 0 move 1 633 400"});  // character 25
    EXPECT_EQ(Take(), (Log{"pos"}));
    EXPECT_EQ(Selection(), (std::pair<uint32_t, uint32_t>(4, 21)));

    Frame({"touch 0 up 1"});
    EXPECT_EQ(Take(), (Log{"end"}));
    EXPECT_FALSE(label->m_touching);
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Selection(), (std::pair<uint32_t, uint32_t>(4, 21)));  // the selection stays
}

TEST_F(TextSelectionTest, SwitchingTheModeSetsTheHitAndGrabModes) {
    struct Case {
        bool on;
        uint8_t detect, grab;
    } cases[] = {
        {true, Widget::HIT_DETECT_BOX, Widget::GRAB_AUTO_WITH_PRESS},
        {true, Widget::HIT_DETECT_BOX, Widget::GRAB_AUTO_WITH_PRESS},
        {false, Widget::HIT_DETECT_PASSTHROUGH, Widget::GRAB_MANUAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        EXPECT_EQ(label->SetSelectionMode(c.on), 0);
        bool mode = !c.on;
        label->GetSelectionMode(mode);
        EXPECT_EQ(mode, c.on);
        EXPECT_EQ(label->m_hit_detect_mode, c.detect);
        EXPECT_EQ(label->m_hit_detect_b_mode, c.detect);
        EXPECT_EQ(label->m_grab_mode, c.grab);
    }
    EXPECT_TRUE(label->IsEnableEvent(0xF7E0));  // everything but focus
    EXPECT_FALSE(label->IsFocusEnabled());
}

}  // namespace
}  // namespace quv_widget_test
