// Buttons and gestures to the comic or to UI actions, as the program routes them.
#include "screen_input.h"

#include "App/Viewer.h"
#include "Input/Input.h"
#include "System/CallbackMgr.h"
#include "screen_application.h"

namespace screens {
namespace {

constexpr int kSelect = 0, kStart = 1, kCircle = 9;

// The buttons the comic reads: the pad, the shoulders, circle and start.
constexpr int kReaderButtons[] = {2, 3, 4, 5, 6, 7, 9, 1};

}  // namespace

bool InputRouter::Initialise() {
    m_started = m_gestures.Initialise();
    Viewer::RegisterUiGestures(m_gestures, m_slots);
    return m_started;
}

void InputRouter::Terminate() {
    if (m_started) m_gestures.Terminate(true);
    m_started = false;
}

void InputRouter::Route(ScreenApplication& app, UiSystem::UiContext* mainContext,
                        UiSystem::UiContext* shortcutContext) {
    const int state = app.viewer.GetState();
    const bool mainUp = UiSystem::UiManager::ms_currentContext == mainContext;
    if (state == FrontendViewer::STATE_VIEW_COMIC && mainUp) ToReader(app);
    // The comic may have left its state above (the reader menu, the end-of-comic panel).
    const int now = app.viewer.GetState();
    if (now == FrontendViewer::STATE_FRONTEND_UI || now == FrontendViewer::STATE_COMIC_END ||
        now == FrontendViewer::STATE_COMIC_UI || now == FrontendViewer::STATE_COMIC_UI_FULLSCREEN ||
        UiSystem::UiManager::ms_currentContext != mainContext)
        ToUi(app, mainContext, shortcutContext);
}

void InputRouter::ToReader(ScreenApplication& app) {
    // The comic takes the gestures itself; a long press opens the reader menu.
    TouchGestureSys::GestureParams params;
    for (int32_t id = m_gestures.GetFirstGesture(params); id != -1;
         id = m_gestures.GetNextGesture(params))
        if (Viewer::FindGestureSlot(m_slots, unsigned(id)) == 1) app.frontend.ShowStartMenu();
    Input* input = Input::ms_pSingleton;
    if (!input) return;
    for (int button : kReaderButtons) {
        const bool held = button == kCircle || button == kStart;
        if (held ? !input->IsPressed(button) : !input->HasPulsed(button)) continue;
        app.ReaderInput(button);
        // Circle and start open a menu: the UI does not take them as well.
        if (held) input->Consume(button);
    }
}

void InputRouter::ToUi(ScreenApplication& app, UiSystem::UiContext* mainContext,
                       UiSystem::UiContext* shortcutContext) {
    struct Frame {
        ScreenApplication& app;
        UiSystem::UiContext* mainContext;
        UiSystem::UiContext* shortcutContext;
    } frame{app, mainContext, shortcutContext};
    // Start and select as the program takes them, with the application's doubles.
    auto onSpecialButton = [](int id, void* user) {
        Frame& frame = *static_cast<Frame*>(user);
        if (id == kStart) {
            if (!Viewer::StartOpensShortcutMenu(frame.app.viewer.GetState(),
                                                UiSystem::UiManager::GetPrimaryFocusGadget(),
                                                frame.mainContext))
                return true;
            frame.app.frontend.PlayUiSound("Start");
            if (frame.app.ui && frame.shortcutContext)
                frame.app.ui->SwitchContext(frame.shortcutContext);
        } else if (id == kSelect) {
            if (CallbackMgr* callbacks = CallbackMgr::ms_pSingleton) callbacks->ExitGame();
        }
        return false;
    };
    UiSystem::InputAction records[Viewer::kMaxActionsPerFrame];
    UiSystem::InputActions actions;
    const bool gestureWaiting =
        Viewer::PollUiActions(m_gestures, m_slots, onSpecialButton, &frame, records, actions);
    Viewer::HandUiActions(app.ui, actions, gestureWaiting);
}

}  // namespace screens
