// Text boxes over the text widgets' fixture: a probe that reaches the box's protected steps, an
// edit listener that records its calls and answers as told, and a log of the box's callbacks.
#pragma once

#include <string>
#include <vector>

#include "text_fixture.h"
#include "widget/core/event_listener.h"
#include "widget/w_text_box.h"

namespace quv_widget_test {

struct BoxProbe : quv::ui::TextBox {
    using TextBox::m_scrollDstPos;
    using TextBox::m_scrollSize;
    using TextBox::m_touching;
    using TextBox::SetVisiblePos;
    using TextBox::TextBox;
};

// A box whose text object could not be had.
struct NoTextBox : BoxProbe {
    explicit NoTextBox(quv::ui::Widget* parent) : BoxProbe(parent, nullptr) {
        m_draw_parts.clear();
        m_pTextObj = nullptr;
    }
};

struct FakeListener : quv::ui::TextBoxEditListener {
    int32_t BeginEdit(quv::ui::TextBox*) override { return calls.push_back("begin"), begin; }
    int32_t EndEdit(quv::ui::TextBox*) override { return calls.push_back("end"), end; }
    int32_t Update(quv::ui::TextBox*) override { return ++updates, 0; }
    int32_t NotifyCaretMove(quv::ui::TextBox*) override { return calls.push_back("caret"), 0; }
    int32_t begin = 0, end = 0;
    int updates = 0;
    std::vector<std::string> calls;
};

// The box's callbacks by name, in the order raised.
class CallbackLog {
public:
    void Watch(quv::ui::TextBox* box) {
        for (int32_t id = quv::ui::TextBox::CB_TEXT_BOX_EDIT_BEGIN;
             id < quv::ui::TextBox::CB_TEXT_BOX_END; ++id)
            box->AddEventListener(id, new quv::ui::EventCBListener(&Record, this), false);
    }
    std::vector<std::string> Take() { return std::move(names); }

    static const char* Name(int32_t id) {
        static const char* const kNames[] = {"edit_begin",  "edit_end", "ime_opened", "enter",
                                             "string",      "caret_up", "caret_down", "caret_left",
                                             "caret_right", "caret_pos"};
        return kNames[id - quv::ui::TextBox::CB_TEXT_BOX_EDIT_BEGIN];
    }

private:
    static void Record(int32_t id, quv::ui::Handler*, quv::ui::Event*, void* data) {
        static_cast<CallbackLog*>(data)->names.push_back(Name(id));
    }
    std::vector<std::string> names;
};

using Names = std::vector<std::string>;

inline std::u16string StringOf(quv::ui::Text* t) {
    quv::wstring s;
    t->GetString(s);
    return s;
}

}  // namespace quv_widget_test
