// The text box's bridge to the on-screen keyboard: opens the keyboard for the box being
// edited, lets the keyboard client deliver its events once a frame and turns them into edits
// of the box (a highlighted pre-edit, commits, insertions, deletions, caret moves, enter and
// close), and moves the scene's camera so that the box stays above the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ipmi/ime_trell.h"
#include "widget/w_text_box.h"

namespace quv::ui {

class TextBoxEditIme : public TextBoxEditListener {
public:
    static const math::v4 c_normalBackColor;
    static const math::v4 c_preeditBackColor;
    static constexpr float c_cameraMoveMsec = 200.0f;
    static constexpr size_t c_workBufferSize = 20480;

    TextBoxEditIme() = default;
    // Frees the work memory and lets go of a box still held; the keyboard stays as it is.
    ~TextBoxEditIme() override;
    TextBoxEditIme(const TextBoxEditIme&) = delete;
    TextBoxEditIme& operator=(const TextBoxEditIme&) = delete;

    // One box at a time, never while a camera move runs.
    int32_t BeginEdit(TextBox* box) override;
    // Closes the keyboard, drops an uncommitted pre-edit and moves the camera back.
    int32_t EndEdit(TextBox* box) override;
    int32_t Update(TextBox* box) override;
    int32_t NotifyCaretMove(TextBox* box) override;

    // One keyboard event applied to the box being edited; always 0.
    virtual int32_t HandleImeEvent(const KivImeTrellEvent* ev);
    int32_t OnImeOpen(const KivImeTrellEvent* ev);
    static void OnImeEvent(void* arg, const KivImeTrellEvent* ev);

    TextBox* GetTextBox() const { return m_pTextBox; }

protected:
    TextBox* m_pTextBox = nullptr;
    uint8_t* m_pImeWorkBuffer = nullptr;
    uint32_t m_preeditIndex = 0;
    uint32_t m_preeditLen = 0;
    math::v4 m_cameraPos{0, 0, 0, 0};
    // Where the camera stood is saved once an edit, whatever that position was.
    bool m_cameraSaved = false;

private:
    // A box destroyed during its edit (its end refused): the keyboard is closed as far as
    // the client lets it and the box forgotten.
    static void OnBoxDestroyed(Widget* box, void* bridge);
    // The camera back where it stood, then the box and the work memory let go.
    void Release();
    void Commit(TextBox* box, const char16_t* str);
};

}  // namespace quv::ui
