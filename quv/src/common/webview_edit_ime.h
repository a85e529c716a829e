// The web view's bridge to the on-screen keyboard: opens the keyboard for the view whose page
// field has the focus, lets the keyboard client deliver its events once a frame and turns
// them into pre-edits, commits and deletions of that field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ipmi/ime_trell.h"
#include "math/vector.h"
#include "widget/w_web_listeners.h"

namespace quv::ui {

class WebViewEditIme : public WebViewEditListener {
public:
    static const math::v4 c_normalBackColor;
    static const math::v4 c_preeditBackColor;
    static constexpr size_t c_workBufferSize = 20480;

    WebViewEditIme() = default;
    ~WebViewEditIme() override;
    WebViewEditIme(const WebViewEditIme&) = delete;
    WebViewEditIme& operator=(const WebViewEditIme&) = delete;

    // 0 once the keyboard is open; 0x80AF0022 when it cannot be.
    int32_t BeginEdit(WebView* view) override;
    int32_t EndEdit(WebView* view) override;
    int32_t Update(WebView* view) override;
    // Keeps the keyboard's caret inside the pre-edit; `htmlIndex` unchanged without one.
    int32_t SetImeCaret(int32_t htmlIndex) override;

    virtual int32_t HandleImeEvent(const KivImeTrellEvent* event);
    static void OnImeEvent(void* arg, const KivImeTrellEvent* event);

    WebView* GetWebView() const { return m_webview; }
    uint32_t GetPreeditIndex() const { return m_preeditIndex; }
    uint32_t GetPreeditLength() const { return m_preeditLen; }

protected:
    WebView* m_webview = nullptr;
    uint8_t* m_pImeWorkBuffer = nullptr;
    uint32_t m_preeditIndex = 0;
    uint32_t m_preeditCaretIndex = 0;
    uint32_t m_preeditLen = 0;
};

}  // namespace quv::ui
