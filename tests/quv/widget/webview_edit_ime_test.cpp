// Text input into page fields: the web view's input states, and the keyboard bridge's
// pre-edits, commits, deletions and caret over the host's keyboard service.
#include "common/webview_edit_ime.h"

#include <gtest/gtest.h>
#include <kiv/ime_service.h>

#include "common/utf_conversion.h"
#include "ipmi/ime_protocol.h"
#include "web_fixture.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::WebViewEditIme;

constexpr int32_t kNoKeyboard = int32_t(0x80AF0022);

// Records the view's calls on its edit listener.
struct EditLog : quv::ui::WebViewEditListener {
    int32_t BeginEdit(quv::ui::WebView*) override {
        lines.push_back("begin");
        return begin_result;
    }
    int32_t EndEdit(quv::ui::WebView*) override {
        lines.push_back("end");
        return 0;
    }
    int32_t Update(quv::ui::WebView*) override {
        lines.push_back("update");
        return 0;
    }
    int32_t SetImeCaret(int32_t index) override {
        lines.push_back("caret " + std::to_string(index));
        return index;
    }
    Lines lines;
    int32_t begin_result = 0;
};

class WebEditTest : public WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        ASSERT_EQ(kivImeServiceStart(), 0);
    }
    void TearDown() override {
        kivImeTrellClose();
        WebFixture::TearDown();
    }
    // A running view whose page field holding `text` has the focus (context @8).
    WebProbe* Focused(quv::ui::WebViewEditListener* listener, const char* text) {
        WebProbe* view = MakeRunningView();
        view->m_webEditListener = listener;
        view->initializeIME(const_cast<char*>(text), uint32_t(strlen(text)), 0, 0, 0, 0, 0, 0,
                            reinterpret_cast<void*>(8));
        return view;
    }
    void Draw(WebProbe* view) {
        quv::graph::DrawInfo info;
        view->OnDraw(info);
    }
    // A view being edited through the bridge.
    WebProbe* Editing(const char* text) {
        WebProbe* view = Focused(&bridge, text);
        Draw(view);
        EXPECT_EQ(view->m_web_editing, 2);
        EXPECT_EQ(bridge.GetWebView(), view);
        engine.Take();
        return view;
    }
    static KivImeTrellEvent Event(uint32_t id, const char16_t* str = nullptr, uint32_t caret = 0) {
        KivImeTrellEvent ev{};
        ev.id = id;
        if (id == KIV_IME_EVENT_PREEDIT) {
            ev.param.preedit.str = str;
            ev.param.preedit.caretIndex = caret;
        } else {
            ev.param.confirmed = str;
        }
        return ev;
    }
    void Send(uint32_t id, const char16_t* str = nullptr, uint32_t caret = 0) {
        const KivImeTrellEvent ev = Event(id, str, caret);
        bridge.HandleImeEvent(&ev);
    }

    WebViewEditIme bridge;
};

TEST_F(WebEditTest, InputIsRequestedOpenedAtTheNextDrawAndEnded) {
    EditLog log;
    WebProbe* view = Focused(&log, "ab");
    EXPECT_EQ(view->m_web_editing, 1);
    EXPECT_EQ(view->m_ime_context, reinterpret_cast<void*>(8));
    EXPECT_EQ(view->GetEditString().GetWString(), u"ab");
    view->Update();
    EXPECT_TRUE(log.lines.empty());  // not open yet
    Draw(view);
    EXPECT_EQ(view->m_web_editing, 2);
    view->Update();
    quv::ui::Event press(quv::ui::EV_TOUCH_PRESS, view, quv::ui::Event::ROUTE_FORWARD, 0, 0, 0, 0,
                         0);
    view->HandleTouchEvent(&press);
    // A second focus while open replaces text and context and opens nothing.
    view->initializeIME(const_cast<char*>("xyz"), 3, 0, 0, 0, 0, 0, 0, reinterpret_cast<void*>(9));
    Draw(view);
    EXPECT_EQ(view->GetEditString().GetWString(), u"xyz");
    view->shutdownIME(nullptr);
    EXPECT_EQ(view->m_web_editing, 0);
    EXPECT_EQ(view->m_ime_context, nullptr);
    EXPECT_TRUE(view->GetEditString().GetWString().empty());
    EXPECT_EQ(log.lines, (Lines{"begin", "update", "caret 2", "end"}));
}

TEST_F(WebEditTest, AKeyboardThatDoesNotOpenEndsTheInput) {
    EditLog log;
    log.begin_result = kNoKeyboard;
    WebProbe* view = Focused(&log, "ab");
    Draw(view);
    EXPECT_EQ(view->m_web_editing, 0);
    // The bridge reports a keyboard the client refuses to open (here: open already).
    ASSERT_EQ(bridge.BeginEdit(view), 0);
    WebViewEditIme second;
    EXPECT_EQ(second.BeginEdit(view), kNoKeyboard);
    EXPECT_EQ(second.GetWebView(), nullptr);
}

TEST_F(WebEditTest, APreeditThenAConfirmCommitsTheLongerText) {
    WebProbe* view = Editing("ab");
    Send(KIV_IME_EVENT_PREEDIT, u"xy", 1);
    EXPECT_EQ(bridge.GetPreeditIndex(), 2u);
    EXPECT_EQ(bridge.GetPreeditLength(), 2u);
    EXPECT_EQ(engine.Take(),
              (Lines{"component.clearText @8", "component.insertText \"ab\" @8",
                     "component.insertText \"xy\" @8", "component.insertText \"\" @8"}));
    EXPECT_EQ(view->GetEditString().GetWString(), u"ab");  // the pre-edit is not committed
    Send(KIV_IME_EVENT_CONFIRMED, u"xy");
    EXPECT_EQ(engine.Take(), (Lines{"component.clearText @8", "component.insertText \"abxy\" @8",
                                    "component.commitText @8"}));
    EXPECT_EQ(view->GetEditString().GetWString(), u"abxy");
    EXPECT_EQ(bridge.GetPreeditLength(), 0u);
}

TEST_F(WebEditTest, OnlyTheDeleteKeyRemovesACharacter) {
    struct Row {
        const char* what;
        const char* text;
        uint32_t id;
        const char16_t* str;
        const char16_t* after;
    } rows[] = {
        {"delete on ab", "ab", 259, nullptr, u"a"},
        {"delete on nothing", "", 259, nullptr, u""},
        {"an empty confirm", "ab", KIV_IME_EVENT_CONFIRMED, u"", u"ab"},
        {"an empty insert", "ab", KIV_IME_EVENT_CONFIRMED_DONE, nullptr, u"ab"},
        {"an insert", "ab", KIV_IME_EVENT_CONFIRMED_DONE, u"c", u"abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WebProbe* view = Editing(row.text);
        Send(row.id, row.str);
        EXPECT_EQ(view->GetEditString().GetWString(), row.after);
        const Lines lines = engine.Take();
        ASSERT_EQ(lines.size(), 3u);
        quv::string after;
        quv::common::Utf16ToUtf8(quv::wstring(row.after), &after);
        EXPECT_EQ(lines[1], "component.insertText \"" + after + "\" @8");
        view->EndEdit();
    }
}

TEST_F(WebEditTest, TheKeyboardCaretStaysInsideThePreedit) {
    WebProbe* view = Editing("ab");
    const uint32_t before = kivImeServiceMethodCalls(IPMI::ime::kMethodSetCaretIndex);
    EXPECT_EQ(bridge.SetImeCaret(7), 7);  // no pre-edit: the keyboard is told nothing
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodSetCaretIndex), before);
    Send(KIV_IME_EVENT_PREEDIT, u"xyz", 1);  // index 2, caret 1, length 3
    EXPECT_EQ(bridge.SetImeCaret(7), 3);
    EXPECT_EQ(bridge.SetImeCaret(2), 3);
    EXPECT_EQ(kivImeServiceMethodCalls(IPMI::ime::kMethodSetCaretIndex), before + 2);
    // Updates for another view do nothing; a close request ends the input.
    EXPECT_EQ(bridge.Update(nullptr), 0);
    Send(11);
    EXPECT_EQ(view->m_web_editing, 0);
    EXPECT_EQ(bridge.GetWebView(), nullptr);
    EXPECT_EQ(kivImeServiceIsOpen(), 0);
}

}  // namespace
}  // namespace quv_widget_test
