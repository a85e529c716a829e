// Buttons and gestures to the comic or to UI actions, as the program routes them.
#include "screen_input.h"

#include <algorithm>
#include <iterator>

#include "App/Viewer.h"
#include "Comic/TouchRegionAnywhere.h"
#include "Input/Input.h"
#include "System/CallbackMgr.h"
#include "screen_application.h"

namespace screens {
namespace {

constexpr int kSelect = 0, kStart = 1, kTriangle = 8, kCircle = 9;

// The UI's gestures: the action slot each one fills and the kind it is recognised as.
struct GestureSlot {
    int slot;
    int kind;
};
constexpr GestureSlot kGestureSlots[] = {{9, 4}, {10, 4}, {21, 4}, {0, 0}, {1, 2}, {20, 8}};

// The buttons the comic reads: the pad, the shoulders, circle and start.
constexpr int kReaderButtons[] = {2, 3, 4, 5, 6, 7, 9, 1};

}  // namespace

bool InputRouter::Initialise() {
    m_started = m_gestures.Initialise();
    for (int32_t& slot : m_slots) slot = -1;
    for (const GestureSlot& gesture : kGestureSlots)
        m_slots[gesture.slot] =
            m_gestures.RegisterGesture(gesture.kind, new TouchRegionAnywhere(0));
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
        if (id == m_slots[1]) app.frontend.ShowStartMenu();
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
    UiSystem::InputAction records[Viewer::kMaxActionsPerFrame];
    UiSystem::InputActions actions;
    int used = 0;
    auto push = [&](int action, float value) {
        if (used >= Viewer::kMaxActionsPerFrame) return;
        records[used] = UiSystem::InputAction(action, value);
        actions.PushBack(&records[used++]);
    };
    const bool gestureWaiting = m_gestures.PeekFirstGesture() != -1;
    TouchGestureSys::GestureParams params;
    for (int32_t id = m_gestures.GetFirstGesture(params); id != -1;
         id = m_gestures.GetNextGesture(params)) {
        int slot = 0;
        while (slot < 23 && m_slots[slot] != id) ++slot;
        switch (slot) {
            case 0:
            case 1:
                push(slot, 0.5f);
                break;
            case 9:
                push(slot, params.position.X());
                break;
            case 10:
                push(slot, params.position.Y());
                break;
            case 20:
                push(slot, params.value[0].f);
                break;
            case 21:
                push(slot, 1.0f);
                break;
            default:
                break;
        }
    }
    Input* input = Input::ms_pSingleton;
    UiSystem::UiManager* ui = app.ui;
    for (const Viewer::ButtonCheck& check : Viewer::kCheckList) {
        if (!input) break;
        const int action = Viewer::ConvertInputIdToAction(check.id);
        switch (check.mode) {
            case Viewer::kCheckPulse:
                if (input->HasPulsed(check.id, nullptr)) push(action, 1.0f);
                break;
            case Viewer::kCheckPulseRepeat: {
                bool firstPulse = true;
                if (input->HasPulsed(check.id, &firstPulse))
                    push(action, Viewer::PulseValue(firstPulse));
                break;
            }
            case Viewer::kCheckPressed:
                if (input->IsPressed(check.id)) push(action, 1.0f);
                break;
            case Viewer::kCheckSpecial:
                if (check.id == kStart && input->IsPressed(kStart)) {
                    UiSystem::GadgetBase* focus = UiSystem::UiManager::GetPrimaryFocusGadget();
                    const uint32_t key = focus ? focus->GetIdKey() : 0;
                    if (app.viewer.GetState() == FrontendViewer::STATE_FRONTEND_UI &&
                        key != UiSystem::HashedString::KeyOf("musicselector") &&
                        key != UiSystem::HashedString::KeyOf("shtctmenu") &&
                        UiSystem::UiManager::ms_currentContext == mainContext) {
                        app.frontend.PlayUiSound("Start");
                        if (ui && shortcutContext) ui->SwitchContext(shortcutContext);
                    } else {
                        push(action, 1.0f);
                    }
                } else if (check.id == kSelect && input->IsPressed(kSelect)) {
                    if (CallbackMgr* callbacks = CallbackMgr::ms_pSingleton) callbacks->ExitGame();
                }
                break;
        }
    }
    // Triangle gives the tertiary action (the bookmarks' sort) by the action table; a check list
    // that does not poll it leaves that action unreachable, so it is polled here then, pressed.
    const bool polled = std::any_of(std::begin(Viewer::kCheckList), std::end(Viewer::kCheckList),
                                    [](const Viewer::ButtonCheck& c) { return c.id == kTriangle; });
    if (!polled && input && input->IsPressed(kTriangle))
        push(Viewer::ConvertInputIdToAction(kTriangle), 1.0f);
    if (actions.Empty() || !ui) return;
    ui->SetControlModel(gestureWaiting ? UiSystem::kControlModelPointer
                                       : UiSystem::kControlModelFocus);
    ui->HandleInput(actions);
    actions.Free();
}

}  // namespace screens
