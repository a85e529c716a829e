// The UI archive the program carries (made at build time): every resource the reader's
// description declares loads through the real resource factory, as a ready texture or font.
#include <fstream>
#include <regex>
#include <sstream>

#include "Archive/ArchiveManager.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Resources/SyncLoader.h"
#include "Ui/ResourceFactory.h"
#include "ui_renderer_fixture.h"

// Registers the archive built into the program as an in-memory archive, gives its id to the
// front-end manager, and then creates, loads, checks and drops one resource after another. The
// paths come from frontend.xml, read as plain text with a regular expression, so the description
// is never parsed into gadgets here. The archive manager exists for one test: SetUp makes it after
// the base fixture is up, and TearDown drops it before the base fixture goes.
extern const unsigned char g_vesquithUiArchive[];
extern const unsigned int g_vesquithUiArchive_size;

namespace ui_render_test {
namespace {

class UiArchiveTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_servers.PushFileServerType(0);
        m_archives = std::make_unique<ArchiveManager>();
        ArchiveRegisterRequest request;
        request.Initialise("ui.lodex", nullptr);
        // The cast only fits the parameter type. The array itself is const, so nothing may write
        // through this pointer.
        request.LoadFromMemory(
            const_cast<char*>(reinterpret_cast<char const*>(g_vesquithUiArchive)),
            g_vesquithUiArchive_size);
        m_id = m_archives->Register(request, true);
        ASSERT_TRUE(ArchiveManager::IsValidArchiveId(m_id));
        frontend.SetUiArchiveId(m_id);
    }
    void TearDown() override {
        m_archives.reset();  // every queued load ends first
        RendererTest::TearDown();
    }

    FileServerStack m_servers;
    FileManager m_files;
    SyncLoader m_loader;
    std::unique_ptr<ArchiveManager> m_archives;
    int m_id = -1;
};

TEST_F(UiArchiveTest, EveryResourceOfTheReaderDescriptionLoads) {
    std::ifstream in(std::string(KIV_UI_DATA) + "/frontend/frontend.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string description = text.str();
    ResourceFactory factory;
    UiResources::IManager* manager = factory.CreateManager();
    ASSERT_NE(manager, nullptr);
    // Group 1 is the kind and group 2 the path. The two attributes must stand in this order with
    // one space between them, or the element is passed over.
    const std::regex resource("type=\"(texture|font)\" path=\"([^\"]+)\"");
    // Counts the matches so that an unreadable description cannot pass: an empty text gives no
    // matches, the loop checks nothing, and the minimum at the end fails.
    int loaded = 0;
    for (std::sregex_iterator it(description.begin(), description.end(), resource), end; it != end;
         ++it) {
        const std::string type = (*it)[1], path = (*it)[2];
        SCOPED_TRACE(path);
        UiResources::IResource* handle = manager->CreateResource(type.c_str(), path.c_str());
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(handle->Load());
        if (type == "texture") {
            auto* texture = static_cast<Texture*>(handle->Get());
            ASSERT_NE(texture, nullptr);
            EXPECT_TRUE(texture->IsReady());
        } else {
            auto* font = static_cast<Font*>(handle->Get());
            ASSERT_NE(font, nullptr);
            EXPECT_TRUE(font->IsReady());
        }
        manager->DropResource(handle);
        ++loaded;
    }
    factory.ReleaseManager(manager);
    EXPECT_GE(loaded, 37);  // the frame's shared resources: 32 textures and 5 fonts
}

}  // namespace
}  // namespace ui_render_test
