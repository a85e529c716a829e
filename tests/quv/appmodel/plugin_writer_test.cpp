// Resource text written back from a plugin: the texture table with debug names and added
// textures, a failed name lookup that closes only an opened table, and a plugin with nothing
// to write.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework_fixture.h"
#include "param_fixture.h"
#include "widget/w_scene.h"

namespace kiv::test {
namespace {

using quv::IDParam;
using quv::Plugin;

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<body>\n";
const std::string kFooter = "</body>\n";

class WriterTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
    }
    static std::string Written(const std::function<int32_t(quv::FilePtr)>& write,
                               int32_t want = 0) {
        auto* file = new RecordingFile;
        quv::FilePtr ptr(file);
        EXPECT_EQ(write(ptr), want);
        return file->text;
    }
    // A compiled image in memory outlives the plugins made from it.
    rcc::Bytes image;
};

TEST_F(WriterTest, TexturesAreWrittenWithTheirDebugNamesAndAddedSources) {
    Plugin* p = Load(PluginParam("named", 28 | Plugin::Option_ResourceLoadWithDebugSymbol));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->AddResourceTexture(IDParam("added"), "host0:appmodel/texture_added.PNG",
                                    "art/added.png"),
              0);
    // In identifier-value order, with the names, paths and types of the resource's debug
    // symbols, and the source given for the added texture.
    auto entry = [](const char* id, const char* src) {
        return std::string("        <texture\n            id=\"") + id + "\"\n            src=\"" +
               src + "\"\n            type=\"texture/png\"\n        />\n";
    };
    EXPECT_EQ(Written([&](quv::FilePtr f) { return p->WriteResourceTextureTable(f, true); }),
              kHeader + "    <texturetable>\n" + entry("added", "art/added.png") +
                  entry("tex_suffixed", "texture_8x4.png") + entry("tex_plain", "texture_8x4.png") +
                  entry("tex_capital", "texture_8x4.png") + entry("tex_packed", "texture_8x4.png") +
                  "    </texturetable>\n" + kFooter);
}

TEST_F(WriterTest, AFailedNameLookupClosesOnlyAnOpenedTable) {
    Plugin* p = Load(PluginParam("unnamed"));
    ASSERT_NE(p, nullptr);
    // Without debug symbols the first texture's names are not found: the table ends there,
    // and its end tag follows only a begin tag.
    EXPECT_EQ(Written([&](quv::FilePtr f) { return p->WriteResourceTextureTable(f, true); }),
              kHeader + "    <texturetable>\n    </texturetable>\n" + kFooter);
    EXPECT_EQ(Written([&](quv::FilePtr f) { return p->WriteResourceTextureTable(f, false); }),
              kHeader + kFooter);
}

// The names of a widget tree below `root` that a page table holds (template widgets and the
// camera left out), depth first.
void TreeNames(quv::ui::Widget* root, std::vector<uint32_t>* names) {
    for (quv::ui::Widget* child : root->m_children) {
        if (child->m_under_template) continue;
        if (!child->m_parent_protected) names->push_back(child->m_name.GetIDHash());
        TreeNames(child, names);
    }
}

TEST_F(WriterTest, WrittenPagesCompileAndReopenAsTheSameTree) {
    Plugin* p = Load(PluginParam("source", Plugin::Option_ResourceLoadWithDebugSymbol));
    ASSERT_NE(p, nullptr);
    quv::ui::Scene* page = p->PageOpen(IDParam("page_a"), Plugin::PageOpenParam());
    ASSERT_NE(page, nullptr);
    // The environment lists the new scene from the next frame on.
    int frames = 0;
    FramesUntil([&] { return frames++ == 2; });
    const std::string text = Written([&](quv::FilePtr f) { return p->WriteResourceAll(f); });
    const std::string path = ::testing::TempDir() + "/written_page.xml";
    std::ofstream(path) << text;
    rcc::CompileResult compiled = rcc::CompileResource(path);
    ASSERT_EQ(compiled.error, "") << text;
    image = std::move(compiled.rco);
    const Plugin::InitParam again = PluginParamInMemory("again", image);
    Plugin* q = Load(again);
    ASSERT_NE(q, nullptr);
    quv::ui::Scene* reopened = q->PageOpen(IDParam("page_a"), Plugin::PageOpenParam());
    ASSERT_NE(reopened, nullptr) << text;
    std::vector<uint32_t> want, got;
    TreeNames(page, &want);
    TreeNames(reopened, &got);
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(got, want) << text;
    q->PageCloseAll();
}

TEST_F(WriterTest, NothingToWriteGivesHeaderAndFooter) {
    Plugin::InitParam param = PluginParam("empty", 0);
    param.resource_file.clear();
    Plugin* p = Load(param);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Written([&](quv::FilePtr f) { return p->WriteResourceAll(f); }), kHeader + kFooter);
    auto* failing = new RecordingFile;
    failing->fail_at = 0;
    failing->error = -1;
    EXPECT_EQ(p->WriteResourceAll(quv::FilePtr(failing)), -1);
}

}  // namespace
}  // namespace kiv::test
