// What a page asks of the host through the build's engine: a script dialog held until the
// program's dialog answers, authentication answered without a dialog, a self-signed
// certificate and a download refused.
#include <gtest/gtest.h>

#include "../../common/self_signed_cert.h"
#include "web_engine_fixture.h"

namespace quv_web_test {
namespace {

class WebEngineRequestTest : public WebEngineFixture {
protected:
    // Compares whole lines, status included, so a 401 for a path does not count as its 200. The
    // log is fetched at each call, which lets PumpUntil poll this.
    static bool Logged(const loopback::Nginx& server, const std::string& line) {
        const auto log = server.access_log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(WebEngineRequestTest, AnAlertWaitsForTheProgramsDialog) {
    loopback::Nginx server{loopback::NginxOptions{.page_types = true}};
    ASSERT_TRUE(server.running());
    // alert() blocks the script, so the title becomes 'after' only once the dialog has been
    // answered.
    WritePage(server.www() / "alert.html",
              "<html><head><title>before</title></head><body>"
              "<script>window.onload = () => { alert('Hello there'); document.title = 'after'; };"
              "</script></body></html>");
    WebProbe* view = StartView();
    DialogLog dialogs;
    view->m_messageDialogListener = &dialogs;
    view->LoadUrl(quv::Url(Url(server, "alert.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return !dialogs.lines.empty(); }));
    EXPECT_EQ(dialogs.lines, (std::vector<std::string>{"ok Hello there"}));
    // Gives a page that did not block 300 ms to change its title; without this the next check
    // could pass merely by being early.
    PumpUntil([] { return false; }, 300);
    EXPECT_NE(Title(view), "after");  // the page waits for the answer
    dialogs.Answer(quv::ui::WebView::DIALOG_CB_OK);
    EXPECT_TRUE(PumpUntil([&] { return Title(view) == "after"; })) << Title(view);
    // DialogLog numbers its dialogs from 1, so this is the view closing the one dialog it opened,
    // by the id that Open() returned.
    EXPECT_EQ(dialogs.lines.back(), "close 1");
}

TEST_F(WebEngineRequestTest, APageBehindBasicAuthenticationGetsTheRefusalWithoutADialog) {
    loopback::Nginx server{loopback::NginxOptions{.access_log = true,
                                                  .page_types = true,
                                                  .auth_basic_folder = "private",
                                                  .auth_user = "user",
                                                  .auth_password = "secret"}};
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "private" / "index.html",
              "<html><head><title>Inside</title></head><body></body></html>");
    WebProbe* view = StartView();
    DialogLog dialogs;
    DelegateLog delegate;
    view->m_messageDialogListener = &dialogs;
    view->SetWebViewDelegate(&delegate);
    view->LoadUrl(quv::Url(Url(server, "private/index.html").c_str()));
    // "finish" is reported for a refused page too, so it marks the end of the load and not its
    // success. The checks below tell the two apart.
    ASSERT_TRUE(PumpUntil([&] { return delegate.Has("finish"); }));
    // The log is polled on its own, as its line may appear later than the view's report.
    EXPECT_TRUE(PumpUntil([&] { return Logged(server, "GET /private/index.html 401"); }));
    EXPECT_FALSE(Logged(server, "GET /private/index.html 200"));
    EXPECT_NE(Title(view), "Inside");
    EXPECT_TRUE(dialogs.lines.empty());
}

TEST_F(WebEngineRequestTest, ASelfSignedCertificateIsRefused) {
    const std::string cert = (web_root.path() / "cert.pem").string();
    const std::string key = (web_root.path() / "key.pem").string();
    // The files must exist before the server starts, because its options name them.
    ASSERT_TRUE(loopback::WriteSelfSignedCert(cert, key));
    loopback::Nginx server{loopback::NginxOptions{
        .tls_cert = cert, .tls_key = key, .access_log = true, .page_types = true}};
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "index.html",
              "<html><head><title>Secret</title></head><body></body></html>");
    WebProbe* view = StartView();
    DelegateLog delegate;
    view->SetWebViewDelegate(&delegate);
    view->LoadUrl(quv::Url(Url(server, "index.html", "https").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return delegate.Has("finish"); }));
    // Time for a title that might still arrive after "finish", so that the check below is not
    // merely early.
    PumpUntil([] { return false; }, 200);
    EXPECT_NE(Title(view), "Secret");
    // The title alone could miss a page that was fetched but not shown; the log shows that the
    // server never answered the request with the page.
    EXPECT_FALSE(Logged(server, "GET /index.html 200"));
}

// The warnings the engine raises, each then answered as the view answers it.
struct WarnedView : WebProbe {
    using WebProbe::WebProbe;
    // The type is recorded before the base class acts on it, so the warning is counted whether the
    // form then goes, waits or is dropped.
    void requestNavigationWarning(navigationWarningEventType type, void* context) override {
        warnings.push_back(type);
        WebProbe::requestNavigationWarning(type, context);
    }
    std::vector<int> warnings;
};

// A form sent without encryption raises its warning: with nobody to ask it goes, and with the
// program's dialog it waits for the answer, staying unsent on a no and going on a yes.
TEST_F(WebEngineRequestTest, AFormSentWithoutEncryptionGoesOnTheAnswerToItsWarning) {
    loopback::Nginx server{loopback::NginxOptions{.access_log = true, .page_types = true}};
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "form.html",
              "<html><head><title>Form</title></head><body><form action='done.html'>"
              "<input name='q' value='1'></form></body></html>");
    WritePage(server.www() / "done.html",
              "<html><head><title>Done</title></head><body></body></html>");
    auto* view = StartView<WarnedView>();
    // Each submission carries its own value, so the query in the access log tells which of them
    // was sent. The value is pasted into a quoted script string and so must not contain a quote.
    auto submit = [&](const char* value) {
        view->LoadUrl(quv::Url(ScriptUrl(std::string("document.forms[0].q.value = '") + value +
                                         "'; document.forms[0].submit();")
                                   .c_str()));
    };
    view->LoadUrl(quv::Url(Url(server, "form.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Form"; })) << Title(view);
    EXPECT_TRUE(view->warnings.empty()) << "a plain page raises none";

    submit("1");
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Done"; })) << Title(view);
    // No dialog listener is set yet, so this is the case with nobody to ask: one warning is raised
    // and the form still goes.
    EXPECT_EQ(view->warnings, (std::vector<int>{navigationWarningEventType_SendingInsecureForm}));
    EXPECT_TRUE(Logged(server, "GET /done.html?q=1 200"));

    // The first submission left the form's page, so it is loaded again before the next one.
    view->LoadUrl(quv::Url(Url(server, "form.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Form"; })) << Title(view);
    DialogLog dialogs;
    view->m_messageDialogListener = &dialogs;
    submit("2");
    ASSERT_TRUE(PumpUntil([&] { return dialogs.lines.size() == 1; }));
    // rfind with position 0 matches only at the start of the line: the kind of dialog is checked,
    // and the wording of its message is left open.
    EXPECT_EQ(dialogs.lines.front().rfind("ok-cancel ", 0), 0u) << dialogs.lines.front();
    dialogs.Answer(quv::ui::WebView::DIALOG_CB_NO);
    // The next form asks again: only that one is sent.
    submit("3");
    // Three lines are the first question, its closing and the second question. The form is not
    // loaded again, since the refusal left the view on it.
    ASSERT_TRUE(PumpUntil([&] { return dialogs.lines.size() == 3; }))
        << ::testing::PrintToString(dialogs.lines);
    dialogs.Answer(quv::ui::WebView::DIALOG_CB_OK);
    EXPECT_TRUE(PumpUntil([&] { return Title(view) == "Done"; })) << Title(view);
    EXPECT_TRUE(Logged(server, "GET /done.html?q=3 200"));
    // Any status would mean that the refused form was sent, so the lines are searched by prefix
    // instead of with Logged(). The space after q=2 ends the value.
    for (const std::string& line : server.access_log())
        EXPECT_EQ(line.rfind("GET /done.html?q=2 ", 0), std::string::npos) << line;
    // `dialogs` ends with this body while the view lives until TearDown, so the view must not keep
    // the pointer.
    view->m_messageDialogListener = nullptr;
}

// Deleting the history leaves the page shown, its scripts still running, with nothing to go back
// to.
TEST_F(WebEngineRequestTest, DeletingTheHistoryKeepsThePageWithNothingBehindIt) {
    loopback::Nginx server{loopback::NginxOptions{.access_log = true, .page_types = true}};
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "a.html", "<html><head><title>A</title></head><body></body></html>");
    // The script replaces the title "B" with "B function" when fetch exists, so the title shows
    // both which page is up and that its script ran.
    WritePage(server.www() / "b.html",
              "<html><head><title>B</title></head><body><script>"
              "document.title = 'B ' + (typeof window.fetch);</script></body></html>");
    WebProbe* view = StartView();
    view->LoadUrl(quv::Url(Url(server, "a.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "A"; })) << Title(view);
    view->LoadUrl(quv::Url(Url(server, "b.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "B function" && view->CanGoBack(); }))
        << Title(view);

    EXPECT_EQ(view->DeleteAllHistory(), 0);
    EXPECT_FALSE(view->CanGoBack());
    ASSERT_TRUE(PumpUntil([&] {
        return Title(view) == "B function" && Address(view) == Url(server, "b.html");
    })) << Title(view)
        << " " << Address(view);
    // Looks again after 300 ms, in case an entry is added to the history late.
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(view->CanGoBack());
    // Going back with nothing behind must change nothing. The wait gives a wrong navigation time
    // to show in the title.
    view->GoBack();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(Title(view), "B function") << "there is no page to go back to";
}

TEST_F(WebEngineRequestTest, ADownloadIsRefusedByDefault) {
    loopback::Nginx server{loopback::NginxOptions{.access_log = true, .page_types = true}};
    ASSERT_TRUE(server.running());
    WritePage(server.www() / "page.html",
              "<html><head><title>Page</title></head><body></body></html>");
    server.WritePattern("data.bin", 4096);
    WebProbe* view = StartView();
    DelegateLog delegate;
    view->SetWebViewDelegate(&delegate);
    // A page is shown first, so that the view has somewhere to be once the download is refused.
    view->LoadUrl(quv::Url(Url(server, "page.html").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return Title(view) == "Page"; }));
    view->LoadUrl(quv::Url(Url(server, "data.bin").c_str()));
    // DelegateLog joins code and message into one line, so this single comparison checks both:
    // code 16 and the text that names the type.
    EXPECT_TRUE(PumpUntil(
        [&] { return delegate.Has("error 16 Received MimeType:application/octet-stream"); }));
    // The refused address was never shown: the view is back at the page.
    EXPECT_TRUE(PumpUntil([&] { return Address(view) == Url(server, "page.html"); }, 2000))
        << Address(view);
    EXPECT_EQ(Title(view), "Page");
}

}  // namespace
}  // namespace quv_web_test
