// Entry help: the "options_help" switch and the screen's closing.
#include "Frontend/EntryHelpListener.h"

#include "Frontend/FrontendManager.h"
#include "Frontend/OptionsSource.h"

using namespace UiSystem;

// Adds a second event rule to the cancelling listener, so that the secondary action can change the
// options before the screen closes. OnEvent then passes either action on to the base class.
void EntryHelpListener::Init(UiManager* manager, UiContext* context) {
    CancelContextListener::Init("focusHolderEntryHelp", manager, context, kActionPrimary);
    if (GetGadget()) AddEventRule(kActionSecondary);
}

bool EntryHelpListener::OnEvent(IGadget* source, EventType event) {
    if (event == kActionSecondary) {
        FrontendManager* manager = FrontendManager::ms_pSingleton;
        if (OptionsSource* options = manager ? manager->GetOptionsSource() : nullptr) {
            if (FrontendOption* help = options->GetOption(1, "options_help")) help->SetValue(1);
            FrontendOption* autosave = options->GetOption(4, "options_autosave");
            int on = 1;
            // Options are saved here only when autosave reads as 0; if its value can't be read,
            // `on` keeps 1 and nothing is saved.
            if (autosave && autosave->GetValue(on) && on == 0) options->Save();
        }
        CancelOwnContext();
    }
    return CancelContextListener::OnEvent(source, event);
}
