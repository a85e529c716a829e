// Plugins loaded and unloaded as jobs: construction from a file or from memory, textures,
// heaps and pools, arguments and callbacks, by-name unloads, failed requests and the common
// resource with its fallbacks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework_fixture.h"
#include "graphics/graphmem/graph_mem.h"
#include "graphics/surface/surface_pool.h"
#include "job/job_queue.h"
#include "toplevel/plugin_mochi_cursor.h"
#include "widget/w_group.h"

namespace kiv::test {
namespace {

using quv::Framework;
using quv::IDParam;
using quv::Plugin;

std::vector<std::string> g_events;

void RecordUnload(const char* name) {
    g_events.push_back(std::string("unloaded ") + name);
}

std::vector<char> ReadRunRootFile(const char* relative) {
    std::ifstream in(std::string(std::getenv("KIV_ROOT")) + "/" + relative, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

class PluginTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_events.clear();
        Start();
    }
    // A resource image in memory stays the caller's and outlives the plugins made from it.
    std::vector<char> image;
};

TEST_F(PluginTest, DefaultOptionLoadsEveryTextureAtConstructionAndKeepsThem) {
    Plugin* p = Load(PluginParam("p"));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetResource(), nullptr);
    EXPECT_EQ(p->GetDrawPriority(), 100);
    EXPECT_EQ(p->GetLocale(), fw->GetLocale());
    EXPECT_EQ(p->GetSurfacePool(), quv::gutil::GetDefaultSurfacePool());
    EXPECT_EQ(p->surface_table.size(), 4u);
    quv::graph::SurfacePtr a = p->GetTexture(IDParam("tex_plain"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), p->GetTexture(IDParam("tex_plain")).get());
    EXPECT_EQ(std::u16string(p->GetString(IDParam("msg_hello"))), u"Hello");
}

TEST_F(PluginTest, OptionZeroLoadsTexturesOnUseWithoutRememberingThem) {
    Plugin* p = Load(PluginParam("p", 0));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->surface_table.empty());
    quv::graph::SurfacePtr a = p->GetTexture(IDParam("tex_plain"));
    quv::graph::SurfacePtr b = p->GetTexture(IDParam("tex_plain"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(p->surface_table.empty());
}

TEST_F(PluginTest, CompressedTexturesOnlyUnderExactlyOn) {
    Plugin* p = Load(PluginParam("p", 0));
    ASSERT_NE(p, nullptr);
    // "on" is compressed by the resource compiler and inflated here; the others are stored as
    // they are and loaded as uncompressed.
    for (const char* id : {"tex_plain", "tex_packed", "tex_capital", "tex_suffixed"}) {
        SCOPED_TRACE(id);
        quv::graph::SurfacePtr s = p->GetTexture(IDParam(id));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_width, 8);
        EXPECT_EQ(s->m_height, 4);
    }
    EXPECT_FALSE(p->GetTexture(IDParam("tex_none")));
}

TEST_F(PluginTest, ResourceInMemoryWinsOverTheFile) {
    image = ReadRunRootFile("host0/appmodel/framework_test_plugin.rco");
    ASSERT_FALSE(image.empty());
    Plugin::InitParam param = PluginParam("mem");
    param.resource_file = "host0:appmodel/no_such_file.rco";
    param.resource_data = image.data();
    param.resource_data_size = uint32_t(image.size());
    Plugin* p = Load(param);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetResource(), nullptr);
    EXPECT_EQ(p->surface_table.size(), 4u);
    EXPECT_EQ(std::u16string(p->GetString(IDParam("msg_hello"))), u"Hello");

    param.resource_data = nullptr;
    Plugin* missing = Load([&] {
        Plugin::InitParam q = param;
        q.name = "missing";
        return q;
    }());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetResource(), nullptr);
}

TEST_F(PluginTest, OwnPoolIsMadeAndFreedWithThePluginACallersPoolIsKept) {
    Plugin::InitParam own = PluginParam("own");
    own.set_param_func = [](Plugin::InitParam2* p) {
        p->surface_pool_size = 0x100000;
        p->draw_priority = 7;
    };
    Plugin* p = Load(own);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->GetSurfacePool(), quv::gutil::GetDefaultSurfacePool());
    EXPECT_NE(p->surface_pool_addr, nullptr);
    EXPECT_EQ(p->GetDrawPriority(), 7);

    void* block = quv::GraphMem::AllocOSMemory(quv::GraphMem::DeviceType_SystemMemory, 0x100000);
    auto* pool = new quv::graph::SurfacePool(block, 0x100000, "callers");
    Plugin::InitParam given = PluginParam("given");
    given.surface_pool = pool;
    Plugin* q = Load(given);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetSurfacePool(), pool);
    EXPECT_EQ(q->surface_pool_addr, nullptr);
    Plugin::UnloadAsync(p, RecordUnload, 0);
    Plugin::UnloadAsync(q, RecordUnload, 0);
    ASSERT_TRUE(FramesUntil([] { return g_events.size() == 2; }));
    // The caller's pool outlives the plugin that drew from it.
    delete pool;
    quv::GraphMem::FreeOSMemory(quv::GraphMem::DeviceType_SystemMemory, block);
}

TEST_F(PluginTest, ArgumentsNotifyAndUnloadCallbacks) {
    Plugin::InitParam param = PluginParam("args");
    param.arguments["count"] = Plugin::Argument(5);
    param.arguments["ratio"] = Plugin::Argument::Float(2.9f);
    param.arguments["back"] = Plugin::Argument::Float(-2.9f);
    param.arguments["name"] = Plugin::Argument::String("abc");
    static int notified = 0;
    notified = 0;
    param.notify_callback = [](int32_t status, void* data) {
        notified += status;
        EXPECT_EQ(data, &g_events);
    };
    param.unload_callback = [](void* data) {
        static_cast<std::vector<std::string>*>(data)->push_back("unload callback");
    };
    param.param = &g_events;
    Plugin* p = Load(param);
    ASSERT_NE(p, nullptr);
    bool exist = true;
    EXPECT_EQ(int32_t(p->GetArg("missing", &exist)), 0);
    EXPECT_FALSE(exist);
    EXPECT_EQ(int32_t(p->GetArg("ratio", &exist)), 2);
    EXPECT_TRUE(exist);
    EXPECT_EQ(int32_t(p->GetArg("back", nullptr)), -2);
    EXPECT_EQ(float(p->GetArg("count", nullptr)), 5.0f);
    EXPECT_EQ(quv::string(p->GetArg("name", nullptr)), "abc");
    EXPECT_EQ(quv::string(p->GetArg("count", nullptr)), "");
    p->AppendNotifyCallback(param.notify_callback);
    p->Notify(3);
    EXPECT_EQ(notified, 6);
    p->RemoveNotifyCallback(param.notify_callback);
    p->Notify(3);
    EXPECT_EQ(notified, 6);
    int table = 0;
    p->SetInterface(2, &table);
    EXPECT_EQ(p->GetInterface(2), &table);
    EXPECT_EQ(p->GetInterface(3), nullptr);
    Plugin::UnloadAsync(p, RecordUnload, 0);
    EXPECT_EQ(Plugin::Find("args"), nullptr);
    ASSERT_TRUE(FramesUntil([] { return g_events.size() == 2; }));
    EXPECT_EQ(g_events, (std::vector<std::string>{"unload callback", "unloaded args"}));
}

TEST_F(PluginTest, UnloadByNameWhileTheLoadIsQueuedRunsInRequestOrder) {
    Plugin::LoadAsync(PluginParam("late"), nullptr, 0);
    Plugin::UnloadAsync("late", RecordUnload, 0);
    Plugin::UnloadAsync("nobody", RecordUnload, 0);
    ASSERT_TRUE(FramesUntil([&] { return !g_events.empty() && fw->GetLoadingPluginCount() == 0; }));
    ASSERT_TRUE(FramesUntil([] { return quv::job::JobQueue::DefaultQueue()->NumItems() == 0; }));
    EXPECT_EQ(g_events, (std::vector<std::string>{"unloaded late"}));
    EXPECT_TRUE(fw->GetPlugins().empty());
}

TEST_F(PluginTest, AnUnservedLoadAndANullPluginLeaveNoCountBehind) {
    // Without a default queue the request cannot be queued.
    quv::job::JobQueue::Exit();
    Plugin::LoadAsync(PluginParam("lost"), nullptr, 0);
    EXPECT_EQ(fw->GetLoadingPluginCount(), 0);
    fw->JobInit();
    // A load whose plugin could not be made is neither listed nor started.
    fw->LoadInitAction();
    auto* data = new Framework::ConstructPluginData;
    data->framework = fw.get();
    data->finish_callback = [](Plugin*) { g_events.push_back("started"); };
    fw->LoadFinishedAction(data);
    EXPECT_EQ(fw->GetLoadingPluginCount(), 0);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(fw->GetPlugins().empty());
    EXPECT_NE(Load(PluginParam("made")), nullptr);
    EXPECT_EQ(fw->GetLoadingPluginCount(), 0);
}

TEST_F(PluginTest, CommonResourceServesFallbacksAndTheCursorParts) {
    EXPECT_EQ(std::u16string(Framework::GetCommonString(IDParam("_common_string_ok"))), u"");
    EXPECT_EQ(fw->SetCommonResourceLocale(quv::Locale_FR), -1);
    EXPECT_EQ(fw->GetCommonResourceLocale(), fw->GetLocale());
    std::vector<quv::string> ids;
    EXPECT_EQ(Framework::GetCommonResourceTextures(&ids), -1);
    static bool loaded = false;
    loaded = false;
    fw->LoadCommonResourceAsync("vs0:trell/common/common_resource.rco", [] { loaded = true; });
    ASSERT_TRUE(FramesUntil([] { return loaded; }));
    Plugin* common = fw->GetCommonResourcePlugin();
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(common->IsCommonResource());
    FileStandInStyles(common);
    Plugin* p = Load(PluginParam("p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::u16string(p->GetString(IDParam("_common_string_cancel"))), u"Cancel");
    EXPECT_EQ(std::u16string(common->GetString(IDParam("msg_hello"))), u"");
    EXPECT_EQ(fw->SetCommonResourceLocale(quv::Locale_FR), 0);
    EXPECT_EQ(std::u16string(p->GetString(IDParam("_common_string_cancel"))), u"Annuler");

    quv::ui::Group cursor(nullptr, nullptr);
    quv::ui::Widget* parts[3] = {};
    ASSERT_TRUE(quv::mochi_cursor::InitParts(&cursor, parts));
    for (quv::ui::Widget* part : parts) EXPECT_NE(part, nullptr);

    static bool unloaded = false;
    unloaded = false;
    fw->UnLoadCommonResourceAsync([] { unloaded = true; });
    ASSERT_TRUE(FramesUntil([] { return unloaded; }));
    EXPECT_EQ(fw->GetCommonResourcePlugin(), nullptr);
    // The cursor keeps no way back to the freed plugin.
    EXPECT_EQ(quv::mochi_cursor::PartsSource(), nullptr);
    EXPECT_FALSE(quv::mochi_cursor::InitParts(&cursor, parts));
    EXPECT_EQ(std::u16string(p->GetString(IDParam("_common_string_cancel"))), u"");
}

TEST_F(PluginTest, AddedTexturesBySuffix) {
    Plugin* p = Load(PluginParam("p", 0));
    ASSERT_NE(p, nullptr);
    struct Row {
        const char* path;
        int32_t want;
    };
    for (const Row& row :
         {Row{"host0:appmodel/texture_added.PNG", 0}, Row{"host0:appmodel/texture_added.jpeg", -1},
          Row{"host0:appmodel/dir.png/file", -1}, Row{"host0:appmodel/missing.png", -1},
          Row{nullptr, -1}}) {
        SCOPED_TRACE(row.path ? row.path : "null");
        EXPECT_EQ(p->AddResourceTexture(IDParam("added"), row.path, "art/added.png"), row.want);
    }
    ASSERT_TRUE(p->GetTexture(IDParam("added")));
    EXPECT_EQ(p->GetTexture(IDParam("added"))->m_width, 4);
    EXPECT_TRUE(p->IsRegisteredID(IDParam("added")));
    std::vector<quv::string> ids;
    EXPECT_EQ(p->GetResourceTextures(&ids), 0);
    EXPECT_EQ(ids, std::vector<quv::string>{"added"});
    EXPECT_EQ(p->GetResourceTextures(nullptr), -1);
}

}  // namespace
}  // namespace kiv::test
