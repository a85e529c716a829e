// The program's routing of a frame's buttons and touch gestures: to the open comic while one is
// read, else to the UI manager as UI actions by the application's button and gesture tables.
#pragma once

#include "App/Viewer.h"
#include "Input/TouchGestureSys.h"
#include "UiSystem/source/UiManager.h"

namespace screens {

class ScreenApplication;

class InputRouter {
public:
    // Registers the UI's gestures on the front panel.
    bool Initialise();
    void Terminate();
    // One frame: the comic's input while it is shown (state 12), then the UI's input in the
    // library and menu states or whenever a context other than the main one is up.
    void Route(ScreenApplication& app, UiSystem::UiContext* mainContext,
               UiSystem::UiContext* shortcutContext);

private:
    void ToReader(ScreenApplication& app);
    void ToUi(ScreenApplication& app, UiSystem::UiContext* mainContext,
              UiSystem::UiContext* shortcutContext);

    TouchGestureSys m_gestures;
    int m_slots[Viewer::kGestureSlots] = {};  // registration id of each slot's gesture, -1 none
    bool m_started = false;
};

}  // namespace screens
