// The map tests' scene: the web view fixture with a browser component that keeps every text
// it is asked to load in full, and status records that can be waited on.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../common/wbc_ext_page.h"
#include "../widget/web_fixture.h"
#include "mapcore/MapCore.h"
#include "mapcore/common/src/sync/MapObject.h"

namespace quv_map_test {

// The recording component, keeping whole load texts (the log keeps their start only).
struct FullComponent : kiv_test::WbcRecorder::Component {
    using Component::Component;
    int32_t loadUrl(const char* u, uint32_t n) override {
        loads.emplace_back(u, n);
        return Component::loadUrl(u, n);
    }
    std::vector<std::string> loads;
};

using TextValue = kiv_test::WbcTextValue;

class MapFixture : public quv_widget_test::WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        Map::Ui::common::MapObjectResolver::Clear();
    }
    void TearDown() override {
        Map::Ui::common::MapObjectResolver::Clear();
        WebFixture::TearDown();
    }

    static bool WaitReady(const Map::common::MapStatus& status) {
        for (int i = 0; i < 2000 && status.Status.load() != Map::common::MapNetStatusReady; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return status.Status.load() == Map::common::MapNetStatusReady;
    }

    // The call the encoder makes of `param` now.
    static std::string Call(const Map::core::JsonCommonParam& param) {
        Map::core::JsonEncoder encoder;
        char* text = encoder.Encode(&param);
        std::string out = text ? text : "";
        delete[] text;
        return out;
    }

    FullComponent component{&engine};
};

}  // namespace quv_map_test
