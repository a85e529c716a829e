// A component's extension objects through the build's engine: pages of the web root that the
// handler accepts reach it through their objects; other pages neither see the objects nor get
// through by posting themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web_engine_fixture.h"

namespace quv_web_test {
namespace {

// One object "Probe" with the property "value" and the method "ping", for pages whose address
// ends in "/objects.html".
struct ProbeObjects : WbcJSPrivilegeExtObjectHandler {
    // copy() writes no terminator; the trailing () of the new zeroes the array, and its extra
    // element ends the string. The struct keeps no pointer to the array once it is handed out.
    static char16_t* Name(const std::u16string& text) {
        auto* name = new char16_t[text.size() + 1]();
        text.copy(name, text.size());
        return name;
    }
    // A null pointer gives an empty string. Each UTF-16 unit outside ASCII becomes one '?', so a
    // character held as a surrogate pair shows as two.
    static std::string Narrow(const char16_t* text) {
        std::string out;
        for (; text && *text; ++text) out += *text < 0x80 ? char(*text) : '?';
        return out;
    }
    int32_t declareObject(char16_t** objects, int32_t* count) override {
        objects[0] = Name(u"Probe");
        *count = 1;
        return 0;
    }
    // Properties and methods are numbered apart, each from 0: "value" is property 0 and "ping" is
    // method 0 of object 0, hence both "set 0 0" and "call 0 0" in the expected lines.
    int32_t declareProperty(int32_t, char16_t** properties, char16_t** methods) override {
        properties[0] = Name(u"value");
        methods[0] = Name(u"ping");
        return 0;
    }
    bool auth(int32_t, const char16_t* url, bool) override {
        const std::string address = Narrow(url);
        asked.push_back(address);
        const std::string tail = "/objects.html";
        return address.size() >= tail.size() &&
               address.compare(address.size() - tail.size(), tail.size(), tail) == 0;
    }
    // Only records the value that `v` arrives with and writes nothing back, so what the page reads
    // is not chosen here.
    void getProperty(int32_t o, int32_t p, WbcJSPrivilegeExtObjectVariant* v) override {
        lines.push_back("get " + std::to_string(o) + " " + std::to_string(p) + " " +
                        Narrow(v->getValue()));
    }
    void setProperty(int32_t o, int32_t p, const WbcJSPrivilegeExtObjectVariant* v) override {
        lines.push_back("set " + std::to_string(o) + " " + std::to_string(p) + " " +
                        Narrow(v->getValue()));
    }
    void invokeMethod(int32_t o, int32_t m, WbcJSPrivilegeExtObjectVariant* v) override {
        lines.push_back("call " + std::to_string(o) + " " + std::to_string(m) + " " +
                        Narrow(v->getValue()));
    }
    std::vector<std::string> lines, asked;
};

class WebEngineObjectsTest : public WebEngineFixture {};

TEST_F(WebEngineObjectsTest, AnAcceptedPageReportsThroughItsObjectsAndOthersDoNotGetThrough) {
    loopback::Nginx server{loopback::NginxOptions{.page_types = true}};
    ASSERT_TRUE(server.running());
    WritePage(
        web_root.path() / "sub" / "objects.html",
        "<html><body><script>Probe.value = 'hello'; Probe.ping(42);"
        "document.title = 'seen ' + typeof Probe + ' ' + Probe.value;</script></body></html>");
    // This page skips the object and posts a message by hand, with the numbers of Probe's "value".
    // If it got through, the handler would log a fourth line.
    WritePage(server.www() / "other.html",
              "<html><body><script>document.title = 'seen ' + typeof Probe;"
              "window.webkit.messageHandlers.kivobjects.postMessage({o: 0, p: 0, v: 'forged'});"
              "</script></body></html>");
    WebProbe* view = StartView();
    ProbeObjects objects;
    ASSERT_EQ(view->SetJavaScriptExternalObjectHandler(&objects), 0);

    // The map page's style of address: from the web root, '\' read as '/'.
    view->LoadUrl(quv::Url("file:///sub\\objects.html"));
    // The read is answered at once in the page, and the handler hears of it.
    ASSERT_TRUE(PumpUntil([&] {
        // The title and the handler's lines are separate signs of progress, so the wait ends only
        // when both are there.
        return Title(view) == "seen object hello" && objects.lines.size() == 3;
    })) << Title(view)
        << " " << ::testing::PrintToString(objects.lines);
    EXPECT_EQ(objects.lines,
              (std::vector<std::string>{"set 0 0 hello", "call 0 0 42", "get 0 0 hello"}));
    EXPECT_EQ(Address(view), "file:///sub/objects.html");
    EXPECT_NE(std::find(objects.asked.begin(), objects.asked.end(), "file:///sub/objects.html"),
              objects.asked.end());

    view->LoadUrl(quv::Url(Url(server, "other.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "seen undefined"; })) << Title(view);
    // The title is set before the message is posted, so a forged one could still be on its way.
    // This wait always runs its full 200 ms, and its false result is dropped.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(objects.lines.size(), 3u) << objects.lines.back();
    // TearDown destroys the view after this body returns, when the local `objects` is already
    // gone, so the view must give up the pointer first.
    view->SetJavaScriptExternalObjectHandler(nullptr);
}

TEST_F(WebEngineObjectsTest, FileAddressesOutsideTheWebRootAreNotOpened) {
    WritePage(web_root.path() / "inside.html",
              "<html><head><title>Inside</title></head><body></body></html>");
    WebProbe* view = StartView();
    // The refusal is the return value of LoadUrl itself, so nothing has to be pumped. The load
    // after it shows that the same view still opens a page inside the root.
    EXPECT_EQ(view->LoadUrl(quv::Url("file:///../etc/hostname")), KIV_WBC_ERROR_REFUSED);
    EXPECT_EQ(view->LoadUrl(quv::Url("file:///inside.html")), 0);
    EXPECT_TRUE(PumpUntil([&] { return Title(view) == "Inside"; })) << Title(view);
}

}  // namespace
}  // namespace quv_web_test
