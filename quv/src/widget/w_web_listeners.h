// What a web view reports on: its delegate (per view), the program's dialog listener that
// opens dialogs for page dialogs, the listener told about each view's web core, and the edit
// listener that carries text input between the keyboard and page fields.
#pragma once

#include <cstdint>

#include <kiv/wbc.h>

#include "common/string_util.h"
#include "misc/url/url.h"

namespace quv {
class WebCore;
}

namespace quv::ui {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void OnStartLoad(WebView*) {}
    virtual void OnFinishLoad(WebView*) {}
    virtual void OnReceivedError(WebView* view) { OnReceivedError(view, 0, common::StringUtil()); }
    virtual void OnReceivedError(WebView*, int32_t, common::StringUtil) {}
    virtual void OnStartLoadWithRequest(WebView*) {}
    virtual void OnInitializedBrowser(WebView*) {}
    virtual void OnProgressChanged(WebView*, int32_t) {}
    virtual void OnTitleChanged(WebView*, common::StringUtil) {}
    virtual void OnUrlChanged(WebView*, Url) {}
    virtual void OnSslStatusChanged(WebView*, securityStatus) {}
};

// Opens the program's dialogs; each open answers the dialog's id (negative on failure), and
// the callback later brings that id with a DIALOG_CB result.
class MessageDialogListener {
public:
    using DialogCallback = void (*)(int32_t dialogId, int32_t result, void* userData);
    virtual ~MessageDialogListener() = default;
    virtual int32_t OpenOkDialog(common::StringUtil message) = 0;
    virtual int32_t OpenOkDialog(common::StringUtil message, DialogCallback callback,
                                 void* userData) = 0;
    virtual int32_t OpenOkCancelDialog(common::StringUtil message, DialogCallback callback,
                                       void* userData) = 0;
    virtual int32_t OpenImeDialog(common::StringUtil message, DialogCallback callback,
                                  void* userData) = 0;
    virtual int32_t CloseDialog(int32_t dialogId) = 0;
};

class IWebViewListener {
public:
    virtual ~IWebViewListener() = default;
    virtual void OnWebCoreCreated(WebCore* core) = 0;
};

class WebViewEditListener {
public:
    virtual ~WebViewEditListener() = default;
    virtual int32_t BeginEdit(WebView* view) = 0;
    virtual int32_t EndEdit(WebView* view) = 0;
    virtual int32_t Update(WebView* view) = 0;
    virtual int32_t SetImeCaret(int32_t htmlIndex) = 0;
};

}  // namespace quv::ui
