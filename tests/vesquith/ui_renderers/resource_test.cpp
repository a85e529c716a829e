// UI resources: refused over-long types and paths, nothing before loading, and loads that fail
// without an archive manager or a registered UI archive.
#include <string>

#include "Ui/ResourceFactory.h"
#include "ui_renderer_fixture.h"

namespace ui_render_test {
namespace {

// Checks resource creation and loading without a usable archive. Managers make a resource from a
// type and a path, refuse a type of 30 characters or a path of 50 by returning null, and take back
// through DropResource what they made.
TEST_F(RendererTest, ResourcesRefuseOverLongTextsAndGiveNothingBeforeLoading) {
    ResourceFactory factory;
    UiResources::IManager* manager = factory.CreateManager();
    ASSERT_NE(manager, nullptr);
    const struct {
        std::string type, path;
        bool made;
    } rows[] = {{"texture", "textures/busy.dds", true},
                {std::string(29, 't'), "p", true},
                {std::string(30, 't'), "p", false},
                {"font", std::string(49, 'p'), true},
                {"font", std::string(50, 'p'), false}};
    for (auto const& row : rows) {
        // The trace packs both lengths into one number: type length times 100 plus path length, so
        // the refused type row reads 3001 and the refused path row 450.
        SCOPED_TRACE(row.type.size() * 100 + row.path.size());
        UiResources::IResource* resource =
            manager->CreateResource(row.type.c_str(), row.path.c_str());
        EXPECT_EQ(resource != nullptr, row.made);
        if (!resource) continue;
        EXPECT_EQ(resource->Get(), nullptr) << "nothing before Load";
        manager->DropResource(resource);
    }
    factory.ReleaseManager(manager);
}

TEST_F(RendererTest, LoadsWithoutAnArchiveEndAsFailures) {
    ViewerResourceManager manager(nullptr);
    for (const char* type : {"texture", "font", "raw"}) {
        SCOPED_TRACE(type);
        UiResources::IResource* resource = manager.CreateResource(type, "missing/file");
        ASSERT_NE(resource, nullptr);
        // A failed load leaves the resource empty but alive, so it still has to be dropped
        // afterwards.
        EXPECT_FALSE(resource->Load());
        EXPECT_EQ(resource->Get(), nullptr);
        manager.DropResource(resource);
    }
}

}  // namespace
}  // namespace ui_render_test
