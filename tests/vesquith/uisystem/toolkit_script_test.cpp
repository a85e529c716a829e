// Drives the toolkit description with an input script for 60 frames and compares the log of
// focus, selection, contexts and render order with the golden log (rewritten only when
// KIV_UI_UPDATE_GOLDEN=1).
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "input_script.h"
#include "ui_fakes.h"

namespace {

using namespace UiSystem;
using ui_test::Log;

// Binary mode keeps line ends as they are, since the golden log is compared byte by byte. A file
// that cannot be opened reads as an empty string, which then shows up as a failed parse or
// comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The application's side: opens and closes the dialog on actions of given gadgets.
class AppListener : public IGadgetEventListener {
public:
    // The action runs inside the dispatch of the event, so a context can change while HandleInput
    // is still at work.
    AppListener(EventType event, std::function<void()> action) : m_event(event), m_action(action) {}
    void AddSubject(IGadget*) override {}
    bool OnEvent(IGadget*, EventType event) override {
        if (event != m_event) return false;
        m_action();
        // Consumes the event, so the key press that opens or closes the dialog goes no further.
        return true;
    }
    void Release() override {}

private:
    EventType m_event;
    std::function<void()> m_action;
};

class ToolkitScriptTest : public ui_test::UiFixture {
protected:
    // Gives "-" for no gadget and "?" for one that is not in the table, such as the root.
    std::string IdOf(const GadgetBase* gadget) {
        for (const auto* entry : ui.GetParser().GetGadgetTable().Entries())
            if (entry->gadget == gadget) return entry->id;
        return gadget ? "?" : "-";
    }
    // Builds one line from the current state, with the selected gadgets in table order and the
    // renderers in the order in which they were drawn.
    std::string State() {
        std::string line = "focus=" + IdOf(UiManager::GetPrimaryFocusGadget()) + " selected=";
        for (const auto* entry : ui.GetParser().GetGadgetTable().Entries())
            if (entry->gadget->IsSelected()) line += std::string(entry->id) + ",";
        line += " context=";
        line += UiManager::ms_currentContext ? IdOf(UiManager::ms_currentContext->GetRoot()) : "-";
        line += " render=";
        for (const std::string& entry : Log())
            if (entry.rfind("render ", 0) == 0) line += entry.substr(7) + ",";
        // Other log entries are left out: only those that begin with "render " count, and
        // substr(7) cuts off just that prefix, so "render rplay" gives "rplay".
        return line;
    }
};

TEST_F(ToolkitScriptTest, SixtyFramesMatchTheGoldenLog) {
    const std::string dir = UI_TEST_DATA;
    // Set before Parse, which is when the factory creates the renderers.
    renderers.pruneHidden = true;
    ASSERT_EQ(Parse(ReadFile(dir + "/toolkit.xml")), 0);
    const ui_test::InputScript script(ReadFile(dir + "/toolkit.script"));
    UiContext* menu = ui.CreateContext("menu1", nullptr);
    UiContext* dialog = ui.CreateContext("dialog", "dialogYes");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The lambdas hold `dialog` and the manager by reference, so the listeners must not be called
    // after this test has returned.
    AppListener openDialog(kActionPrimary, [&] { ui.SwitchContext(dialog); });
    AppListener closeDialog(kActionPrimary, [&] { ui.CancelContext(dialog); });
    AppListener cancelDialog(kActionCancel, [&] { ui.CancelContext(dialog); });
    G("itemQuit")->AddListener(&openDialog);
    G("dialogYes")->AddListener(&closeDialog);
    G("dialog")->AddListener(&cancelDialog);
    G("busy")->HandoffEvent(nullptr, kShow);
    ASSERT_TRUE(ui.SwitchContext(menu));

    std::string log, previous;
    for (int frame = 0; frame < 60; ++frame) {
        // The list below holds pointers into this copy, so it has to live until HandleInput is
        // done. A frame without script lines gives an empty one.
        ui_test::ScriptFrame input = script.Frame(frame);
        InputActions actions;
        for (InputAction& action : input.actions) actions.PushBack(&action);
        // The model is chosen anew for each frame: one touch makes the whole frame a pointer
        // frame, including its button presses.
        ui.SetControlModel(input.touched ? kControlModelPointer : kControlModelFocus);
        // Leaves only this frame's render entries for State to read.
        Log().clear();
        if (!actions.Empty()) ui.HandleInput(actions);
        ui.Update(nullptr);
        ui.Render();
        const std::string state = State();
        // Only changes are logged. `previous` starts empty and a state never is, so frame 0 always
        // gets a line.
        if (state != previous) log += "frame " + std::to_string(frame) + ": " + state + "\n";
        previous = state;
    }
    // The listeners are local objects and the gadgets outlive them, so they are detached before
    // the test ends.
    G("itemQuit")->RemoveListener(&openDialog);
    G("dialogYes")->RemoveListener(&closeDialog);
    G("dialog")->RemoveListener(&cancelDialog);
    ui.DropContext(dialog);
    ui.DropContext(menu);

    const std::string goldenPath = dir + "/toolkit_golden.txt";
    const char* update = std::getenv("KIV_UI_UPDATE_GOLDEN");
    // The temporary stream is closed at the end of this statement, so the comparison below already
    // reads the new file.
    if (update && std::string(update) == "1") std::ofstream(goldenPath, std::ios::binary) << log;
    EXPECT_EQ(log, ReadFile(goldenPath));
}

}  // namespace
