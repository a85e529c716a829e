// Loopback pages through the build's engine: painted into the plane, repainted after a drag,
// navigated by a touch on a link, and a field filled from the keyboard.
#include <gtest/gtest.h>

#include <kiv/ime_service.h>
#include <kiv/testing.h>
#include <cstring>

#include "../../common/golden_frame.h"
#include "common/webview_edit_ime.h"
#include "web_engine_fixture.h"
#include "widget/w_progress_bar.h"
#include "widget/w_text_box.h"

namespace quv_web_test {
namespace {

using quv::math::v4;
using quv::ui::WebView;

// Pages of coloured bands let a test compute the colour expected at any height: document row y
// lies in band y / 100, and Band() gives that band's colour for both the markup and the check.
class WebEnginePageTest : public WebEngineFixture {
protected:
    // A page of 100-pixel bands, band i coloured Band(i), `bands` of them.
    static std::string BandsPage(int bands, const char* title = "Bands") {
        std::string html =
            "<html><head><title>" + std::string(title) + "</title></head><body style='margin:0'>";
        for (int i = 0; i < bands; ++i) {
            char style[96];
            // The shift drops the alpha byte and leaves RRGGBB for CSS: Band(1) is 0x28EBC8FF and
            // is written as #28ebc8. The text is 51 characters long, well within the buffer.
            std::snprintf(style, sizeof style, "<div style='height:100px;background:#%06x'></div>",
                          unsigned(Band(i) >> 8));
            html += style;
        }
        return html + "</body></html>";
    }
    // Red, green and blue levels that tell the bands apart, opaque (0xRRGGBBAA).
    static uint32_t Band(int i) {
        // Neighbouring bands differ by 200 in blue, far beyond the tolerance of 4 in Shows(), so a
        // view that is off by one band is noticed. Red wraps at 256: band 7 has 280 & 0xFF = 24.
        return uint32_t((i * 40) & 0xFF) << 24 | uint32_t(255 - (i * 20) % 256) << 16 |
               uint32_t((i % 2) * 200) << 8 | 0xFF;
    }
    // The fixture is built anew for each test and its members go after TearDown, so the server is
    // still running while the views are destroyed.
    loopback::Nginx server{loopback::NginxOptions{.access_log = true, .page_types = true}};
};

TEST_F(WebEnginePageTest, APageIsPaintedIntoThePlaneAsItsGoldenFrame) {
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "bands.html", BandsPage(5));  // shorter than the view: no scroll bar
    WebProbe* view = StartView();
    view->LoadUrl(quv::Url(Url(server, "bands.html").c_str()));
    const std::string golden = std::string(KIV_WEB_GOLDEN) + "/bands.png";
    std::vector<uint8_t> rgba(960 * 544 * 4);
    // Copies the current plane into `rgba` and returns it. The plane is looked up at each call, so
    // every comparison sees the latest frame.
    auto plane = [&] {
        const quv::graph::SurfacePtr& s = view->GetWebPlanes().front()->GetSurface();
        // Row by row, because the surface's stride may be wider than the 960 * 4 bytes of a packed
        // row, which is the layout of `rgba`.
        for (int row = 0; row < 544; ++row)
            std::memcpy(&rgba[size_t(row) * 960 * 4], s->GetPagePtr(0) + row * s->GetStride(0),
                        960 * 4);
        return rgba.data();
    };
    // Frames come as the page loads: the last one is the page.
    PumpUntil([&] {
        // The title is tested first, so no frame is compared before the page is known. While
        // golden frames are being updated, one pixel stands in for the comparison: row 450 lies in
        // band 4 (400 to 499), the last one.
        return Title(view) == "Bands" &&
               (kivtest::UpdatingGoldenFrames()
                    ? Shows(view, 10, 450, Band(4))
                    : bool(kivtest::MatchesGoldenFrame(golden, plane(), 960, 544, 6)));
    });
    // The result of the wait is dropped; these two checks repeat its conditions one by one, so a
    // failure tells whether the title or the picture was wrong.
    EXPECT_EQ(Title(view), "Bands");
    EXPECT_TRUE(kivtest::MatchesGoldenFrame(golden, plane(), 960, 544, 6));
}

TEST_F(WebEnginePageTest, ADragMovesTheViewportAndThePageIsRepaintedThere) {
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "tall.html", BandsPage(30));
    WebProbe* view = StartView();
    view->LoadUrl(quv::Url(Url(server, "tall.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, 10, 50, Band(0)); }));
    // Up by 300 in slow steps, then held still, so the view rests where the finger left it.
    Frame({"touch 0 down 1 480 400"});
    // Fifteen moves of 20 pixels, from 380 down to 100, one in each frame.
    for (int y = 380; y >= 100; y -= 20)
        Frame({("touch 0 move 1 480 " + std::to_string(y)).c_str()});
    Frames(10);
    Frame({"touch 0 up 1"});
    // The bound is looser than the 300 pixels of the drag, and the checks below start from the
    // measured offset instead of assuming one.
    const float top = view->GetWebPlanes().front()->GetDocPort().extract_y();
    EXPECT_GT(top, 200);
    // Picks a band whose middle is near the top of the view. With top at 290, int(340) / 100 is
    // band 3; its middle, document row 350, is shown at row 350 - 290 = 60. The row always falls
    // between 1 and 100, so it is inside the view.
    const int band = int(top + 50) / 100;
    EXPECT_TRUE(PumpUntil([&] { return Shows(view, 10, band * 100 + 50 - int(top), Band(band)); }))
        << "top " << top << ": " << std::hex << PlanePixel(view, 10, band * 100 + 50 - int(top));
}

TEST_F(WebEnginePageTest, ATouchOnALinkNavigatesAndTheCompanionsFollow) {
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "first.html",
              "<html><head><title>First</title></head><body style='margin:0'>"
              "<a href='second.html' style='display:block;height:200px;background:#00f'>next</a>"
              "</body></html>");
    WritePage(server.www() / "second.html", BandsPage(2, "Second"));
    WebProbe* view = StartView();
    auto* title = Make<quv_widget_test::TextProbe>(u"", v4(300, 20, 0, 0));
    auto* url_field = Make<quv::ui::TextBox>(u"", v4(300, 20, 0, 0));
    auto* bar = new quv::ui::ProgressBar(scene, nullptr);
    // The companions are registered before the first load, so they are in place for both pages.
    view->RegisterWidget(title, WebView::REGISTER_TITLE_FILED, false);
    view->RegisterWidget(url_field, WebView::REGISTER_URL_FILED, false);
    view->RegisterWidget(bar, WebView::REGISTER_PROGRESSBAR, false);
    view->LoadUrl(quv::Url(Url(server, "first.html").c_str()));
    // Waits for the link's blue as well as the title, since the touch needs the link laid out
    // under it: the link is a block 200 pixels high from the top, and (100, 100) falls inside it.
    ASSERT_TRUE(
        PumpUntil([&] { return Title(view) == "First" && Shows(view, 10, 100, 0x0000FFFF); }));
    Frame({"touch 0 down 1 100 100"});
    Frame({"touch 0 up 1"});
    // The title can change before loading ends, so the bar must also have reached its maximum.
    ASSERT_TRUE(PumpUntil([&] {
        return Title(view) == "Second" &&
               bar->GetValue(quv::ui::ProgressBar::BAR_FORE) == bar->GetMaxValue();
    })) << Title(view);
    EXPECT_EQ(Address(view), Url(server, "second.html"));
    quv::wstring shown;
    title->GetString(shown);
    EXPECT_EQ(shown, u"Second");
    url_field->GetString(shown);
    // Narrowing character by character is enough here, as the expected address is plain ASCII.
    EXPECT_EQ(std::string(shown.begin(), shown.end()), Url(server, "second.html"));
    EXPECT_TRUE(view->CanGoBack());
    const auto log = server.access_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "GET /second.html 200"), log.end());
}

TEST_F(WebEnginePageTest, TheKeyboardTypesIntoTheFocusedField) {
    ASSERT_TRUE(server.running());
    ASSERT_EQ(kivImeServiceStart(), 0);
    WritePage(server.www() / "form.html",
              "<html><head><title>Form</title></head><body><input id='f' value=''></body></html>");
    WebProbe* view = StartView();
    quv::ui::WebViewEditIme bridge;
    view->m_webEditListener = &bridge;
    view->LoadUrl(quv::Url(Url(server, "form.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Form"; }));
    Script(view, "document.getElementById('f').focus()");
    // Focus is given by a script, so it has to travel from the page back to the view. The editing
    // state is 1 once the view knows of it and 2 after the draw below.
    ASSERT_TRUE(PumpUntil([&] { return view->m_web_editing == 1; }));
    quv::graph::DrawInfo info;
    view->OnDraw(info);  // the view opens the keyboard at its next draw
    ASSERT_EQ(view->m_web_editing, 2);
    // The service is asked separately, because the view's own state does not tell whether the
    // keyboard is open yet, and the typing below needs it open.
    ASSERT_TRUE(PumpUntil([] { return kivImeServiceIsOpen() != 0; }));
    ASSERT_EQ(kivTestInput("ime type \"abc\""), 0);
    for (int i = 0; i < 3; ++i) {
        Frame();
        view->Update();  // the keyboard delivers inside the view's update
    }
    // Script() returns nothing from the page, so the field's value is brought out through the
    // title.
    Script(view, "document.title = 'got ' + document.getElementById('f').value");
    EXPECT_TRUE(PumpUntil([&] { return Title(view) == "got abc"; })) << Title(view);
    view->EndEdit();
    kivImeTrellClose();
}

}  // namespace
}  // namespace quv_web_test
