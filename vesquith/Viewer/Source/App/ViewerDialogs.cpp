// Setting up the Viewer's dialogs from the UI description and carrying a request over to the
// next frame.
#include "App/ViewerDialogs.h"

// Binds dialog ids to their named UI contexts and holds a single request between ShowDialog and
// DoShowDialog. ShowDialog copies the texts, so the caller's buffers need not outlive the call.
// Setup has to run before a request is shown, and kNotSetUp gets no context from it.
void ViewerDialogs::Setup(UiSystem::UiManager* manager) {
    m_dialogs[kUnsupportedVersion].Init(manager, "dialogUnsupportedVersion", nullptr, nullptr);
    m_dialogs[kDbCorrupt].Init(manager, "dialogDbCorrupt", nullptr, nullptr);
    m_dialogs[kGeneric].Init(manager, "dialogGeneric", "text_dialogGeneric_hdg",
                             "text_dialogGeneric_body");
    m_dialogs[kDbMaxCapacity].Init(manager, "dialogDbMaxCapacity", nullptr, nullptr);
    m_dialogs[kDbCorruptedMedia].Init(manager, "dialogDbCorruptedMedia", nullptr, nullptr);
}

void ViewerDialogs::ShowDialog(DialogId id, const char* heading, const char* body) {
    if (id < 0 || id >= kNumDialogs) return;
    m_pendingDialogId = id;
    // The flags keep a null text apart from an empty one: both are stored as "", but DoShowDialog
    // passes null on again.
    m_hasHeading = heading != nullptr;
    m_hasBody = body != nullptr;
    m_pendingDialogHeading = heading ? heading : "";
    m_pendingDialogBody = body ? body : "";
    m_dialogPending = true;
}

void ViewerDialogs::DoShowDialog() {
    if (!m_dialogPending) return;
    m_dialogPending = false;
    m_dialogs[m_pendingDialogId].Show(m_hasHeading ? m_pendingDialogHeading.c_str() : nullptr,
                                      m_hasBody ? m_pendingDialogBody.c_str() : nullptr);
}

void ViewerDialogs::Terminate() {
    for (UiDialog& dialog : m_dialogs) dialog.Terminate();
    // A request still waiting is dropped, so a later DoShowDialog does not reach a terminated
    // dialog.
    m_dialogPending = false;
}
