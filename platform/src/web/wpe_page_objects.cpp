// The extension objects of a component's handler: defined in the pages the handler accepts,
// their property writes and method calls passed to the handler after a second look at the page.
// A property read is answered at once in the page, from the values the page's own writes keep
// there; the handler hears of the read, with that value, afterwards.
#include <cstring>
#include <memory>

#include "web/web_root.h"
#include "web/wpe_engine.h"
#include "web/wpe_page_reports.h"
#include "web/wpe_page_script.h"

namespace kivwpe {
namespace {

// A text the page passed, as the handler reads it.
class TextValue : public WbcJSPrivilegeExtObjectVariant {
public:
    explicit TextValue(const std::string& utf8) {
        gunichar2* text = g_utf8_to_utf16(utf8.c_str(), -1, nullptr, nullptr, nullptr);
        m_text.reset(reinterpret_cast<char16_t*>(text));
    }
    const char16_t* getValue() const override { return m_text ? m_text.get() : u""; }
    int32_t getType() const override { return TYPE_TEXT; }

private:
    struct Free {
        void operator()(char16_t* p) const { g_free(p); }
    };
    std::unique_ptr<char16_t, Free> m_text;
};

// The names a handler hands over (new arrays that become ours), up to the first null entry.
std::vector<std::string> TakeNames(char16_t** names, int capacity) {
    std::vector<std::string> out;
    bool ended = false;
    for (int i = 0; i < capacity; ++i) {
        char16_t* name = names[i];
        if (!name) ended = true;
        if (!ended) {
            gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(name), -1, nullptr,
                                          nullptr, nullptr);
            out.emplace_back(utf8 ? utf8 : "");
            g_free(utf8);
        }
        delete[] name;
    }
    return out;
}

std::u16string Utf16(const std::string& utf8) {
    gunichar2* text = g_utf8_to_utf16(utf8.c_str(), -1, nullptr, nullptr, nullptr);
    std::u16string out = text ? reinterpret_cast<const char16_t*>(text) : u"";
    g_free(text);
    return out;
}

}  // namespace

int32_t Component::setJavaScriptExternalObjectHandler(WbcJSPrivilegeExtObjectHandler* handler) {
    if (!m_view) return kErrorInvalid;
    m_objectHandler = handler;
    m_objects.clear();
    if (handler) {
        char16_t* objects[WbcJSPrivilegeExtObjectHandler::MAX_OBJECTS] = {};
        int32_t count = 0;
        handler->declareObject(objects, &count);
        std::vector<std::string> names =
            TakeNames(objects, WbcJSPrivilegeExtObjectHandler::MAX_OBJECTS);
        if (count >= 0 && size_t(count) < names.size()) names.resize(size_t(count));
        for (size_t o = 0; o < names.size(); ++o) {
            char16_t* properties[WbcJSPrivilegeExtObjectHandler::MAX_PROPERTIES] = {};
            char16_t* methods[WbcJSPrivilegeExtObjectHandler::MAX_METHODS] = {};
            handler->declareProperty(int32_t(o), properties, methods);
            m_objects.push_back(
                {names[o], TakeNames(properties, WbcJSPrivilegeExtObjectHandler::MAX_PROPERTIES),
                 TakeNames(methods, WbcJSPrivilegeExtObjectHandler::MAX_METHODS)});
        }
    }
    // The page shown now gets the objects too.
    const char* uri = webkit_web_view_get_uri(m_view);
    RefreshPageObjects(uri ? uri : "");
    if (m_objectScript)
        webkit_web_view_run_javascript(m_view, m_objectSource.c_str(), nullptr, nullptr, nullptr);
    return 0;
}

void Component::RefreshPageObjects(const std::string& uri) {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(m_view);
    if (m_objectScript) {
        webkit_user_content_manager_remove_script(content, m_objectScript);
        webkit_user_script_unref(m_objectScript);
        m_objectScript = nullptr;
    }
    if (!m_objectHandler || m_objects.empty()) return;
    // Only the objects the handler accepts this page for are defined in it; each report is
    // checked again against the page that sends it.
    const std::u16string address = Utf16(kivweb::HostFileUrl(uri));
    const bool secure = g_ascii_strncasecmp(uri.c_str(), "https:", 6) == 0;
    std::string source =
        "(function () {\n"
        "  const post = (m) => window.webkit.messageHandlers." +
        std::string(kObjectHandler) +
        ".postMessage(m);\n"
        "  const define = (name, o, properties, methods) => {\n"
        "    if (name in window) return;\n"
        "    const object = {}, values = {};\n"
        "    properties.forEach((p, i) => {\n"
        "      if (p in object) return;\n"
        "      Object.defineProperty(object, p, {enumerable: true,\n"
        "        get: () => { post({o: o, p: i, g: 1, v: values[p] === undefined ? '' : "
        "String(values[p])}); return values[p]; },\n"
        "        set: (v) => { values[p] = v; post({o: o, p: i, v: String(v)}); }});\n"
        "    });\n"
        "    methods.forEach((m, i) => {\n"
        "      if (!(m in object)) object[m] = (v) => post({o: o, m: i, v: v === undefined ? '' "
        ": String(v)});\n"
        "    });\n"
        "    Object.defineProperty(window, name, {value: Object.freeze(object)});\n"
        "  };\n";
    bool any = false;
    for (size_t o = 0; o < m_objects.size(); ++o) {
        if (!m_objectHandler->auth(int32_t(o), address.c_str(), secure)) continue;
        any = true;
        source += "  define(" + JsString(m_objects[o].name) + ", " + std::to_string(o) + ", [";
        for (const std::string& p : m_objects[o].properties) source += JsString(p) + ",";
        source += "], [";
        for (const std::string& m : m_objects[o].methods) source += JsString(m) + ",";
        source += "]);\n";
    }
    if (!any) return;
    source += "})();";
    m_objectScript =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, m_objectScript);
}

std::string Component::HostUrl(bool* secure) const {
    const char* uri = webkit_web_view_get_uri(m_view);
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = GTlsCertificateFlags(0);
    *secure = webkit_web_view_get_tls_info(m_view, &certificate, &errors) && errors == 0;
    return kivweb::HostFileUrl(uri ? uri : "");
}

void Component::OnObjectMessage(JSCValue* message) {
    if (!m_objectHandler || !message || !jsc_value_is_object(message)) return;
    const ObjectReport report = ReadObjectReport(message);
    const int o = report.object, p = report.property, m = report.method;
    if (!report.hasObject || o < 0 || size_t(o) >= m_objects.size()) return;
    // Any script of the page can post here: the handler is asked again for this page.
    bool secure = false;
    const std::u16string address = Utf16(HostUrl(&secure));
    if (!m_objectHandler->auth(o, address.c_str(), secure)) return;
    TextValue variant(report.value.c_str());
    if (report.hasProperty && p >= 0 && size_t(p) < m_objects[size_t(o)].properties.size())
        report.read ? m_objectHandler->getProperty(o, p, &variant)
                    : m_objectHandler->setProperty(o, p, &variant);
    else if (report.hasMethod && m >= 0 && size_t(m) < m_objects[size_t(o)].methods.size())
        m_objectHandler->invokeMethod(o, m, &variant);
}

}  // namespace kivwpe
