// Setting up, filling and showing one modal dialog.
#include "App/UiDialog.h"

#include <cstring>

#include "App/FrontendManager.h"
#include "Fp/String.h"
#include "UiSystem/source/Gadget.h"
#include "UiSystem/source/HashedString.h"

// Ties a named dialog to its UI context, a closing listener and up to two text plugs. Init looks
// these up, Show fills the texts before switching to the context, and Terminate undoes Init. A
// plug that was not asked for or not found stays null and its text is skipped.
void UiDialog::Init(UiSystem::UiManager* manager, const char* name, const char* headingPlug,
                    const char* bodyPlug) {
    // Lets Init be called again without leaving the earlier context or listener behind.
    Terminate();
    if (!manager || !name) return;
    m_manager = manager;
    m_context = manager->CreateContext(name, nullptr);
    m_listener.Init(name, manager, m_context, UiSystem::kActionPrimary);
    if (!headingPlug && !bodyPlug) return;
    if (UiSystem::GadgetBase* gadget = manager->FindGadget(name)) {
        if (headingPlug) m_headingPlug = gadget->FindDataPlug(UiSystem::HashedString(headingPlug));
        if (bodyPlug) m_bodyPlug = gadget->FindDataPlug(UiSystem::HashedString(bodyPlug));
    }
}

void UiDialog::SetPlugText(UiSystem::DataPlugHelper* plug, const char* text) {
    if (!plug || !text) return;
    UiSystem::DataPlug<String>* typed = plug->GetPlug<String>();
    if (!typed) return;
    // The length counts the terminator: "Hi" gives 3.
    const String value(const_cast<char*>(text), unsigned(std::strlen(text) + 1));
    typed->SetValue(value);
    plug->Commit();
}

void UiDialog::Show(const char* heading, const char* body) {
    if (!m_context || !m_manager) return;
    SetPlugText(m_headingPlug, heading);
    SetPlugText(m_bodyPlug, body);
    FrontendManager::PlaySound("Popup");
    m_manager->SwitchContext(m_context);
}

void UiDialog::Terminate() {
    m_headingPlug = nullptr;
    m_bodyPlug = nullptr;
    // Needs the manager, which is therefore cleared last.
    if (m_context && m_manager) m_manager->DropContext(m_context);
    m_context = nullptr;
    // The dialog's gadget outlives the dialog: it must not keep the listener.
    if (UiSystem::IGadget* gadget = m_listener.GetGadget()) gadget->RemoveListener(&m_listener);
    m_listener.Reset();
    m_manager = nullptr;
}
