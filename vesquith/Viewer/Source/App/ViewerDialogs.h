// The Viewer's six modal dialogs and the one dialog request that waits for the next frame.
#pragma once

#include <string>

#include "App/UiDialog.h"

class ViewerDialogs {
public:
    enum DialogId : int {
        kUnsupportedVersion = 0,
        kDbCorrupt = 1,
        kGeneric = 2,
        kNotSetUp = 3,
        kDbMaxCapacity = 4,
        kDbCorruptedMedia = 5,
        kNumDialogs = 6,
    };

    void Setup(UiSystem::UiManager* manager);
    // A later request before the next DoShowDialog replaces the earlier one.
    void ShowDialog(DialogId id, const char* heading, const char* body);
    bool IsDialogPending() const { return m_dialogPending; }
    // Shows the request (an id without a context shows nothing) and clears it.
    void DoShowDialog();
    void Terminate();

    const UiDialog& Get(DialogId id) const { return m_dialogs[id]; }

private:
    UiDialog m_dialogs[kNumDialogs];
    bool m_dialogPending = false;
    DialogId m_pendingDialogId = kUnsupportedVersion;
    std::string m_pendingDialogHeading;
    std::string m_pendingDialogBody;
    bool m_hasHeading = false;
    bool m_hasBody = false;
};
