// A compiled page of text labels opened through the application object: the "text" record
// builds them, the label strings come from the plugin's string table, the styles give margins
// and a plane only where the plane set has an identifier, the texture reaches the plane, and
// selection mode and automatic scroll are set as the page says.
#include <gtest/gtest.h>

#include "framework_fixture.h"
#include "toplevel/plugin.h"
#include "widget/w_scene.h"
#include "widget/w_text.h"
#include "widget/w_text_param.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;
using quv::ui::Text;

// Reads what the page set on a label (the labels are plain Text objects: no downcast).
struct TextView : Text {
    static uint32_t ScrollType(const Text* label) { return label->*(&TextView::m_scrollType); }
};

class TextPageTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        // As the widget set's start-up registers its records.
        Plugin::RegistFactoryTable(quv::ui::g_factoryText.m_name, quv::ui::g_factoryText);
        Plugin::InitParam p;
        p.name = "text_page";
        p.resource_file = "host0:appmodel/text_page_plugin.rco";
        p.option = Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override {
        fw.reset();
        Plugin::RemoveFactoryTable("text");
        FrameworkTest::TearDown();
    }
    Text* Label(quv::ui::Scene* page, const char* id) {
        quv::ui::Widget* w = page->FindChild(IDParam(id), 0);
        EXPECT_NE(w, nullptr) << id;
        EXPECT_TRUE(w && w->IsInherit(Text::TypeName())) << id;
        return static_cast<Text*>(w);
    }
    Plugin* plugin = nullptr;
};

TEST_F(TextPageTest, ThePageBuildsItsLabelsWithTheirParameters) {
    quv::ui::Scene* page = plugin->PageOpen(IDParam("page_text"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    Text* framed = Label(page, "label_framed");
    Text* scroll = Label(page, "label_scroll");
    Text* vertical = Label(page, "label_vertical");
    ASSERT_TRUE(framed && scroll && vertical);

    quv::wstring text;
    framed->GetString(text);
    EXPECT_EQ(text, u"Hello");
    scroll->GetString(text);
    EXPECT_EQ(text, u"A label far too long for its window scrolls");

    Text::StyleVars margins{};
    framed->GetStyleVars(margins);
    EXPECT_EQ(margins.top_margin, 4.0f);
    EXPECT_EQ(margins.bottom_margin, 6.0f);
    EXPECT_EQ(margins.left_margin, 10.0f);
    EXPECT_EQ(margins.right_margin, 20.0f);
    scroll->GetStyleVars(margins);
    EXPECT_EQ(margins.left_margin, 2.0f);
    EXPECT_EQ(margins.top_margin, 0.0f);

    // A plane for the style whose plane set has an identifier, and for the texture.
    ASSERT_NE(framed->GetPlaneObj(), nullptr);
    EXPECT_EQ(framed->GetPlaneObj()->GetColor(), quv::math::v4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(vertical->GetPlaneObj(), nullptr);
    ASSERT_NE(scroll->GetPlaneObj(), nullptr);
    quv::graph::SurfacePtr texture;
    scroll->GetPlaneObj()->GetTexture(texture, 0);
    EXPECT_TRUE(texture);

    bool mode = false;
    scroll->GetSelectionMode(mode);
    EXPECT_TRUE(mode);
    framed->GetSelectionMode(mode);
    EXPECT_FALSE(mode);
    EXPECT_EQ(TextView::ScrollType(scroll), uint32_t(Text::SCROLL_TYPE_HORIZONTAL));
    EXPECT_EQ(TextView::ScrollType(vertical), uint32_t(Text::SCROLL_TYPE_VERTICAL));
    EXPECT_EQ(TextView::ScrollType(framed), 0u);
}

}  // namespace
}  // namespace kiv::test
