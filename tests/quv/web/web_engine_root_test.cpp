// Pages of the web root through the build's engine: every kind of load a page makes stays
// inside the real web root (links, absolute "file:" addresses and "../" paths out of it are
// refused), frames navigate within themselves, and pages are typed by their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "web_engine_fixture.h"

namespace quv_web_test {
namespace {

namespace fs = std::filesystem;

class WebEngineRootTest : public WebEngineFixture {
protected:
    // The same files inside the root ("in/") and outside it, and a link in the root to the
    // outside folder ("out/") and to one outside page ("linked.html").
    void SetUp() override {
        WebEngineFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const fs::path& folder : {web_root.path() / "in", outside.path()}) {
            WritePage(folder / "probe.js", "window.ran = true;");
            WritePage(folder / "probe.css", "#probe { width: 123px; }");
            WritePage(folder / "probe.svg",
                      "<svg xmlns='http://www.w3.org/2000/svg' width='7' height='5'>"
                      "<rect width='7' height='5' fill='red'/></svg>");
            WritePage(folder / "probe.html",
                      "<html><head><title>Probe</title></head><body><p id='probe'>probe</p>"
                      "</body></html>");
            WritePage(folder / "probe.txt", "probe text");
            fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder / "probe.ttf");
        }
        fs::create_directory_symlink(outside.path(), web_root.path() / "out");
        fs::create_symlink(outside.path() / "probe.html", web_root.path() / "linked.html");
        fs::create_symlink("in/probe.html", web_root.path() / "inner_link.html");
    }

    // Loads the host address `address` and waits until the engine has finished with it.
    bool Load(WebProbe* view, DelegateLog& delegate, const std::string& address) {
        delegate.lines.clear();
        view->LoadUrl(quv::Url(address.c_str()));
        return PumpUntil([&] { return delegate.Has("finish"); });
    }

    loopback::TempFolder outside;
};

// A kind of load: a page written from `body` reports in its title, once everything it loads
// is in, whether `check` (an expression, or a promise of one) found the file at REF loaded.
struct Kind {
    const char* name;
    const char* extension;
    const char* body;   // the markup that loads REF
    const char* check;  // run after the page's load event; may be a promise
};

const Kind kKinds[] = {
    {"script", "js", "<script src='REF'></script>", "window.ran === true"},
    {"style", "css", "<link rel='stylesheet' href='REF'><div id='probe'></div>",
     "getComputedStyle(document.getElementById('probe')).width === '123px'"},
    {"image", "svg", "<img id='i' src='REF'>", "document.getElementById('i').naturalWidth === 7"},
    {"frame", "html", "<iframe src='REF'></iframe>",
     "(() => { try { return !!frames[0].document.getElementById('probe'); }"
     " catch (e) { return false; } })()"},
    {"xhr", "txt", "",
     "(() => { try { const x = new XMLHttpRequest(); x.open('GET', 'REF', false); x.send();"
     " return x.responseText === 'probe text'; } catch (e) { return false; } })()"},
    {"fetch", "txt", "",
     "fetch('REF').then(r => r.text()).then(t => t === 'probe text', () => false)"},
    {"font", "ttf", "", "new FontFace('probe', 'url(REF)').load().then(() => true, () => false)"},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(WebEngineRootTest, EveryKindOfLoadReachesFilesInsideTheRealRootOnly) {
    // How a page names the probe file: inside the root, or outside it by an absolute "file:"
    // address, by enough "../" to climb out, and through a link in the root.
    std::string climb;
    for (int i = 0; i < 12; ++i) climb += "../";
    struct Reference {
        const char* name;
        std::string address;
        bool loads;
    };
    const Reference references[] = {
        {"inside", "in/probe.", true},
        {"absolute", "file://" + outside.path().string() + "/probe.", false},
        {"climbing", climb + outside.path().string().substr(1) + "/probe.", false},
        {"linked", "out/probe.", false},
    };
    WebProbe* view = StartView();
    DelegateLog delegate;
    view->SetWebViewDelegate(&delegate);
    for (const Kind& kind : kKinds) {
        for (const Reference& reference : references) {
            const std::string page = std::string(kind.name) + "_" + reference.name + ".html";
            SCOPED_TRACE(page);
            const std::string ref = reference.address + kind.extension;
            WritePage(web_root.path() / page, "<html><head><title>loading</title></head><body>" +
                                                  Replace(kind.body, "REF", ref) +
                                                  "<script>window.addEventListener('load', () => {"
                                                  " Promise.resolve(" +
                                                  Replace(kind.check, "REF", ref) +
                                                  ").then(ok => { document.title = '" + page +
                                                  " ' + (ok ? 'loaded' : 'refused'); }); });"
                                                  "</script></body></html>");
            view->LoadUrl(quv::Url(("file:///" + page).c_str()));
            ASSERT_TRUE(PumpUntil([&] {
                return Title(view) == page + " loaded" || Title(view) == page + " refused";
            })) << Title(view);
            EXPECT_EQ(Title(view), page + (reference.loads ? " loaded" : " refused"));
            // A frame loads inside its page: the view stays on the page.
            EXPECT_EQ(Address(view), "file:///" + page);
        }
    }
    view->SetWebViewDelegate(nullptr);
}

TEST_F(WebEngineRootTest, APageIsOpenedThroughALinkOnlyWhenItsFileIsInsideTheRoot) {
    struct Case {
        const char* address;
        bool shown;
    };
    const Case cases[] = {
        {"file:///in/probe.html", true}, {"file:///inner_link.html", true},
        {"file:///linked.html", false},  {"file:///out/probe.html", false},
        {"file:///missing.html", false},
    };
    WebProbe* view = StartView();
    DelegateLog delegate;
    view->SetWebViewDelegate(&delegate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Each load starts from a page of another title.
        WritePage(web_root.path() / "start.html", "<title>Start</title>");
        ASSERT_TRUE(Load(view, delegate, "file:///start.html"));
        ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Start"; })) << Title(view);
        if (c.shown) {
            view->LoadUrl(quv::Url(c.address));
            EXPECT_TRUE(PumpUntil([&] { return Title(view) == "Probe"; })) << Title(view);
        } else {
            ASSERT_TRUE(Load(view, delegate, c.address));
            EXPECT_NE(Title(view), "Probe");
        }
    }
    view->SetWebViewDelegate(nullptr);
}

TEST_F(WebEngineRootTest, AFrameNavigatesWithinItselfAndNeverTheView) {
    WritePage(web_root.path() / "framed.html",
              "<html><head><title>Framed</title></head><body>"
              "<iframe src='frames/first.html'></iframe></body></html>");
    WritePage(web_root.path() / "frames" / "first.html",
              "<script>location.href = 'second.html';</script>");
    WritePage(web_root.path() / "frames" / "second.html",
              "<script>parent.document.title = 'second in ' + parent.frames[0].location.pathname;"
              "</script>");
    WebProbe* view = StartView();
    view->LoadUrl(quv::Url("file:///framed.html"));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "second in /frames/second.html"; }))
        << Title(view);
    EXPECT_EQ(Address(view), "file:///framed.html");
}

// Pages named ".html" are HTML whatever their prologue says, and ".xhtml" ones XHTML: each
// shows its title, its heading as a heading, its list as a list and all of its text.
TEST_F(WebEngineRootTest, PagesAreTypedByTheirNames) {
    const std::string body = "<body><h1>Heading</h1><ul><li>one</li><li>two</li></ul><p>before";
    const char* xhtml_doctype =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    struct Case {
        const char* name;
        std::string page;
        const char* type;
    };
    const Case cases[] = {
        {"declared.html",
         std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + xhtml_doctype +
             "<html><head><title>Reference</title></head>" + body + "<br/>after</p></body></html>",
         "text/html"},
        {"doctype.html",
         xhtml_doctype + std::string("<html><head><title>Reference</title></head>") + body +
             "<br/>after</p></body></html>",
         "text/html"},
        {"namespaced.html",
         xhtml_doctype +
             std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Reference"
                         "</title></head>") +
             body + "<br/>after</p></body></html>",
         "text/html"},
        {"transitional.html",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
         "<html><head><title>Reference</title></head>" +
             body + "<br>&nbsp;after</p></body></html>",
         "text/html"},
        {"strict.xhtml",
         xhtml_doctype +
             std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Reference"
                         "</title></head>") +
             body + "<br/>after</p></body></html>",
         "application/xhtml+xml"},
    };
    WebProbe* view = StartView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePage(web_root.path() / c.name, c.page);
        view->LoadUrl(quv::Url((std::string("file:///") + c.name).c_str()));
        ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Reference"; })) << Title(view);
        // Read once the whole page is in.
        Script(view,
               "(() => { const report = () => {"
               " const style = (s) => { const e = document.querySelector(s);"
               " return e ? getComputedStyle(e) : {display: 'missing', fontSize: '0'}; };"
               " const h = style('h1'), li = style('li');"
               " document.title = [document.contentType, h.display,"
               " parseFloat(h.fontSize) > 20 ? 'large' : 'small', li.display,"
               " /before\\s*after/.test(document.body.textContent) ? 'whole' : 'cut'].join(' '); };"
               " if (document.readyState === 'complete') report();"
               " else addEventListener('load', report); })()");
        ASSERT_TRUE(PumpUntil([&] { return Title(view) != "Reference"; })) << Title(view);
        EXPECT_EQ(Title(view), std::string(c.type) + " block large list-item whole");
    }
}

}  // namespace
}  // namespace quv_web_test
