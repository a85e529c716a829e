// The map's compiled page ("page_map": one "mapview" over the screen), opened through the
// application object on the headless host, with its map view at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework_fixture.h"
#include "page_script.h"
#include "toplevel/plugin.h"
#include "widget/w_map.h"
#include "widget/w_scene.h"

namespace quv_map_test {

// A script line for the front panel at scene point (x, y).
inline std::string Touch(const char* what, int x, int y) {
    return "touch 0 " + std::string(what) + " 0 " + std::to_string(480 + x) + " " +
           std::to_string(272 - y);
}

class MapPageFixture : public kiv::test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Start();
        quv::Plugin::InitParam p;
        p.name = "map_page";
        p.resource_file = "host0:map/map_page_plugin.rco";
        p.option = quv::Plugin::Option_Default;
        plugin = Load(p);
        ASSERT_NE(plugin, nullptr);
        page = plugin->PageOpen(quv::IDParam("page_map"), quv::Plugin::PageOpenParam());
        ASSERT_NE(page, nullptr);
        quv::ui::Widget* w = page->FindChild(quv::IDParam("map"), quv::ui::Widget::FIND_RECURSIVE);
        ASSERT_TRUE(w && w->IsInherit(quv::ui::MapView::TypeName()));
        map = static_cast<quv::ui::MapView*>(w);
    }
    void Run(kiv::test::ScriptLines lines, int last) {
        kiv::test::RunFramesWithScript(fw.get(), std::move(lines), last);
    }
    quv::Plugin* plugin = nullptr;
    quv::ui::Scene* page = nullptr;
    // A widget of the page: it goes with the framework, its core joining its last status
    // thread then.
    quv::ui::MapView* map = nullptr;
};

}  // namespace quv_map_test
