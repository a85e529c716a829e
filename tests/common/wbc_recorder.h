// A recording stand-in for the browser engine: every call the host makes on an engine object
// is logged as one line ("manager.requestBrowserComponent 0 0 960 544"), results can be set per
// operation, and the test plays the engine's side by calling the host's peers itself.
// Installed as the engine kivWbcStart starts while a WbcRecorder lives.
#pragma once

#include <kiv/wbc.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kiv_test {

// Writes calls on the fake engine objects as text lines and lets a test answer as the engine. The
// constructor installs Start, which hands the host a heap-made Main and WindowManager and keeps
// the host's main peer; further peers arrive through the initialize methods of Library, Manager
// and Component. ReplyLibrary, ReplyManager and InitializedManager use those peers in that order,
// and Deliver then supplies a window and a component. The engine objects share Object::Call, which
// appends to the recorder's one log and looks up a preset result. They hold a raw pointer to the
// recorder, so it must outlive the host's use of them.
class WbcRecorder {
public:
    WbcRecorder() {
        // Start is a plain function without a recorder argument and finds its recorder through
        // this static pointer. There is one such pointer, so the lives of two recorders must not
        // overlap.
        s_current = this;
        m_previous = kivWbcSetStartFunc(&WbcRecorder::Start);
    }
    ~WbcRecorder() {
        // The earlier start function goes back first, so that a later kivWbcStart does not reach
        // Start with s_current already null.
        kivWbcSetStartFunc(m_previous);
        s_current = nullptr;
    }
    // The engine objects point back at the recorder that made them; those of a copy would still
    // log into the original.
    WbcRecorder(const WbcRecorder&) = delete;
    WbcRecorder& operator=(const WbcRecorder&) = delete;

    // The lines logged since the last Take.
    std::vector<std::string> Take() { return std::exchange(m_log, {}); }
    const std::vector<std::string>& Log() const { return m_log; }
    // Operation `name` ("component.loadUrl") answers `result` from now on.
    void SetResult(const std::string& name, int32_t result) { m_results[name] = result; }
    // kivWbcStart fails with `result` when non-zero.
    void FailStart(int32_t result) { m_start_result = result; }

    // The engine's side of the start-up chain.
    int32_t ReplyLibrary() { return m_peer->replyBrowserLibrary(&library); }
    // Needs library.peer, which is set when the host calls initialize on the library, so
    // ReplyLibrary has to come first. InitializedManager depends on manager.peer in the same way.
    int32_t ReplyManager() { return library.peer->replyBrowserManager(&manager); }
    int32_t InitializedManager() { return manager.peer->onInitializedBrowserManager(); }
    // The whole chain up to an initialised manager.
    void Boot() {
        // The three results are dropped here; a test that checks how the host answers one step
        // calls the steps itself.
        ReplyLibrary();
        ReplyManager();
        InitializedManager();
    }
    // A window and a component for the request that carried `userData`.
    int32_t Deliver(void* userData) {
        WbcWindowPeer* window_peer = nullptr;
        // A non-zero answer ends the delivery with that code: no component is handed over, and the
        // window_peer member keeps its earlier value.
        if (int32_t r = window_manager_peer()->createWindow(0, 0, 0, 0, userData, &window_peer))
            return r;
        // The host may succeed without giving a window peer. The window is then left
        // uninitialised, but the component is still delivered and window_peer becomes null.
        if (window_peer) window_peer->initializeWindow(&window);
        this->window_peer = window_peer;
        return manager.peer->replyBrowserComponent(&component, userData);
    }

    WbcMainPeer* main_peer() const { return m_peer; }
    // The host registers one object as its main peer, and the cast looks for the window manager
    // interface on that same object. Null before a successful start, or when the object does not
    // implement it.
    WbcWindowManagerPeer* window_manager_peer() const {
        return dynamic_cast<WbcWindowManagerPeer*>(m_peer);
    }
    // True from a successful start until the host deletes the Main it was given. Unlike the
    // "main.delete" line, this survives a Take of the log.
    bool main_alive() const { return m_main_alive; }
    bool window_manager_alive() const { return m_window_manager_alive; }

    // Second base of the engine objects, next to the engine interface, giving them the way back to
    // the recorder's log and results.
    struct Object {
        WbcRecorder* r;
        int32_t Call(const char* name, const char* fmt = "", ...) {
            char args[256] = "";
            va_list ap;
            va_start(ap, fmt);
            // Arguments are cut to 255 characters by the buffer, so a very long URL or text
            // appears shortened in the log.
            vsnprintf(args, sizeof args, fmt, ap);
            va_end(ap);
            const char* a = args;
            while (*a == ' ') ++a;
            // Leading spaces were skipped because Ctx starts with one. answerAlert with context 7
            // formats " @7" and logs "component.answerAlert @7"; with a null context the arguments
            // are empty and the line is the bare name.
            r->m_log.push_back(std::string(name) + (a[0] ? " " : "") + a);
            // Looked up after logging, so an operation set to fail still leaves its line.
            // Operations without a preset result answer 0.
            auto it = r->m_results.find(name);
            return it == r->m_results.end() ? 0 : it->second;
        }
    };

    struct Main : WbcMain, Object {
        explicit Main(WbcRecorder* rec) : Object{rec} {}
        // The host owns this object, and its deletion is logged like a call, which lets a test
        // check the order of the shutdown steps.
        ~Main() override {
            Call("main.delete");
            r->m_main_alive = false;
        }
        int32_t requestShutdown() override { return Call("main.requestShutdown"); }
        int32_t processMessages() override { return Call("main.processMessages"); }
    };
    struct WindowManager : WbcWindowManager, Object {
        explicit WindowManager(WbcRecorder* rec) : Object{rec} {}
        ~WindowManager() override {
            Call("windowManager.delete");
            r->m_window_manager_alive = false;
        }
        int32_t processMessages() override { return Call("windowManager.processMessages"); }
        int32_t requestShutdown() override { return Call("windowManager.requestShutdown"); }
    };
    struct Library : WbcBrowserLibrary, Object {
        explicit Library(WbcRecorder* rec) : Object{rec} {}
        int32_t initialize(WbcBrowserLibraryPeer* p) override {
            // Kept before the result is looked up, so the peer is known even when SetResult makes
            // initialize fail.
            peer = p;
            return Call("library.initialize");
        }
        int32_t release() override { return Call("library.release"); }
        int32_t setLibraryOption1(int v) override {
            return Call("library.setLibraryOption1", "%d", v);
        }
        int32_t setLibraryOption2(int v) override {
            return Call("library.setLibraryOption2", "%d", v);
        }
        int32_t setLibraryText(const char* t, uint32_t n) override {
            // The text is printed by its length and needs no terminator; the length follows it, so
            // "ab" with 2 logs "\"ab\" 2".
            return Call("library.setLibraryText", "\"%.*s\" %u", int(n), t ? t : "", n);
        }
        int32_t requestBrowserManager() override { return Call("library.requestBrowserManager"); }
        WbcBrowserLibraryPeer* peer = nullptr;
    };
    struct Manager : WbcBrowserManager, Object {
        explicit Manager(WbcRecorder* rec) : Object{rec} {}
        int32_t initialize(WbcBrowserManagerPeer* p) override {
            peer = p;
            return Call("manager.initialize");
        }
        int32_t release() override { return Call("manager.release"); }
        int32_t requestBrowserComponent(int x, int y, int w, int h, int a, int b,
                                        void* user) override {
            // The pointer's value differs between runs and stays out of the log. A test passes it
            // on to Deliver to answer this request.
            last_user_data = user;
            return Call("manager.requestBrowserComponent", "%d %d %d %d %d %d", x, y, w, h, a, b);
        }
        int32_t requestRootCertificateInformation(void* d, void* u) override {
            // Logs whether the two pointers are the same, 1 or 0, in place of their unpredictable
            // values.
            return Call("manager.requestRootCertificateInformation", "%d", int(d == u));
        }
        int32_t permitMimeTypeToDownload(int answer, void*, const char* mime) override {
            // A null type leaves the space after the number in place, since Call trims leading
            // spaces only.
            return Call("manager.permitMimeTypeToDownload", "%d %s", answer, mime ? mime : "");
        }
        WbcBrowserManagerPeer* peer = nullptr;
        void* last_user_data = nullptr;
    };
    struct Component : WbcBrowserComponent, Object {
        explicit Component(WbcRecorder* rec) : Object{rec} {}
        int32_t initialize(WbcBrowserComponentPeer* p) override {
            peer = p;
            return Call("component.initialize");
        }
        int32_t release() override { return Call("component.release"); }
        int32_t loadUrl(const char* u, uint32_t n) override {
            // The length bounds what is read, so the URL need not end in a zero.
            return Call("component.loadUrl", "%.*s", int(n), u);
        }
        int32_t goBack() override { return Call("component.goBack"); }
        int32_t goForward() override { return Call("component.goForward"); }
        int32_t reload() override { return Call("component.reload"); }
        int32_t stopLoading() override { return Call("component.stopLoading"); }
        int32_t setCharSize(charSize s) override { return Call("component.setCharSize", "%d", s); }
        int32_t setCharEncoding(charEncoding e) override {
            return Call("component.setCharEncoding", "%d", e);
        }
        int32_t enableJavaScript(bool on) override {
            return Call("component.enableJavaScript", "%d", on);
        }
        int32_t setWindowSize(int w, int h) override {
            return Call("component.setWindowSize", "%d %d", w, h);
        }
        int32_t deleteAllHistory() override { return Call("component.deleteAllHistory"); }
        int32_t sendTouchEvent(int t, int x, int y, int b, int, int, int) override {
            // The last three arguments are not logged; a test cannot see a change in them.
            return Call("component.sendTouchEvent", "%d %d %d %d", t, x, y, b);
        }
        int32_t insertText(const char* t, uint32_t n, int, int, void* c) override {
            return Call("component.insertText", "\"%.*s\"%s", int(n), t, Ctx(c));
        }
        int32_t commitText(void* c) override { return Call("component.commitText", "%s", Ctx(c)); }
        int32_t clearText(void* c) override { return Call("component.clearText", "%s", Ctx(c)); }
        int32_t answerAlert(void* c) override {
            return Call("component.answerAlert", "%s", Ctx(c));
        }
        int32_t answerConfirm(bool ok, void* c) override {
            return Call("component.answerConfirm", "%d%s", ok, Ctx(c));
        }
        int32_t answerPrompt(bool ok, const char* t, uint32_t n, void* c) override {
            return Call("component.answerPrompt", "%d \"%.*s\"%s", ok, int(n), t, Ctx(c));
        }
        int32_t answerWindowClose(bool ok, void* c) override {
            return Call("component.answerWindowClose", "%d%s", ok, Ctx(c));
        }
        int32_t answerConfirmJavaScript(bool ok, void* c) override {
            return Call("component.answerConfirmJavaScript", "%d%s", ok, Ctx(c));
        }
        int32_t answerBadCertificate(bool accept, void* c) override {
            return Call("component.answerBadCertificate", "%d%s", accept, Ctx(c));
        }
        int32_t answerNavigationWarning(bool go, void* c) override {
            return Call("component.answerNavigationWarning", "%d%s", go, Ctx(c));
        }
        int32_t answerBasicAuthentication(int a, const char* u, uint32_t un, const char* p,
                                          uint32_t pn, bool saved, void* c) override {
            // Example: answer 1, user "u", password "p", not saved, context 3 logs 1 "u" "p" 0 @3
            // after the name. Null texts show as empty quotes.
            return Call("component.answerBasicAuthentication", "%d \"%.*s\" \"%.*s\" %d%s", a,
                        int(un), u ? u : "", int(pn), p ? p : "", saved, Ctx(c));
        }
        int32_t answerNetworkErrorOnBody(int a, void* c) override {
            return Call("component.answerNetworkErrorOnBody", "%d%s", a, Ctx(c));
        }
        int32_t setJavaScriptExternalObjectHandler(WbcJSPrivilegeExtObjectHandler* h) override {
            // Kept so that a test can play a page against the handler the host installed. A null
            // handler clears it again.
            js_handler = h;
            return Call("component.setJavaScriptExternalObjectHandler", "%s", h ? "set" : "null");
        }
        int32_t answerFileChooser(const char* p, uint32_t pn, const char*, uint32_t,
                                  void* c) override {
            // The temporary string gives the path a terminator and lives until Call has returned.
            // A null path logs "null", which differs from an empty one; the second text is
            // ignored.
            return Call("component.answerFileChooser", "%s%s",
                        p ? std::string(p, pn).c_str() : "null", Ctx(c));
        }
        int32_t answerDownloadStart(bool accept, void* c) override {
            return Call("component.answerDownloadStart", "%d%s", accept, Ctx(c));
        }
        // Contexts in the log: " @N" for the value N, nothing for null.
        static const char* Ctx(void* c) {
            // One buffer serves all contexts, so a single Call can print just one of them.
            static char text[32];
            if (!c) return "";
            snprintf(text, sizeof text, " @%zu", reinterpret_cast<size_t>(c));
            return text;
        }
        WbcBrowserComponentPeer* peer = nullptr;
        // The handler serving the page's extension objects, or null.
        WbcJSPrivilegeExtObjectHandler* js_handler = nullptr;
    };
    struct Window : WbcWindow, Object {
        explicit Window(WbcRecorder* rec) : Object{rec} {}
        int32_t setViewPort(int x, int y, int w, int h) override {
            return Call("window.setViewPort", "%d %d %d %d", x, y, w, h);
        }
    };

    // Members of the recorder, not heap objects: release only logs, and their peers and state stay
    // readable after the host has let go of them.
    Library library{this};
    Manager manager{this};
    Component component{this};
    Window window{this};
    WbcWindowPeer* window_peer = nullptr;

private:
    static int32_t Start(WbcMainPeer* peer, WbcMain** main, WbcWindowManager** wm) {
        WbcRecorder* r = s_current;
        // Logged before the failure check, so a refused start shows up too.
        r->m_log.push_back("start");
        // On failure neither output pointer is written, and m_peer keeps its former value.
        if (r->m_start_result != 0) return r->m_start_result;
        r->m_peer = peer;
        *main = new Main(r);
        *wm = new WindowManager(r);
        // Set here and cleared by the destructors of the two objects just handed to the host.
        r->m_main_alive = r->m_window_manager_alive = true;
        return 0;
    }

    static inline WbcRecorder* s_current = nullptr;
    KivWbcStartFunc m_previous = nullptr;
    std::vector<std::string> m_log;
    // Keyed by the full logged name, such as "component.goBack"; an entry stays in force until it
    // is replaced.
    std::map<std::string, int32_t> m_results;
    int32_t m_start_result = 0;
    WbcMainPeer* m_peer = nullptr;
    bool m_main_alive = false;
    bool m_window_manager_alive = false;
};

}  // namespace kiv_test
