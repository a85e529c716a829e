// The keyboard bridge between text boxes and the keyboard client over the host's keyboard
// service: one box at a time, the composition with its highlight, commits, insertions,
// deletions, closing, refused opens, the camera moved above the keyboard and back, and a box
// destroyed in the middle of its edit.
#include "widget/text_box_edit_ime.h"

#include <gtest/gtest.h>
#include <kiv/ime_service.h>

#include <string>

#include "ipmi/ime_protocol.h"
#include "text_box_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v2;
using quv::math::v4;
using quv::ui::TextBox;
using quv::ui::TextBoxEditIme;
using quv::ui::Widget;
using S = quv::graph::TextStyleAttribute;

constexpr int32_t kRefused = int32_t(0x80AF008F);
constexpr int32_t kNoKeyboard = int32_t(0x80AF0022);

class TextBoxEditImeTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        scene->SetSize_core(v4(960, 544, 0, 0), 0);
        ASSERT_EQ(kivImeServiceStart(), 0);
    }
    void TearDown() override {
        kivImeTrellClose();
        TextFixture::TearDown();
    }
    // An editable box of `text` at scene height `y`, served by the bridge.
    BoxProbe* MakeBox(const char16_t* text, float y = 0) {
        BoxProbe* box = Make<BoxProbe>(text, v4(300, 20, 0, 0), v4(0, y, 0, 1));
        box->SetEditListener(&bridge);
        box->SetEditMode(true);
        log.Watch(box);
        return box;
    }
    // An editing box whose keyboard has shown.
    BoxProbe* Editing(const char16_t* text, uint32_t caret) {
        BoxProbe* box = MakeBox(text);
        EXPECT_TRUE(Settle({box}));
        box->SetCaretIndex(caret);
        EXPECT_EQ(box->BeginEdit(), 0);
        Frames(2);
        log.Take();
        return box;
    }
    static void Queue(uint32_t id, const std::u16string& text = u"", uint32_t caret = 0) {
        IPMI::ime::EventRecord record{};
        record.id = id;
        text.copy(record.text, text.size());
        record.caretIndex = caret;
        ASSERT_EQ(kivImeServiceQueueRecord(&record, sizeof record), 0);
    }
    static void QueueShown(uint16_t top) {
        IPMI::ime::EventRecord record{};
        record.id = KIV_IME_EVENT_OPEN;
        const uint16_t rect[4] = {0, top, 960, uint16_t(544 - top)};
        std::copy(rect, rect + 4, record.rect);
        ASSERT_EQ(kivImeServiceQueueRecord(&record, sizeof record), 0);
    }
    Names Raised() {
        Frame();
        return log.Take();
    }
    uint32_t Caret(TextBox* box) {
        uint32_t index = 0;
        box->GetCaretIndex(index);
        return index;
    }
    bool Highlighted(TextBox* box, uint32_t index) {
        v4 back(0, 0, 0, 0);
        bool underline = false;
        box->GetStyleAttribute(S::TextStyleAttribute_BackColor, index, back);
        box->GetStyleAttribute(S::TextStyleAttribute_Underline, index, underline);
        EXPECT_EQ(underline, back == TextBoxEditIme::c_preeditBackColor) << index;
        return underline;
    }
    float CameraY() { return camera->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(1); }

    TextBoxEditIme bridge;
    CallbackLog log;
};

TEST_F(TextBoxEditImeTest, OneBoxEditsAtATimeAndItsKeyboardShowsAtTheFirstFrame) {
    BoxProbe* first = MakeBox(u"first");
    BoxProbe* second = MakeBox(u"second", 60);
    ASSERT_TRUE(Settle({first, second}));
    ASSERT_EQ(first->BeginEdit(), 0);
    EXPECT_EQ(bridge.GetTextBox(), first);
    EXPECT_EQ(second->BeginEdit(), kRefused);
    EXPECT_FALSE(second->IsEditing());
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodOpen), 0u);  // asked at the update
    EXPECT_EQ(Raised(), (Names{"edit_begin"}));
    EXPECT_EQ(Raised(), (Names{"ime_opened"}));
    EXPECT_EQ(kivImeServiceIsOpen(), 1);
    // Updates and caret notes of a box that is not the edited one are refused.
    EXPECT_EQ(bridge.Update(second), kRefused);
    EXPECT_EQ(bridge.NotifyCaretMove(nullptr), kRefused);
    EXPECT_EQ(bridge.EndEdit(second), kRefused);
    EXPECT_EQ(bridge.NotifyCaretMove(first), TextBox::kNotEditable);  // no composition
    ASSERT_EQ(first->EndEdit(), 0);
    EXPECT_EQ(kivImeServiceIsOpen(), 0);
    EXPECT_EQ(bridge.GetTextBox(), nullptr);
    EXPECT_EQ(second->BeginEdit(), 0);
    EXPECT_EQ(second->EndEdit(), 0);
}

TEST_F(TextBoxEditImeTest, ACompositionIsHighlightedHoldsTheCaretAndCommitsOnce) {
    BoxProbe* box = Editing(u"0123456789", 5);
    struct Row {
        uint32_t id;
        const char16_t* text;
        uint32_t caret_in;
        const char16_t* after;
        uint32_t caret;
        uint32_t lit_from, lit_len;
    } const rows[] = {
        {KIV_IME_EVENT_PREEDIT, u"abc", 3, u"01234abc56789", 8, 5, 3},
        {KIV_IME_EVENT_PREEDIT, u"ab", 1, u"01234ab56789", 6, 5, 2},
        {KIV_IME_EVENT_CONFIRMED, u"XY", 0, u"01234XY56789", 7, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << " " << std::string(row.after, row.after + 4));
        Queue(row.id, row.text, row.caret_in);
        Frame();
        EXPECT_EQ(StringOf(box), row.after);
        EXPECT_EQ(Caret(box), row.caret);
        for (uint32_t i = 0; i < 12; ++i)
            EXPECT_EQ(Highlighted(box, i), i >= row.lit_from && i < row.lit_from + row.lit_len);
        uint32_t from = 0, len = 0;
        box->GetCaretMovableRange(from, len);
        EXPECT_EQ(from, row.lit_from);
        EXPECT_EQ(len, row.lit_len ? row.lit_len + 1 : 0);
    }
    EXPECT_EQ(Raised(), (Names{"string"}));  // the commit only
}

TEST_F(TextBoxEditImeTest, ACompositionMayPassTheMaximumLengthButItsCommitIsCut) {
    BoxProbe* box = Editing(u"0123456789", 5);
    box->SetMaxLength(11);
    log.Take();
    Queue(KIV_IME_EVENT_PREEDIT, u"abc", 3);
    Frame();
    EXPECT_EQ(StringOf(box), u"01234abc56789");
    Queue(KIV_IME_EVENT_CONFIRMED, u"XYZ");
    Frame();
    EXPECT_EQ(StringOf(box), u"01234X56789");
}

TEST_F(TextBoxEditImeTest, ClosingDuringACompositionDropsIt) {
    for (bool from_keyboard : {true, false}) {
        SCOPED_TRACE(from_keyboard);
        BoxProbe* box = Editing(u"0123456789", 5);
        ASSERT_EQ(kivTestInput("ime preedit \"abc\""), 0);
        Frame();
        EXPECT_EQ(StringOf(box), u"01234abc56789");
        if (from_keyboard) {
            // The close request ends the batch: the insert behind it is not delivered.
            ASSERT_EQ(kivTestInput("ime close"), 0);
            ASSERT_EQ(kivTestInput("ime insert \"late\""), 0);
            Frame();
        } else {
            ASSERT_EQ(box->EndEdit(), 0);
        }
        EXPECT_FALSE(box->IsEditing());
        EXPECT_EQ(StringOf(box), u"0123456789");
        EXPECT_FALSE(Highlighted(box, 5));
        EXPECT_EQ(Raised(), (Names{"string", "edit_end"}));
        EXPECT_EQ(kivImeServiceIsOpen(), 0);
        box->DestroyWidget();
        Frames(2);
    }
}

TEST_F(TextBoxEditImeTest, InsertionsDeletionsAndCaretMovesGoThroughTheBox) {
    BoxProbe* box = Editing(u"abcde", 3);
    struct Row {
        const char* line;
        const char16_t* after;
        uint32_t caret;
        Names raised;
    } const rows[] = {
        {"ime backspace", u"abde", 2, {"string"}},
        {"ime insert \"XY\"", u"abXYde", 4, {"string"}},
        {"ime left", u"abXYde", 3, {"caret_left"}},
        {"ime right", u"abXYde", 4, {"caret_right"}},
        {"ime commit \"Q\"", u"abXYQde", 5, {"string"}},  // nothing composed: at the caret
        {"ime return", u"abXYQde", 5, {"enter"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_EQ(kivTestInput(row.line), 0);
        Frame();
        // Laid out again before the next event, which may need the new geometry.
        ASSERT_TRUE(Settle({box}));
        EXPECT_EQ(StringOf(box), row.after);
        EXPECT_EQ(Caret(box), row.caret);
        EXPECT_EQ(log.Take(), row.raised);
    }
    // A delete at the start and an event the bridge does not know change nothing.
    box->SetCaretIndex(0);
    ASSERT_EQ(kivTestInput("ime backspace"), 0);
    Queue(KIV_IME_EVENT_UPDATE_RECT);
    Frame();
    EXPECT_EQ(StringOf(box), u"abXYQde");
    EXPECT_EQ(Raised(), Names{});
    ASSERT_EQ(box->EndEdit(), 0);
}

TEST_F(TextBoxEditImeTest, ARefusedOpenLeavesTheBoxIdle) {
    BoxProbe* box = MakeBox(u"abc");
    ASSERT_TRUE(Settle({box}));
    struct Row {
        const char* why;
        int32_t option;
        bool client_busy;
    } const rows[] = {{"bad option", 1, false}, {"client open already", 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TextBox::ImeParam ime;
        ime.option = row.option;
        box->SetImeParam(ime);
        KivImeTrellParam other{};
        int work = 0;
        other.size = sizeof other;
        other.handler = [](void*, const KivImeTrellEvent*) {};
        other.work = &work;
        if (row.client_busy) {
            ASSERT_EQ(kivImeTrellOpen(&other), 0);
        }
        EXPECT_EQ(box->BeginEdit(), kNoKeyboard);
        EXPECT_FALSE(box->IsEditing());
        EXPECT_EQ(bridge.GetTextBox(), nullptr);
        EXPECT_EQ(Raised(), Names{});
        if (row.client_busy) kivImeTrellClose();
    }
}

// The client opens on this side and asks the service at its first update: a refusal there
// leaves the edit running without a keyboard, and the edit still ends.
TEST_F(TextBoxEditImeTest, AKeyboardTheServiceRefusesNeverShows) {
    BoxProbe* box = MakeBox(u"abc");
    ASSERT_TRUE(Settle({box}));
    kivImeServiceRefuseOpen(int32_t(0x80FF0198));
    ASSERT_EQ(box->BeginEdit(), 0);
    Frames(3);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodOpen), 1u);
    EXPECT_EQ(kivImeServiceIsOpen(), 0);
    EXPECT_EQ(bridge.Update(box), int32_t(0x80100701));  // the client gave up its service
    EXPECT_EQ(Raised(), (Names{"edit_begin"}));
    kivImeServiceRefuseOpen(0);
    EXPECT_EQ(box->EndEdit(), 0);
    EXPECT_EQ(Raised(), (Names{"edit_end"}));
    EXPECT_EQ(box->BeginEdit(), 0);
    Frames(2);
    EXPECT_EQ(kivImeServiceIsOpen(), 1);
    EXPECT_EQ(box->EndEdit(), 0);
}

TEST_F(TextBoxEditImeTest, TheCameraMovesTheBoxAboveTheKeyboardAndBackOnce) {
    BoxProbe* box = MakeBox(u"low", -200);
    box->SetEditAutoTransitionMode(true);
    ASSERT_TRUE(Settle({box}));
    const v4 home = camera->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    ASSERT_EQ(box->BeginEdit(), 0);
    Frame();  // the keyboard opens at the service and shows at 272
    log.Take();
    QueueShown(300);  // shown again, higher: -200 - 122 = -322, held at 300 - 544
    Frames(14);
    EXPECT_FLOAT_EQ(CameraY(), -244.0f);
    EXPECT_EQ(camera->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(0), 0.0f);
    ASSERT_EQ(kivTestInput("ime show"), 0);  // a third time: still one saved position
    Frames(14);
    EXPECT_FLOAT_EQ(CameraY(), -272.0f);
    EXPECT_EQ(Raised(), (Names{"ime_opened", "ime_opened", "ime_opened"}));

    ASSERT_EQ(box->EndEdit(), 0);
    Frame();
    // No new edit while the camera travels back.
    EXPECT_EQ(box->BeginEdit(), kRefused);
    Frames(14);
    EXPECT_EQ(camera->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)), home);
    EXPECT_EQ(box->BeginEdit(), 0);
    ASSERT_EQ(box->EndEdit(), 0);

    // A box whose centre lies above the middle of the room left sends the camera to 0.
    box->SetPos_core(v4(0, 200, 0, 1), 0);
    ASSERT_EQ(box->BeginEdit(), 0);
    Frames(14);
    EXPECT_EQ(CameraY(), 0.0f);
    ASSERT_EQ(box->EndEdit(), 0);
    Frames(14);
}

TEST_F(TextBoxEditImeTest, ABoxDestroyedDuringItsEditIsForgotten) {
    BoxProbe* doomed = Editing(u"doomed", 0);
    kivImeServiceRefuseClose(int32_t(0x80FF0199));
    EXPECT_EQ(doomed->EndEdit(), int32_t(0x80FF0199));
    EXPECT_TRUE(doomed->IsEditing());
    kivImeServiceRefuseClose(0);
    doomed->DestroyWidget();  // its end is refused again: the client is closed already
    EXPECT_EQ(bridge.GetTextBox(), nullptr);
    Frames(2);
    BoxProbe* next = MakeBox(u"next", 60);
    ASSERT_TRUE(Settle({next}));
    ASSERT_EQ(next->BeginEdit(), 0);
    Frames(2);
    ASSERT_EQ(kivTestInput("ime insert \"!\""), 0);
    Frame();
    EXPECT_EQ(StringOf(next), u"next!");  // at the caret, which a new text puts at its end
    EXPECT_EQ(next->EndEdit(), 0);
}

}  // namespace
}  // namespace quv_widget_test
