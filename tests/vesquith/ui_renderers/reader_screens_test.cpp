// The reader's and the modal screens of the program's UI description: every renderer they name is
// built for a gadget and sockets of the description, and each screen draws once it is shown.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Frontend/FrontendGadgets.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

std::string ReadDescription() {
    std::ifstream in(std::string(KIV_UI_DATA) + "/frontend/frontend.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of the renderer tree that holds the reader's and the modal screens.
std::string ReaderRenderers(std::string const& xml) {
    const size_t begin = xml.find("<!-- The reader's screens and every modal one");
    const size_t end = xml.find("</renderers>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return {};
    return xml.substr(begin, end - begin);
}

class ReaderScreensTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_xml = ReadDescription();
        ASSERT_FALSE(m_xml.empty());
        const std::regex resource("type=\"(texture|font)\" path=\"([^\"]+)\"");
        for (std::sregex_iterator it(m_xml.begin(), m_xml.end(), resource), end; it != end; ++it) {
            if ((*it)[1] == "texture")
                AddTexture((*it)[2], 32, 32);
            else
                AddFont((*it)[2], 16);
        }
        RegisterFrontendGadgets(ui.GetFactory(), pool);
        ASSERT_EQ(Parse(m_xml), 0);
        m_context = ui.CreateContext("CoreView", nullptr);
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(ui.SwitchContext(m_context));
    }
    void TearDown() override {
        if (m_context) ui.DropContext(m_context);
        RendererTest::TearDown();
    }
    // Everything hidden, then the gadget shown (with its children and its parents), two frames
    // (a dialog lays itself out after its first print): true when the second drew anything.
    bool DrawsWhenShown(char const* id) {
        G("CoreView")->HandoffEvent(nullptr, UiSystem::kHide);
        // A notice still fading out of an earlier hide keeps its visible bit, and a show then
        // stops there: its parents are shown as the program's focus shows them.
        G(id)->HandoffEvent(nullptr, UiSystem::kShow);
        for (UiSystem::GadgetBase* up = G(id)->GetParent(); up; up = up->GetParent())
            *up->GetState() |= UiSystem::kStateVisible;
        Frame(1.0f / 60);
        Frame(1.0f / 60);
        return !Draws().empty() || !canvas.draws.empty();
    }

    std::string m_xml;
    UiSystem::UiContext* m_context = nullptr;
};

TEST_F(ReaderScreensTest, EveryRendererIsBuiltOnADeclaredGadgetAndSockets) {
    const std::string renderers = ReaderRenderers(m_xml);
    ASSERT_FALSE(renderers.empty());
    const std::regex element(R"#(<renderer id="([^"]+)" type="([^"]+)" gadgetid="([^"]+)")#");
    int count = 0;
    for (std::sregex_iterator it(renderers.begin(), renderers.end(), element), end; it != end;
         ++it, ++count) {
        const std::string id = (*it)[1], type = (*it)[2], gadgetId = (*it)[3];
        SCOPED_TRACE(id);
        EXPECT_NE(factory.GetCodeFromTypeId(type.c_str()), 0) << type;
        UiSystem::GadgetBase* gadget = G(gadgetId.c_str());
        ASSERT_NE(gadget, nullptr) << gadgetId;
        bool built = false;
        for (unsigned i = 0; i < gadget->Renderers().Size(); ++i)
            built |=
                id == static_cast<UiSystem::GadgetRendererBase*>(gadget->Renderers()[i])->GetId();
        EXPECT_TRUE(built);
    }
    EXPECT_GT(count, 0);
    // Plug sockets and the legends' socket items.
    const std::regex plug(R"#(<(?:plug|item action="[^"]+") socket="([^"]+)")#");
    std::set<std::string> sockets;
    for (std::sregex_iterator it(renderers.begin(), renderers.end(), plug), end; it != end; ++it)
        sockets.insert((*it)[1]);
    EXPECT_GT(sockets.size(), 0u);
    for (std::string const& socket : sockets) {
        SCOPED_TRACE(socket);
        EXPECT_NE(ui.GetDataBag().Find(socket.c_str()), nullptr);
    }
}

TEST_F(ReaderScreensTest, EachScreenAndDialogDrawsWhenShown) {
    const char* shown[] = {"screenViewerMenu1",
                           "alertInputhandlerLeave",
                           "screenReader",
                           "atstartTimed",
                           "atendTimed",
                           "nospreadTimed",
                           "focusHolderReaderCtrls",
                           "screenShortcuts",
                           "screenEntryHelp",
                           "screenGotoPage",
                           "screenEndOfComic",
                           "screenBookmarks",
                           "dialogArchiveDelete",
                           "dialogOptionRebuildDb",
                           "dialogBkmkFullCantAdd",
                           "dialogBkmkFullCanOvr",
                           "dialogBkmkArcMissing",
                           "dialogBkmkDelete",
                           "dialogBkmkOvr",
                           "dialogParentalControl",
                           "dialogUnsupportedVersion",
                           "dialogDbUnavailable",
                           "dialogDbCorrupt",
                           "dialogGeneric",
                           "dialogDbMaxCapacity",
                           "dialogDbCorruptedMedia",
                           "screenDbRebuild",
                           "screenSduDialog",
                           "modalSearchKX",
                           "kxActivityIndicator",
                           "ViewerSpreadBusy"};
    G("CoreView")->HandoffEvent(nullptr, UiSystem::kHide);
    Frame(1.0f / 60);
    Frame(1.0f / 60);
    EXPECT_TRUE(Draws().empty() && canvas.draws.empty()) << "a hidden UI drew";
    for (const char* id : shown) {
        SCOPED_TRACE(id);
        ASSERT_NE(G(id), nullptr);
        EXPECT_TRUE(DrawsWhenShown(id));
    }
}

}  // namespace
}  // namespace ui_render_test
