// Resource text written back from a plugin: the texture table with debug names and added
// textures, a failed name lookup that closes only an opened table, and a plugin with nothing
// to write.
#include <gtest/gtest.h>

#include <string>

#include "framework_fixture.h"
#include "param_fixture.h"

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

TEST_F(WriterTest, NothingToWriteGivesHeaderAndFooter) {
    Plugin::InitParam param = PluginParam("empty", 0);
    param.init_func = nullptr;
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
