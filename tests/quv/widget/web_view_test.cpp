// The web view over the recording engine: waking up and the pending address, navigation
// checks, the page size as view box, the viewport pushed after a touch, companions, the
// engine's reports and questions, page dialogs answered per dialog, and who owns the core.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "web_fixture.h"
#include "webcore/web_policy.h"
#include "widget/w_progress_bar.h"
#include "widget/w_web_param.h"

namespace quv_widget_test {
namespace {

using quv::Url;
using quv::math::rect;
using quv::math::v2;
using quv::math::v4;
using quv::ui::Event;
using quv::ui::WebView;

// The view's refusal code: seen below for a call that needs a component while there is none, for a
// null out pointer and for values it will not pass on. Some calls refuse with -1 instead, so the
// two must not be mixed up.
constexpr int32_t kMissing = int32_t(0x80AF0001);

// Expected addresses go through Url as the view's own do, so a test compares the form Url gives
// and not the literal it was written as.
std::string UrlText(const char* text) {
    return Url(quv::string(text)).GetUrlString();
}

// Records what the view tells its delegate.
struct DelegateLog : quv::ui::WebViewDelegate {
    // Each report becomes one line in a single list, so comparing the list checks the order of the
    // reports as well as their content.
    void OnStartLoad(WebView*) override { lines.push_back("start"); }
    void OnFinishLoad(WebView*) override { lines.push_back("finish"); }
    void OnReceivedError(WebView*, int32_t code, quv::common::StringUtil m) override {
        lines.push_back("error " + std::to_string(code) + " " + m.GetString());
    }
    void OnInitializedBrowser(WebView*) override { lines.push_back("initialized"); }
    void OnProgressChanged(WebView*, int32_t v) override {
        lines.push_back("progress " + std::to_string(v));
    }
    void OnTitleChanged(WebView*, quv::common::StringUtil t) override {
        lines.push_back("title " + t.GetString());
    }
    void OnUrlChanged(WebView*, Url) override { lines.push_back("url"); }
    // The status is logged as its enum number: securityStatus_Secured appears as "ssl 2".
    void OnSslStatusChanged(WebView*, securityStatus s) override {
        lines.push_back("ssl " + std::to_string(int(s)));
    }
    Lines lines;
};

// A program's dialogs: each open gets the next id; answers come from the test.
struct DialogLog : quv::ui::MessageDialogListener {
    // Only the latest callback is kept. A test with several dialogs open must copy it after each
    // open, or the next one overwrites it. The first dialog gets id 10, the second 11, and so on.
    int32_t Open(const char* kind, quv::common::StringUtil m, DialogCallback cb) {
        lines.push_back(std::string(kind) + " " + m.GetString());
        callback = cb;
        return next_id++;
    }
    // This form has no answer to give, and it also clears the callback of the dialog opened before
    // it.
    int32_t OpenOkDialog(quv::common::StringUtil m) override { return Open("ok", m, nullptr); }
    int32_t OpenOkDialog(quv::common::StringUtil m, DialogCallback cb, void*) override {
        return Open("ok", m, cb);
    }
    int32_t OpenOkCancelDialog(quv::common::StringUtil m, DialogCallback cb, void*) override {
        return Open("okcancel", m, cb);
    }
    int32_t OpenImeDialog(quv::common::StringUtil m, DialogCallback cb, void*) override {
        return Open("ime", m, cb);
    }
    // Closing is only logged. The stored callback stays, so a test can still call it afterwards.
    int32_t CloseDialog(int32_t id) override {
        lines.push_back("close " + std::to_string(id));
        return 0;
    }
    Lines lines;
    DialogCallback callback = nullptr;
    int32_t next_id = 10;
};

// A made-up context that is compared but never dereferenced here. The recorder prints Ctx(5) as
// "@5", which ties an answer to its question.
void* Ctx(uintptr_t n) {
    return reinterpret_cast<void*>(n);
}

class WebViewTest : public WebFixture {
protected:
    // Hands the event straight to the view, with no hit test or routing. The event dies here, so a
    // test that wants to know whether it was consumed has to build its own.
    void Touch(WebView* view, uint32_t type) {
        // All coordinates are zero, which is the middle of the view: a 960 x 544 view reports it
        // to the page as 480 272.
        Event e(type, view, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
        view->HandleTouchEvent(&e);
    }
};

TEST_F(WebViewTest, AnAddressGivenBeforeTheEngineIsReadyLoadsWhenTheComponentArrives) {
    auto* view = new WebProbe(scene, nullptr);
    // The size is set before the engine comes up, because the view sends it as the window size
    // when the component arrives.
    view->SetSize_core(v4(960, 544, 0, 0), 0);
    DelegateLog delegate;
    view->SetWebViewDelegate(&delegate);
    EXPECT_TRUE(view->IsBusy());
    // The result says there is no component yet, but the address is kept: it is the one loaded
    // once the component is delivered below.
    EXPECT_EQ(view->LoadUrl(Url(quv::string("http://127.0.0.1/a.html"))), kMissing);
    EXPECT_EQ(view->LoadUrl(Url()), kMissing);  // an empty address changes nothing
    // Creating the view already started the engine. The two LoadUrl calls added nothing to the
    // recording.
    EXPECT_EQ(engine.Take(), (Lines{"start"}));
    engine.Boot();
    // The request carries no size, although the view has one. The real size follows with
    // setWindowSize on delivery.
    EXPECT_EQ(engine.Take().back(), "manager.requestBrowserComponent 0 0 0 0 0 0");
    ASSERT_EQ(engine.Deliver(view), 0);
    EXPECT_FALSE(view->IsBusy());
    EXPECT_EQ(view->GetWindow(), &engine.window);
    // The order matters to this check: the component is initialised first, then sized, and only
    // then given the pending address.
    EXPECT_EQ(engine.Take(), (Lines{"component.initialize", "component.setWindowSize 960 544",
                                    "component.loadUrl " + UrlText("http://127.0.0.1/a.html")}));
    EXPECT_EQ(delegate.lines, (Lines{"initialized"}));
    // A component that does not attach stays, without a window size.
    engine.SetResult("component.initialize", -3);
    // The component's own failure code comes back unchanged, unlike the null component below,
    // which gets the view's code.
    EXPECT_EQ(view->ReplyBrowserComponent(&engine.component), -3);
    EXPECT_EQ(view->ReplyBrowserComponent(nullptr), kMissing);
}

// Each row makes one call and lists everything the engine may hear of it. A refused value has to
// leave the recording empty, not just return an error.
TEST_F(WebViewTest, NavigationReachesTheComponentOnlyWithValidValues) {
    WebProbe* view = MakeRunningView();
    struct Row {
        const char* what;
        std::function<int32_t()> call;
        int32_t result;
        Lines lines;
    } rows[] = {
        {"medium size",
         [&] { return view->ChangeCharSize(charSize_Medium); },
         0,
         {"component.setCharSize 10"}},
        {"size 6", [&] { return view->ChangeCharSize(charSize(6)); }, kMissing, {}},
        {"utf-8",
         [&] { return view->ChangeCharEncoding(charEncoding_UTF8); },
         0,
         {"component.setCharEncoding 8"}},
        {"autodetect",
         [&] { return view->ChangeCharEncoding(charEncoding_AUTODETECT); },
         kMissing,
         {}},
        {"encoding 11", [&] { return view->ChangeCharEncoding(charEncoding(11)); }, kMissing, {}},
        {"back without history", [&] { return view->GoBack(); }, -1, {}},
        {"forward without history", [&] { return view->GoForward(); }, -1, {}},
        {"zoom", [&] { return view->Zoom(2.0f); }, 0, {}},
        {"reload", [&] { return view->Reload(); }, 0, {"component.reload"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The call runs before Take, which also empties the recording, so no row sees the lines of
        // the one before.
        EXPECT_EQ(row.call(), row.result);
        EXPECT_EQ(engine.Take(), row.lines);
    }
    // The view goes by the engine's last history report: the first flag opens the way back, the
    // second the way forward. Until then both were refused with -1.
    view->historyStackStatusChanged(true, false);
    EXPECT_EQ(view->GoBack(), 0);
    EXPECT_EQ(view->GoForward(), -1);
    EXPECT_EQ(engine.Take(), (Lines{"component.goBack"}));
    // Sleeping lets the component go, so the next call that needs one finds none and is refused.
    view->Sleep();
    EXPECT_EQ(engine.Take(), (Lines{"component.release"}));
    EXPECT_EQ(view->StopLoading(), kMissing);
}

TEST_F(WebViewTest, ThePageSizeBecomesTheViewBoxShowingItsTopLeftCorner) {
    WebProbe* view = MakeRunningView();
    EXPECT_EQ(view->notifyContentSize(1000, 3000), 0);
    // The box is centred on the origin with y pointing up, as left, top, right, bottom: 1000 / 2 =
    // 500 to each side and 3000 / 2 = 1500 up and down.
    EXPECT_EQ(view->GetViewBox(), v4(-500, 1500, 500, -1500));
    // The inner view moves against the visible area. To show the top left corner, the visible
    // centre is at x = -500 + 480 = -20 and y = 1500 - 272 = 1228; the position is that negated,
    // (20, -1228).
    const v4 pos = view->GetView()->GetPos(quv::ui::Widget::GET_CURRENT, nullptr, v4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(pos.extract_x(), 20);
    EXPECT_FLOAT_EQ(pos.extract_y(), -1228);
    // That position pushed to the engine is the page's corner.
    view->m_viewport_flag = true;
    EXPECT_EQ(view->Scroll(), 0);
    // Position (20, -1228) puts the visible left edge at -20 - 480 = -500 and the top at 1228 +
    // 272 = 1500, both on the box's edges, hence offset 0 0.
    EXPECT_EQ(engine.Take(), (Lines{"window.setViewPort 0 0 960 544"}));
}

// The area gives the visible centre, with y counted up from the page's bottom; the engine wants
// the top left corner counted down from the top. The first row: x = 500 - 480 = 20, y = 3000 -
// 1500 - 272 = 1228. In the third, x = 1520 is cut to 1000 - 960 = 40 and y = 2828 to 3000 - 544 =
// 2456.
TEST_F(WebViewTest, TheViewportIsClampedLowFirstThenHigh) {
    WebProbe* view = MakeRunningView();
    struct Row {
        const char* what;
        int page_w, page_h;
        rect area;
        const char* line;
    } rows[] = {
        {"inside", 1000, 3000, rect(v2(500, 1500), v2(960, 544)),
         "window.setViewPort 20 1228 960 544"},
        {"left of and above the page", 1000, 3000, rect(v2(-100, 4000), v2(960, 544)),
         "window.setViewPort 0 0 960 544"},
        {"past the right and bottom", 1000, 3000, rect(v2(2000, -100), v2(960, 544)),
         "window.setViewPort 40 2456 960 544"},
        {"a page narrower than the view", 500, 3000, rect(v2(0, 1500), v2(960, 544)),
         "window.setViewPort -460 1228 960 544"},
    };
    // The last row shows why the order of the clamps counts. x = 0 - 480 = -480 is raised to 0,
    // then lowered to 500 - 960 = -460. Clamping high first would end at 0 instead.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The page size has to come first, since the upper limits derive from it. It sends nothing
        // to the engine itself, so the single expected line is the viewport's.
        view->notifyContentSize(row.page_w, row.page_h);
        EXPECT_EQ(view->setViewPort(row.area), 0);
        EXPECT_EQ(engine.Take(), (Lines{row.line}));
    }
    // Without a window there is nothing to push to, and the result is -1 rather than kMissing.
    ASSERT_EQ(view->destroyWindow(), 0);
    EXPECT_EQ(view->setViewPort(rect(v2(0, 0), v2(10, 10))), -1);
}

TEST_F(WebViewTest, APressAndReleaseReachThePageAndMoveTheViewportOnce) {
    WebProbe* view = MakeRunningView();
    view->notifyContentSize(1000, 3000);
    engine.Take();
    // The release still reaches the page; only the viewport push depends on an earlier press.
    Touch(view, quv::ui::EV_TOUCH_RELEASE);  // no press before: no viewport
    EXPECT_EQ(engine.Take(), (Lines{"component.sendTouchEvent 1 480 272 1"}));
    Touch(view, quv::ui::EV_TOUCH_PRESS);
    Touch(view, quv::ui::EV_TOUCH_RELEASE);
    // Touch kind 0 is the press and 1 the release. The viewport goes out between the two, once for
    // the pair.
    EXPECT_EQ(engine.Take(),
              (Lines{"component.sendTouchEvent 0 480 272 1", "window.setViewPort 0 0 960 544",
                     "component.sendTouchEvent 1 480 272 1"}));
    // A page that takes the touch consumes it.
    engine.SetResult("component.sendTouchEvent", 1);
    // Built here rather than through Touch, because the consumed mark is read from the event
    // afterwards.
    Event e(quv::ui::EV_TOUCH_PRESS, view, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    view->HandleTouchEvent(&e);
    EXPECT_TRUE(e.IsConsume());
}

TEST_F(WebViewTest, TexturesBecomeDrawPartsThatFollowTheViewport) {
    WebProbe* view = MakeRunningView();
    view->notifyContentSize(1000, 3000);
    WbcTexturePeer* texture = nullptr;
    // The null out pointer is refused before a plane is made: after the good call below there is
    // exactly one.
    EXPECT_EQ(view->createTexture(960, 544, nullptr), kMissing);
    ASSERT_EQ(view->createTexture(960, 544, &texture), 0);
    ASSERT_EQ(view->GetWebPlanes().size(), 1u);
    // The plane is converted to its peer base before comparing, since the engine was handed that
    // base pointer and the two addresses need not be equal.
    EXPECT_EQ(static_cast<WbcTexturePeer*>(view->GetWebPlanes()[0]), texture);
    // The new plane is the object of the last draw part, so the view draws it after the parts it
    // already had.
    EXPECT_EQ(view->GetDrawObj(int32_t(view->m_draw_parts.size() - 1)), view->GetWebPlanes()[0]);
    ASSERT_EQ(view->setViewPort(rect(v2(500, 1500), v2(960, 544))), 0);
    // The plane keeps the clamped corner that went to the engine, not the centre that was passed
    // in: (500 - 480, 3000 - 1500 - 272).
    EXPECT_EQ(view->GetWebPlanes()[0]->GetDocPort(), v2(20, 1228));
    engine.SetResult("window.setViewPort", -9);  // a refused viewport moves nothing
    EXPECT_EQ(view->setViewPort(rect(v2(480, 2728), v2(960, 544))), -9);
    // This area is the page's top left corner, so a plane moved in spite of the refusal would now
    // stand at (0, 0).
    EXPECT_EQ(view->GetWebPlanes()[0]->GetDocPort(), v2(20, 1228));
}

TEST_F(WebViewTest, CompanionsAreRegisteredOnceAndKeptUpToDate) {
    WebProbe* view = MakeRunningView();
    auto* title = Make<TextProbe>(u"", v4(300, 20, 0, 0));
    auto* other = Make<TextProbe>(u"", v4(300, 20, 0, 0));
    auto* bar = new quv::ui::ProgressBar(scene, nullptr);
    EXPECT_EQ(view->RegisterWidget(title, WebView::REGISTER_TITLE_FILED, false), 0);
    // A taken slot also answers 0. The result does not tell the caller that the new widget was
    // ignored; only GetRegisterWidget does.
    EXPECT_EQ(view->RegisterWidget(other, WebView::REGISTER_TITLE_FILED, false), 0);
    EXPECT_EQ(view->GetRegisterWidget(WebView::REGISTER_TITLE_FILED), title);
    // REGISTER_ID_END is one past the usable slots and is refused, even for a widget that is
    // already registered.
    EXPECT_EQ(view->RegisterWidget(title, WebView::REGISTER_ID_END, false), -1);
    EXPECT_EQ(view->RegisterWidget(bar, WebView::REGISTER_PROGRESSBAR, false), 0);
    // An unterminated title: only its first `length` bytes are read.
    const char page_title[5] = {'H', 'e', 'l', 'l', 'o'};
    view->currentTitleChanged(page_title, 5);
    quv::wstring text;
    title->GetString(text);
    EXPECT_EQ(text, u"Hello");
    // The length wins over the terminator: of "Hello world" only the first 5 characters become the
    // title.
    view->currentTitleChanged("Hello world", 5);
    EXPECT_EQ(view->GetTitle().GetWString(), u"Hello");
    view->loadStarted();
    // The bar is driven by the load reports alone: the start puts it at its minimum and the finish
    // at its maximum.
    EXPECT_FLOAT_EQ(bar->GetValue(quv::ui::ProgressBar::BAR_FORE), bar->GetMinValue());
    view->loadFinished();
    EXPECT_FLOAT_EQ(bar->GetValue(quv::ui::ProgressBar::BAR_FORE), bar->GetMaxValue());
    view->UnRegisterWidget(WebView::REGISTER_TITLE_FILED);
    EXPECT_EQ(view->GetRegisterWidget(WebView::REGISTER_TITLE_FILED), nullptr);
    EXPECT_FALSE(title->IsDestroy());  // not auto-deleted
}

TEST_F(WebViewTest, ReportsReachTheDelegate) {
    WebProbe* view = MakeRunningView();
    DelegateLog delegate;
    view->SetWebViewDelegate(&delegate);
    view->loadStarted();
    view->unsupportedScheme("abc:defg", 8);
    // The length 8 leaves out the "!", so the logged type shows that the view does not read on to
    // the terminator.
    view->unsupportedMimeType("http://x/", 9, "text/xyz!", 8);
    // The number of pending downloads is passed on as the progress value as it stands, not as a
    // percentage.
    view->pendingDownloadCountChanged(3);
    view->securityStatusChanged(securityStatus_Secured);
    view->currentUrlChanged("http://127.0.0.1/b.html", 23);
    view->loadFinished();
    EXPECT_EQ(delegate.lines, (Lines{"start", "error 17 Received Url:abc:defg",
                                     "error 16 Received MimeType:text/xyz", "progress 3", "ssl 2",
                                     "url", "finish"}));
    EXPECT_EQ(view->GetUrl().GetUrlString(), UrlText("http://127.0.0.1/b.html"));
    view->SetWebViewDelegate(nullptr);
    view->loadStarted();  // dropped without a delegate
    // The same seven lines as before: the report after the delegate was taken off added none.
    EXPECT_EQ(delegate.lines.size(), 7u);
}

// No dialog listener is set, so the view cannot ask anyone. It refuses the certificate and the
// download, picks no file, and answers 1 to the navigation warnings; two questions get no answer
// at all.
TEST_F(WebViewTest, QuestionsAreAnsweredAtOnceTheSafeWay) {
    WebProbe* view = MakeRunningView();
    struct Row {
        const char* what;
        std::function<void()> ask;
        const char* answer;  // null: no answer
    } rows[] = {
        {"bad certificate",
         [&] { view->requestBadCertificate(certErrCode_Self_Signed_Cert, Ctx(5)); },
         "component.answerBadCertificate 0 @5"},
        {"entering a secure site",
         [&] {
             view->requestNavigationWarning(navigationWarningEventType_EnteredSecureSite, Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"leaving a secure site",
         [&] {
             view->requestNavigationWarning(navigationWarningEventType_LeavingSecureSite, Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"posting insecure data",
         [&] {
             view->requestNavigationWarning(navigationWarningEventType_PostingInsecureData, Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"sending an insecure form",
         [&] {
             view->requestNavigationWarning(navigationWarningEventType_SendingInsecureForm, Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"sending an insecure form from a secure site",
         [&] {
             view->requestNavigationWarning(
                 navigationWarningEventType_SendingInsecureFormFromSecureSite, Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"posting again from the cache",
         [&] {
             view->requestNavigationWarning(navigationWarningEventType_PostingFromCache, Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"insecure content in a secure page",
         [&] {
             view->requestNavigationWarning(navigationWarningEventType_MixedSecurityContext,
                                            Ctx(5));
         },
         "component.answerNavigationWarning 1 @5"},
        {"basic authentication",
         [&] { view->requestBasicAuthentication("s", 1, "m", 1, "u", 1, "p", 1, true, Ctx(5)); },
         "component.answerBasicAuthentication 1 \"\" \"\" 1 @5"},
        {"network error", [&] { view->requestNetworkErrorOnBody(Ctx(5)); },
         "component.answerNetworkErrorOnBody 1 @5"},
        {"file chooser", [&] { view->requestFileChooser("*.txt", 5, Ctx(5)); },
         "component.answerFileChooser null @5"},
        {"download", [&] { view->onDownloadStart("http://x/f.bin", 14, "a/b", 3, Ctx(5)); },
         "component.answerDownloadStart 0 @5"},
        {"window close", [&] { view->requestWindowClose(0, Ctx(5)); }, nullptr},
        {"javascript confirm", [&] { view->requestConfirmJavaScript(0, Ctx(5)); }, nullptr},
    };
    // Every answer must carry the context of its question. The null check keeps a row without an
    // answer from building a string out of a null pointer.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.ask();
        EXPECT_EQ(engine.Take(), row.answer ? Lines{row.answer} : Lines{});
    }
    // A program that permits downloads lets them start.
    quv::webpolicy::SetDownloadsPermitted(true);
    // The permission belongs to no view, so it is set just around this one call and put back at
    // once. Left on, it would change the download answer in later tests.
    view->onDownloadStart("http://x/f.bin", 14, "a/b", 3, Ctx(6));
    quv::webpolicy::SetDownloadsPermitted(false);
    EXPECT_EQ(engine.Take(), (Lines{"component.answerDownloadStart 1 @6"}));
}

TEST_F(WebViewTest, PageDialogsAreAnsweredEachWithItsOwnContext) {
    WebProbe* view = MakeRunningView();
    DialogLog dialogs;
    view->m_messageDialogListener = &dialogs;
    // The length 5 cuts the text to "first". The cast is needed because the parameter is a
    // non-const char pointer.
    view->requestWindowAlert(const_cast<char*>("first!!"), 5, Ctx(1));
    // Copied now, as the next dialog replaces the recorder's callback. The three dialogs get the
    // ids 10, 11 and 12, which the answers below must repeat.
    quv::ui::MessageDialogListener::DialogCallback alert = dialogs.callback;
    char prompt[] = "name?";
    char fallback[] = "Ann";
    view->requestWindowPrompt(prompt, 5, fallback, 3, Ctx(2));
    quv::ui::MessageDialogListener::DialogCallback reply = dialogs.callback;
    view->requestWindowConfirm(const_cast<char*>("sure?"), 5, Ctx(3));
    quv::ui::MessageDialogListener::DialogCallback confirm = dialogs.callback;
    EXPECT_EQ(dialogs.lines, (Lines{"ok first", "ime name?", "okcancel sure?"}));
    // Answered in another order than asked: each carries its own context.
    confirm(12, WebView::DIALOG_CB_NO, view);
    // No text was typed in this test, so OK answers with the page's own default, "Ann".
    reply(11, WebView::DIALOG_CB_OK, view);
    alert(10, WebView::DIALOG_CB_OK, view);
    EXPECT_EQ(engine.Take(),
              (Lines{"component.answerConfirm 0 @3", "component.answerPrompt 1 \"Ann\" @2",
                     "component.answerAlert @1"}));
    view->requestWindowConfirm(const_cast<char*>("again"), 5, Ctx(4));
    // Dialog 13 is the fourth to be opened. YES becomes answer 1, where NO gave 0 above, and the
    // view then closes the dialog by its id.
    dialogs.callback(13, WebView::DIALOG_CB_YES, view);
    EXPECT_EQ(engine.Take(), (Lines{"component.answerConfirm 1 @4"}));
    EXPECT_EQ(dialogs.lines.back(), "close 13");
    // With a listener a navigation warning is the user's choice.
    view->requestNavigationWarning(navigationWarningEventType_PostingInsecureData, Ctx(7));
    // The same warning was answered at once in the test without a listener; here nothing may reach
    // the engine until the callback runs.
    EXPECT_TRUE(engine.Take().empty());
    dialogs.callback(14, WebView::DIALOG_CB_OK, view);
    EXPECT_EQ(engine.Take(), (Lines{"component.answerNavigationWarning 1 @7"}));
}

TEST_F(WebViewTest, WithoutADialogListenerAPageDialogWaitsUnanswered) {
    WebProbe* view = MakeRunningView();
    view->requestWindowAlert(const_cast<char*>("hi"), 2, Ctx(9));
    // The context is kept although nothing answers it, so the page's question is still open and
    // can be told from others.
    EXPECT_EQ(view->m_html_context, Ctx(9));
    EXPECT_TRUE(engine.Take().empty());
}

TEST_F(WebViewTest, TheViewOwnsItsCoreAndForgetsOneThatEnds) {
    auto* view = new WebProbe(scene, nullptr);
    quv::WebCore* core = view->GetWebCore();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(view->GetWebCoreManager()->GetWebCoreInstance(1), core);
    // The engine finishes: the core goes and the view no longer holds it.
    engine.SetResult("main.processMessages", 1);
    Pump();
    // The view must drop its pointer in the same pump, or it would be left pointing at a core that
    // is gone.
    EXPECT_EQ(view->GetWebCore(), nullptr);
    EXPECT_EQ(view->GetWebCoreManager()->GetWebCoreInstance(1), nullptr);
    engine.Take();
    // A later wake-up makes a new core in the same manager.
    engine.SetResult("main.processMessages", 0);
    quv::WebCoreManager* manager = view->GetWebCoreManager();
    view->Wakeup();  // still waiting for its component: nothing new
    // An empty recording also means that no second engine was started.
    EXPECT_TRUE(engine.Take().empty());
    EXPECT_EQ(view->GetWebCoreManager(), manager);
}

TEST_F(WebViewTest, AViewDestroyedBeforeItsComponentLeavesNoRequestBehind) {
    auto* view = new WebProbe(scene, nullptr);
    engine.Take();
    // Deleted directly while its request is still queued. No component ever arrived, so none is
    // released and only the engine's two objects go.
    delete view;
    EXPECT_EQ(engine.Take(), (Lines{"main.delete", "windowManager.delete"}));
    EXPECT_FALSE(engine.main_alive());
    // A core still on the per-frame list would be called here after its end; the empty recording
    // shows it was taken off.
    Pump();
    EXPECT_TRUE(engine.Take().empty());
}

// A label that a page names.
struct NamedText : TextProbe {
    NamedText(quv::ui::Widget* parent, const char* name) : TextProbe(parent, nullptr) {
        // The name is what the parameters' companion search compares, so it has to be set before
        // web.Set() runs.
        m_name = quv::IDParam(name);
    }
};

TEST_F(WebViewTest, TheRecordMakesTheViewAndItsParametersNameCompanionsAndTheHomeAddress) {
    const quv::ui::FactoryFuncTable& record = quv::ui::g_factoryWebView;
    EXPECT_STREQ(record.m_name, "webview");
    // The factories hand over new objects that the caller must delete, hence the owning pointers.
    std::unique_ptr<quv::ui::WidgetParam> param(record.m_factory_param());
    std::unique_ptr<quv::ui::WidgetStyleParam> style(record.m_factory_style());
    EXPECT_STREQ(param->GetParamName(), "web_view_base");
    EXPECT_STREQ(style->GetParamName(), "style_web_view");
    // A view deep in the page finds companions anywhere below the page's top.
    auto* group = new quv::ui::Widget(scene, nullptr);
    auto* view = static_cast<WebView*>(record.m_factory_widget(group));
    ASSERT_TRUE(view->IsInherit(WebView::TypeName()));
    auto* title = new NamedText(scene, "page_title");
    auto& web = static_cast<quv::ui::WebViewParam&>(*param);
    web.m_widget = view;
    web.m_titleTextIdParam = quv::IDParam("page_title");
    // A name that matches no widget is not an error: Set still returns 0 and the slot stays empty.
    web.m_backBtnIdParam = quv::IDParam("no_such_button");
    web.m_urlParam = "http://127.0.0.1/home.html";
    EXPECT_EQ(web.Set(), 0);
    // The parameter object lives until the end of the test, so it is made to let go of the view
    // once it has been applied.
    web.m_widget = nullptr;
    EXPECT_EQ(view->GetRegisterWidget(WebView::REGISTER_TITLE_FILED), title);
    EXPECT_EQ(view->GetRegisterWidget(WebView::REGISTER_BACK_BTN), nullptr);
    engine.Boot();
    engine.Deliver(view);
    // The home address was set before there was a component, so it waits like any early address
    // and is the last thing sent on delivery.
    EXPECT_EQ(engine.Take().back(), "component.loadUrl " + UrlText("http://127.0.0.1/home.html"));
}

}  // namespace
}  // namespace quv_widget_test
