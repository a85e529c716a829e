// End to end: a compiled page of text boxes opened through the application object, edited
// through a script of taps and keyboard lines over the host's keyboard service and the widget
// system's own keyboard bridge; the typed text shows, the callbacks come in order, the camera
// goes above the keyboard and back, and the password box shows asterisks (golden frame).
#include <gtest/gtest.h>
#include <kiv/ime_service.h>
#include <kiv/testing.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework_fixture.h"
#include "golden_frame.h"
#include "graphics/gutils/hux/gutil.h"
#include "page_script.h"
#include "rgb_png.h"
#include "toplevel/plugin.h"
#include "widget/core/event_listener.h"
#include "widget/w_camera.h"
#include "widget/w_scene.h"
#include "widget/w_scroll_bar.h"
#include "widget/w_text_box.h"
#include "widget/wutil.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::math::v4;
using quv::ui::TextBox;
using quv::ui::Widget;

// Opens a compiled page in a running application, drives it in batches of frames and checks the
// settings of its boxes, their callbacks, the camera height and a captured picture. SetUp leaves
// the framework started, the plugin loaded and the page open; a test then finds its boxes by id,
// plays scripts through Run and ends by shutting the framework down. The capture directory links
// three steps: SetUp names it in the environment, the password test reads its picture there, and
// TearDown deletes it.
class TextBoxPageRun : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's directory.
        capture_dir = std::filesystem::temp_directory_path() /
                      ("text_box_page_" + std::to_string(::getpid()));
        std::filesystem::create_directories(capture_dir);
        // Set before Start, so the variable is already there when the application comes up.
        setenv("KIV_CAPTURE_DIR", capture_dir.c_str(), 1);
        Start();
        Plugin::InitParam p;
        p.name = "text_box_page";
        p.resource_file = "host0:ui/text_box_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
        page = plugin->PageOpen(IDParam("page_text_boxes"), Plugin::PageOpenParam());
        // A fatal failure here makes gtest skip the test body, so the tests use page without
        // checking it; TearDown still runs.
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        unsetenv("KIV_CAPTURE_DIR");
        std::filesystem::remove_all(capture_dir);
        FrameworkTest::TearDown();
    }
    // Frame numbers in a script count from the start of its own batch: a line for frame 0 is
    // played at once, even after earlier batches.
    void Run(ScriptLines lines, int last) { RunFramesWithScript(fw.get(), std::move(lines), last); }
    // Checks the type by name before the cast. A missing widget or one of another type records a
    // failure with the id and gives null, so callers assert the pointer before using it.
    TextBox* Box(const char* id) {
        Widget* w = page->FindChild(IDParam(id), Widget::FIND_RECURSIVE);
        EXPECT_TRUE(w && w->IsInherit(TextBox::TypeName())) << id;
        return w && w->IsInherit(TextBox::TypeName()) ? static_cast<TextBox*>(w) : nullptr;
    }
    Widget* Find(const char* id) { return page->FindChild(IDParam(id), Widget::FIND_RECURSIVE); }
    static void Record(int32_t id, quv::ui::Handler*, quv::ui::Event*, void* data) {
        static const char* const kNames[] = {"edit_begin", "edit_end", "ime_opened", "enter",
                                             "string"};
        auto* log = static_cast<std::vector<std::string>*>(data);
        // The subtraction needs the five callback ids to be consecutive and in the order of
        // kNames: the begin id plus 2 gives "ime_opened". An id outside that range would index
        // past the table.
        log->push_back(kNames[id - TextBox::CB_TEXT_BOX_EDIT_BEGIN]);
    }
    float CameraY() {
        return page->GetCamera()->GetPos(Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0)).at(1);
    }

    std::filesystem::path capture_dir;
    Plugin* plugin = nullptr;
    quv::ui::Scene* page = nullptr;
};

TEST_F(TextBoxPageRun, TheParametersOfThePageReachItsBoxes) {
    TextBox* name = Box("box_name");
    TextBox* password = Box("box_password");
    ASSERT_TRUE(name && password);
    bool on = false;
    name->GetEditMode(on);
    EXPECT_TRUE(on);
    name->GetEditAutoTransitionMode(on);
    EXPECT_TRUE(on);
    uint32_t max = 0;
    name->GetMaxLength(max);
    EXPECT_EQ(max, 12u);
    TextBox::ImeParam ime;
    name->GetImeParam(ime);
    EXPECT_EQ(ime.supportedLanguages, ~0ull);
    EXPECT_EQ(ime.type, 1);
    EXPECT_EQ(ime.languagesForced, 1);
    password->GetPasswordMode(on);
    EXPECT_TRUE(on);
    // The flag is still true from the check before, so the false must come from this call.
    password->GetEditMode(on);
    EXPECT_FALSE(on);
    // The widget system's own bridge serves every box.
    quv::ui::TextBoxEditListener* listener = nullptr;
    name->GetEditListener(listener);
    EXPECT_NE(listener, nullptr);
    EXPECT_EQ(listener, quv::ui::wutil::GetEditListener());

    // A bar inside the box is attached; a plane inside it and a bar outside it are not.
    TextBox* inner = Box("box_inner_bar");
    TextBox* outer = Box("box_outer_bar");
    ASSERT_TRUE(inner && outer);
    EXPECT_EQ(inner->GetHScrollBar(), Find("bar_inner"));
    // Two nulls would also pass the comparison above; this rules that out.
    EXPECT_NE(inner->GetHScrollBar(), nullptr);
    EXPECT_EQ(inner->GetVScrollBar(), nullptr);
    // Shows that the outer bar exists, so the null below means it was not attached, not that it is
    // absent.
    EXPECT_NE(Find("bar_outer"), nullptr);
    EXPECT_EQ(outer->GetHScrollBar(), nullptr);
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

TEST_F(TextBoxPageRun, ATapAndTypedTextEditTheBoxAndTheCameraComesBack) {
    TextBox* name = Box("box_name");
    ASSERT_NE(name, nullptr);
    std::vector<std::string> log;
    for (int32_t id = TextBox::CB_TEXT_BOX_EDIT_BEGIN; id <= TextBox::CB_TEXT_BOX_STRING_CHANGED;
         ++id)
        name->AddEventCallback(id, Record, &log);
    Run({}, 20);  // laid out
    // Read before the tap, because opening the keyboard moves the camera.
    const float home = CameraY();

    // The box's centre, 150 below the screen's, is tapped.
    Run({{0, "touch 0 down 1 480 422"}, {2, "touch 0 up 1"}}, 30);
    EXPECT_TRUE(name->IsEditing());
    EXPECT_EQ(kivImeServiceIsOpen(), 1);
    // -150 - (544 - 272) / 2 = -286, held at the keyboard's height.
    EXPECT_FLOAT_EQ(CameraY(), home - 272.0f);

    // "Hello" is 5 characters and the second text 13; of those 18 the box keeps 12, up to the
    // comma. The return adds an "enter" to the log but nothing to the text.
    Run({{0, "ime type \"Hello\""}, {4, "ime return"}, {8, "ime type \" world, again\""}}, 20);
    quv::wstring text;
    name->GetString(text);
    EXPECT_EQ(text, u"Hello world,");  // cut to the box's twelve characters
    EXPECT_EQ(log,
              (std::vector<std::string>{"edit_begin", "ime_opened", "string", "enter", "string"}));
    // Emptied so that the next check sees just what closing the keyboard causes.
    log.clear();

    Run({{0, "ime close"}}, 30);
    EXPECT_FALSE(name->IsEditing());
    EXPECT_EQ(kivImeServiceIsOpen(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"edit_end"}));
    EXPECT_FLOAT_EQ(CameraY(), home);
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

TEST_F(TextBoxPageRun, ThePasswordBoxShowsAsterisks) {
    Run({{60, "capture password.png"}}, 61);
    kivtest::RgbImage shot;
    ASSERT_TRUE(kivtest::ReadRgbPng((capture_dir / "password.png").string(), &shot));
    std::vector<uint8_t> rgba;
    // The picture is read as three bytes a pixel and compared as four, so an opaque alpha is
    // added: 10 20 30 becomes 10 20 30 255.
    for (size_t i = 0; i < shot.rgb.size(); i += 3) {
        rgba.insert(rgba.end(), shot.rgb.begin() + i, shot.rgb.begin() + i + 3);
        rgba.push_back(255);
    }
    EXPECT_TRUE(kivtest::MatchesGoldenFrame(std::string(KIV_UI_GOLDEN) + "/text_box_password.png",
                                            rgba.data(), shot.width, shot.height, 8));
    fw->RequestShutdown();
    EXPECT_EQ(fw->Run(), 0);
}

}  // namespace
}  // namespace kiv::test
