// The editable text field: a text widget whose edits run through an edit listener (the
// on-screen keyboard bridge by default), with a blinking caret kept in view, a maximum length,
// a password mask, keyboard parameters handed to the listener, optional scroll bars and
// drag-to-scroll.
#pragma once

#include <cstdint>

#include "widget/w_text.h"

namespace quv::ui {

class ScrollBar;
class TextBox;

// Carries out the edits of text boxes; one listener may serve every box.
class TextBoxEditListener {
public:
    virtual ~TextBoxEditListener() = default;
    // 0 accepts the edit; any other result refuses it and is the box's result.
    virtual int32_t BeginEdit(TextBox* box) = 0;
    // 0 accepts the end; any other result keeps the edit running.
    virtual int32_t EndEdit(TextBox* box) = 0;
    // Once a frame while the box edits; the result is not looked at.
    virtual int32_t Update(TextBox* box) = 0;
    // After the caret was put somewhere during the edit; the result is not looked at.
    virtual int32_t NotifyCaretMove(TextBox* box) = 0;
};

class TextBox : public Text {
public:
    static constexpr int32_t kNotEditable = int32_t(0x80AF0004);
    // The framework's "missing required" code, which a replaced range beyond the text gets too.
    static constexpr int32_t kRangeBeyondText = kMissingListener;

    // Non-zero keeps the character.
    using CharFilter = int32_t (*)(char16_t ch);

    // What the box hands to its listener for the keyboard; the box reads none of it.
    struct ImeParam {
        uint64_t supportedLanguages = 0;
        int32_t languagesForced = 0;
        int32_t type = 0;
        int32_t option = 0;
        CharFilter filter = nullptr;
    };

    enum : int32_t {
        CB_TEXT_BOX_EDIT_BEGIN = 0x10000003,
        CB_TEXT_BOX_EDIT_END = 0x10000004,
        CB_TEXT_BOX_IME_OPENED = 0x10000005,
        CB_TEXT_BOX_ENTER_PRESSED = 0x10000006,
        CB_TEXT_BOX_STRING_CHANGED = 0x10000007,
        CB_TEXT_BOX_CARET_UP = 0x10000008,
        CB_TEXT_BOX_CARET_DOWN = 0x10000009,
        CB_TEXT_BOX_CARET_LEFT = 0x1000000A,
        CB_TEXT_BOX_CARET_RIGHT = 0x1000000B,
        CB_TEXT_BOX_CARET_POS_CHANGED = 0x1000000C,
        CB_TEXT_BOX_END = 0x1000000D,
    };

    // Room kept right of the caret when it is scrolled into view, in pixels.
    static constexpr float c_caretWidth = 2.0f;

    TextBox(Widget* parent, CreateParam* param);

    static const char* TypeName() { return m_widget_type; }
    bool IsInherit(const char* type_name) const override {
        return type_name == m_widget_type || Text::IsInherit(type_name);
    }
    const char* GetTypeName() const override { return m_widget_type; }
    // Ends a running edit and lets both scroll bars go before the widget is destroyed.
    void DestroyWidget() override;

    // Edits.
    int32_t BeginEdit();
    int32_t EndEdit();
    bool IsEditing() const { return m_editing; }
    int32_t SetEditMode(bool on);
    int32_t GetEditMode(bool& out) const {
        out = m_editMode;
        return 0;
    }
    int32_t SetEditAutoTransitionMode(bool on) {
        m_editAutoTransitMode = on;
        return 0;
    }
    int32_t GetEditAutoTransitionMode(bool& out) const {
        out = m_editAutoTransitMode;
        return 0;
    }
    int32_t SetEditListener(TextBoxEditListener* listener);
    int32_t GetEditListener(TextBoxEditListener*& out) const {
        out = m_pEditListener;
        return 0;
    }
    int32_t SetImeParam(const ImeParam& param) {
        m_imeParam = param;
        return 0;
    }
    int32_t GetImeParam(ImeParam& out) const {
        out = m_imeParam;
        return 0;
    }
    // For the listener.
    int32_t DoEventImeOpened();
    int32_t DoEventEnterPressed();

    // Text, cut to the maximum length.
    using Text::GetString;
    using Text::SetString;
    int32_t SetString(const wstring& str, int32_t index) override;
    int32_t ReplaceString(uint32_t index, uint32_t len, const wstring& str) override;
    int32_t SetMaxLength(uint32_t len);
    int32_t GetMaxLength(uint32_t& out) const {
        out = m_maxLen;
        return 0;
    }
    int32_t SetPasswordMode(bool on);
    int32_t GetPasswordMode(bool& out) const {
        out = m_passwordMode;
        return 0;
    }

    // Caret: the text widget's operations with the blink restarted and the caret scrolled into
    // view; the moves and SetCaretPos raise their callbacks.
    int32_t MoveCaretUp() override;
    int32_t MoveCaretDown() override;
    int32_t MoveCaretLeft() override;
    int32_t MoveCaretRight() override;
    int32_t SetCaretPos(const math::v2& pos) override;
    int32_t SetCaretIndex(uint32_t index) override;
    int32_t SetCaretVisible(bool visible) override;
    // Only stores the mode: a text box catches touches whatever it is.
    int32_t SetSelectionMode(bool on) override;

    // Scroll bars, not owned: laid out beside the text and kept in step with it.
    int32_t AttachHScrollBar(ScrollBar* bar);
    int32_t DetachHScrollBar();
    int32_t AttachVScrollBar(ScrollBar* bar);
    int32_t DetachVScrollBar();
    ScrollBar* GetHScrollBar() const { return m_pHScrollBar; }
    ScrollBar* GetVScrollBar() const { return m_pVScrollBar; }

    uint32_t ChangeState(uint32_t state, int32_t ev_type) override;
    void UpdateSize() override;
    void Update() override;

    static int32_t NoSpaceFilter(char16_t ch) { return ch == u' ' ? 0 : 1; }

protected:
    ~TextBox() override = default;

    int32_t SetCaretBlink();
    int32_t KillCaretBlink();
    int32_t SetCaretScroll();
    int32_t KillCaretScroll();
    int32_t SetCaretAlpha(float a);
    static void OnCaretScrollPos(Timer* t, AnimListener* l, void* widget, void*, void*);
    static void OnCaretBlinkFadeIn(Timer* t, AnimListener* l, void* widget, void*, void*);
    static void OnCaretBlinkFadeOut(Timer* t, AnimListener* l, void* widget, void*, void*);
    static void OnHScrollBarChanged(int32_t id, Handler* h, Event* e, void* box);
    static void OnVScrollBarChanged(int32_t id, Handler* h, Event* e, void* box);

    int32_t HandleTouchPress(Event* e) override;
    int32_t HandleTouchMove(Event* e) override;
    int32_t HandleTouchRelease(Event* e) override;
    int32_t BeginTouch(const math::v2& pos) override;
    int32_t UpdateTouch(const math::v2& pos) override;
    int32_t SetVisiblePos(const math::v2& pos) override;
    int32_t AdjustSize() override;

    ScrollBar* m_pHScrollBar = nullptr;
    ScrollBar* m_pVScrollBar = nullptr;
    uint32_t m_maxLen = 0;
    bool m_passwordMode = false;
    bool m_editing = false;
    bool m_editMode = false;
    ImeParam m_imeParam;
    TextBoxEditListener* m_pEditListener = nullptr;
    bool m_editAutoTransitMode = false;
    math::v2 m_scrollSize{0, 0};

    static const char* const m_widget_type;

    friend class TextBoxParam;

private:
    // One attach or detach for either axis; `slot` is the bar pointer of that axis.
    int32_t AttachBar(ScrollBar*& slot, ScrollBar* bar, int32_t type, HandlerCB changed);
    int32_t DetachBar(ScrollBar*& slot, HandlerCB changed);
    // A bar attached by code may die before the box: the box lets it go then.
    static void OnBarDestroyed(Widget* bar, void* box);
    // The caret wrappers' common frame: the blink stopped around the text widget's `op`, and
    // on its success a running caret scroll dropped, the listener told (`notify`), `callback`
    // raised (none for 0) and the caret scrolled into view.
    template <class Op>
    int32_t CaretOp(Op op, int32_t callback, bool notify);
};

}  // namespace quv::ui
