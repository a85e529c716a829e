// The text box's keyboard bridge: the open and close of the keyboard session, the event table
// and the camera moves around it.
#include "widget/text_box_edit_ime.h"

#include <new>

#include "widget/w_camera.h"

namespace quv::ui {

using graph::TextStyleAttribute_BackColor;
using graph::TextStyleAttribute_Underline;
using math::v4;

// Connects a text box with the on-screen keyboard for one edit session at a time. BeginEdit opens
// the keyboard with this object as the callback argument; the events then come through OnImeEvent
// to HandleImeEvent, which turns them into edits. m_preeditIndex and m_preeditLen mark the
// uncommitted text inside the box, and a length of 0 means that nothing is being composed.
// EndEdit, or the destruction of the box, closes the keyboard, and Release then lets go of what
// the session held.
const v4 TextBoxEditIme::c_normalBackColor(0, 0, 0, 0);
const v4 TextBoxEditIme::c_preeditBackColor(0, 1, 1, 0.5f);

namespace {

constexpr int32_t kMissingListener = Text::kMissingListener;
constexpr int32_t kNoKeyboard = Text::kNoTextObject;

// The keyboard's events beyond those its client names.
enum : uint32_t {
    EVENT_CLOSE_REQUEST = 11,
    EVENT_ENTER = 12,
    EVENT_DELETE_BEFORE_CARET = 259,
    EVENT_CARET_LEFT = 512,
    EVENT_CARET_RIGHT = 513,
    EVENT_CARET_UP = 514,
    EVENT_CARET_DOWN = 515,
};

const v4 kZero(0, 0, 0, 0);

// A null string counts as empty, because building a string from a null pointer is undefined.
wstring TextOf(const char16_t* str) {
    return str ? wstring(str) : wstring();
}

// Runs as ANIM_MOVE, the same animation BeginEdit looks for before it agrees to start.
void MoveCamera(Camera* camera, const v4& target) {
    camera->SetPos(target,
                   new Timer(TextBoxEditIme::c_cameraMoveMsec, Timer::FUNC_EXPONENT,
                             Timer::REPEAT_NONE, -1, nullptr),
                   Widget::ANIM_MOVE, Widget::TIMER_QUEUE_CLEARALL, 0.0f, nullptr);
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

TextBoxEditIme::~TextBoxEditIme() {
    // Otherwise the box would later call back into a destroyed object.
    if (m_pTextBox) m_pTextBox->RemoveDeleteCallback(&TextBoxEditIme::OnBoxDestroyed, this);
    delete[] m_pImeWorkBuffer;
}

int32_t TextBoxEditIme::BeginEdit(TextBox* box) {
    if (!box || m_pTextBox) return kMissingListener;
    // A running move may be the return from the last edit. Starting now could save a position
    // halfway along as the one to go back to.
    if (Camera* camera = box->GetCamera(); camera && camera->FindAnim(Widget::ANIM_MOVE))
        return kMissingListener;
    // The keyboard works in this memory, so it must outlive the session; a failed open frees it at
    // once.
    m_pImeWorkBuffer = new (std::nothrow) uint8_t[c_workBufferSize];
    if (!m_pImeWorkBuffer) return kMissingListener;
    TextBox::ImeParam ime;
    box->GetImeParam(ime);
    KivImeTrellParam param{};
    param.size = sizeof param;
    param.supportedLanguages = ime.supportedLanguages;
    param.languagesForced = uint32_t(ime.languagesForced);
    param.type = ime.type;
    param.option = ime.option;
    param.arg = this;
    param.handler = &TextBoxEditIme::OnImeEvent;
    param.filter = ime.filter;
    param.work = m_pImeWorkBuffer;
    if (kivImeTrellOpen(&param) != 0) {
        delete[] m_pImeWorkBuffer;
        m_pImeWorkBuffer = nullptr;
        return kNoKeyboard;
    }
    // The box is taken only after the open succeeded, so a failure leaves the bridge free for
    // another BeginEdit.
    m_pTextBox = box;
    m_preeditIndex = m_preeditLen = 0;
    box->AddDeleteCallback(&TextBoxEditIme::OnBoxDestroyed, this);
    return 0;
}

int32_t TextBoxEditIme::EndEdit(TextBox* box) {
    if (!box || box != m_pTextBox) return kMissingListener;
    // A refused close returns with the box, buffer and pre-edit untouched, so EndEdit can be
    // called again.
    if (int32_t r = kivImeTrellClose(); r != 0) return r;
    // What was composed and not committed goes.
    if (m_preeditLen != 0) {
        // The zeroed event brings no text, so Commit replaces the pre-edit with nothing: index 4
        // and length 3 remove characters 4 to 6. This must come before Release, since
        // HandleImeEvent ignores events once the box is gone.
        KivImeTrellEvent commit{};
        commit.id = KIV_IME_EVENT_CONFIRMED;
        HandleImeEvent(&commit);
    }
    Release();
    return 0;
}

// Needs m_pTextBox still set: the camera and the callback are reached through it, so it is cleared
// after both.
void TextBoxEditIme::Release() {
    if (m_cameraSaved) {
        // A camera already being destroyed gets no new move, but the saved position is dropped all
        // the same.
        if (Camera* camera = m_pTextBox->GetCamera(); camera && !camera->IsDestroy())
            MoveCamera(camera, m_cameraPos);
        m_cameraPos = kZero;
        m_cameraSaved = false;
    }
    m_pTextBox->RemoveDeleteCallback(&TextBoxEditIme::OnBoxDestroyed, this);
    m_pTextBox = nullptr;
    m_preeditLen = 0;
    delete[] m_pImeWorkBuffer;
    m_pImeWorkBuffer = nullptr;
}

void TextBoxEditIme::OnBoxDestroyed(Widget* box, void* data) {
    auto* self = static_cast<TextBoxEditIme*>(data);
    if (box != self->m_pTextBox) return;
    kivImeTrellClose();
    self->Release();
}

int32_t TextBoxEditIme::Update(TextBox* box) {
    if (!box || box != m_pTextBox) return kMissingListener;
    return kivImeTrellUpdate();
}

int32_t TextBoxEditIme::NotifyCaretMove(TextBox* box) {
    if (!box || box != m_pTextBox) return kMissingListener;
    if (m_preeditLen == 0) return TextBox::kNotEditable;
    uint32_t caret = 0;
    box->GetCaretIndex(caret);
    // The keyboard counts from the start of the pre-edit: a caret at 12 with the pre-edit at 10 is
    // sent as 2.
    return kivImeTrellSetCaretIndexInPreedit(int32_t(caret - m_preeditIndex));
}

void TextBoxEditIme::OnImeEvent(void* arg, const KivImeTrellEvent* ev) {
    static_cast<TextBoxEditIme*>(arg)->HandleImeEvent(ev);
}

void TextBoxEditIme::Commit(TextBox* b, const char16_t* str) {
    if (m_preeditLen != 0) {
        // The highlight goes while the range still matches the old characters; the replacement may
        // have another length.
        b->SetStyleAttribute(TextStyleAttribute_BackColor, m_preeditIndex, m_preeditLen,
                             c_normalBackColor);
        b->SetStyleAttribute(TextStyleAttribute_Underline, m_preeditIndex, m_preeditLen, false);
    } else {
        // Nothing composed: the confirmed text goes in at the caret.
        b->GetCaretIndex(m_preeditIndex);
    }
    b->SetCaretMovableRange(0, 0);
    b->ReplaceString(m_preeditIndex, m_preeditLen, TextOf(str));
    m_preeditLen = 0;
}

int32_t TextBoxEditIme::HandleImeEvent(const KivImeTrellEvent* ev) {
    TextBox* b = m_pTextBox;
    if (!b || !ev) return 0;
    uint32_t caret = 0;
    switch (ev->id) {
        case KIV_IME_EVENT_OPEN:
            OnImeOpen(ev);
            break;
        case EVENT_CLOSE_REQUEST:
            b->EndEdit();
            break;
        case EVENT_ENTER:
            b->DoEventEnterPressed();
            break;
        case KIV_IME_EVENT_PREEDIT: {
            // The first pre-edit event fixes the start at the caret and later ones replace the
            // same range. With the caret at 5, a text of 2 characters gives index 5 and length 2;
            // a following text of 3 replaces characters 5 and 6 and makes the length 3.
            if (m_preeditLen == 0) b->GetCaretIndex(m_preeditIndex);
            b->SetCaretMovableRange(0, 0);
            const wstring text = TextOf(ev->param.preedit.str);
            // The text widget's own replace: a composition is not cut and reports no change.
            b->Text::ReplaceString(m_preeditIndex, m_preeditLen, text);
            m_preeditLen = uint32_t(text.size());
            if (m_preeditLen != 0) {
                b->SetStyleAttribute(TextStyleAttribute_BackColor, m_preeditIndex, m_preeditLen,
                                     c_preeditBackColor);
                b->SetStyleAttribute(TextStyleAttribute_Underline, m_preeditIndex, m_preeditLen,
                                     true);
                b->SetCaretIndex(m_preeditIndex + ev->param.preedit.caretIndex);
                // One more than the length, so that the caret can also stand behind the last
                // character: index 5 and length 3 give the positions 5 to 8.
                b->SetCaretMovableRange(m_preeditIndex, m_preeditLen + 1);
            }
            break;
        }
        case KIV_IME_EVENT_CONFIRMED:
            Commit(b, ev->param.confirmed);
            break;
        case KIV_IME_EVENT_CONFIRMED_DONE:
            b->GetCaretIndex(caret);
            // A plain insertion at the caret, which leaves the pre-edit index and length alone.
            b->ReplaceString(caret, 0, TextOf(ev->param.confirmed));
            break;
        case EVENT_DELETE_BEFORE_CARET:
            // Nothing stands before a caret at the start.
            b->GetCaretIndex(caret);
            if (caret > 0) b->ReplaceString(caret - 1, 1, wstring());
            break;
        case EVENT_CARET_LEFT:
            b->MoveCaretLeft();
            break;
        case EVENT_CARET_RIGHT:
            b->MoveCaretRight();
            break;
        case EVENT_CARET_UP:
            b->MoveCaretUp();
            break;
        case EVENT_CARET_DOWN:
            b->MoveCaretDown();
            break;
        default:
            break;
    }
    return 0;
}

int32_t TextBoxEditIme::OnImeOpen(const KivImeTrellEvent* ev) {
    TextBox* b = m_pTextBox;
    if (!b) return 0;
    bool transit = false;
    b->GetEditAutoTransitionMode(transit);
    Widget* scene = b->GetScene();
    Camera* camera = b->GetCamera();
    if (transit && scene && camera) {
        const v4 s = scene->GetSize(Widget::GET_CURRENT);
        const v4 c = camera->GetPos(Widget::GET_CURRENT, nullptr, kZero);
        // Saved on the first open event of an edit; a repeated one would otherwise record the
        // position already moved for the keyboard.
        if (!m_cameraSaved) {
            m_cameraPos = c;
            m_cameraSaved = true;
        }
        // The box's centre to the middle of the screen above the keyboard, moving the camera
        // only down and never further than the keyboard is high.
        const float k = float(ev->param.rect.y);
        const float sy = s.extract_y();
        const v4 p = b->GetPosCenter(Widget::GET_CURRENT, scene, kZero);
        // With sy = 544 and k = 300 the offset is 122 and the lower limit -244. A centre at 50
        // gives -72, one at 200 gives 78 and is held at 0, one at -200 gives -322 and is held at
        // -244.
        const float y = Clamp(p.extract_y() - (sy - k) * 0.5f, k - sy, 0.0f);
        // Sets x to 0 and keeps the camera's current z and w.
        MoveCamera(camera, v4(0.0f, y, c.extract_z(), c.extract_w()));
    }
    b->DoEventImeOpened();
    return 0;
}

}  // namespace quv::ui
