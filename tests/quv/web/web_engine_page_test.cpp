// A loopback page reaching the web view's plane through the build's engine.
#include <gtest/gtest.h>

#include "web_engine_fixture.h"

namespace quv_web_test {
namespace {

class WebEnginePageTest : public WebEngineFixture {};

TEST_F(WebEnginePageTest, ALoopbackPageIsPaintedIntoThePlane) {
    loopback::Nginx server(loopback::NginxOptions{.page_types = true});
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "bands.html",
              "<html><body style='margin:0'><div style='height:100px;background:#ff0000'></div>"
              "<div style='height:100px;background:#00ff00'></div></body></html>");
    WebProbe* view = StartView();
    view->LoadUrl(quv::Url(Url(server, "bands.html").c_str()));
    EXPECT_TRUE(PumpUntil([&] {
        return Shows(view, 10, 50, 0xFF0000FF) && Shows(view, 10, 150, 0x00FF00FF);
    })) << std::hex
        << PlanePixel(view, 10, 50) << " " << PlanePixel(view, 10, 150);
}

}  // namespace
}  // namespace quv_web_test
