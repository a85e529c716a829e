// The map script context: sending, building calls and the page's extension objects.
#include "mapcore/javascript_ni/MapJSContext.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "mapcore/MapCore.h"
#include "mapcore/common/src/sync/MapThread.h"
#include "mapcore/javascript_ni/MapPageReport.h"

namespace Map::core {

namespace {

// One address shared by all contexts, created on first use.
std::string& TestPage() {
    static std::string url;
    return url;
}

// "scheme://host[:port]" of an address, lower-cased; empty when it has none.
std::string OriginOf(std::string_view url) {
    const size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return {};
    const size_t host_end = url.find_first_of("/?#", scheme_end + 3);
    std::string origin(url.substr(0, host_end));
    for (char& c : origin) c = char(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

bool IsLoopbackOrigin(const std::string& origin) {
    for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const size_t n = std::strlen(host);
        // The host must be followed by the end or a port, otherwise a longer name that merely
        // begins with "localhost" would pass.
        if (origin.compare(0, n, host) == 0 && (origin.size() == n || origin[n] == ':'))
            return true;
    }
    return false;
}

// A new zero-filled buffer of `bytes` holding `name` in 16-bit characters.
char16_t* NameBuffer(const char* name, size_t bytes) {
    auto* buffer = new (std::nothrow) char16_t[bytes / 2]();
    if (buffer) {
        // Stops one unit early so that the zero fill still ends the name: 40 bytes are 20 units,
        // room for 19 characters.
        for (size_t i = 0; name[i] && i + 1 < bytes / 2; ++i) buffer[i] = char16_t(name[i]);
    }
    return buffer;
}

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        if (*text < 0x80) out += char(*text);
    }
    return out;
}

}  // namespace

// Ids 0 and 1 take `d` and ids 2 and 3 take `i`; the other argument is ignored, and an unknown id
// changes nothing.
void MapExt::SetValue(int32_t id, double d, int i) {
    switch (id) {
        case 0:
            Latitude = d;
            break;
        case 1:
            Longitude = d;
            break;
        case 2:
            ZoomLevel = i;
            break;
        case 3:
            Type = i;
            break;
        default:
            break;
    }
}

// Only mapExt is owned here; the core and the result object belong to others.
MapJSContext::~MapJSContext() {
    delete mapExt;
}

bool MapJSContext::SetTestPageUrl(const std::string& url) {
    // An empty address skips the checks and so clears the test page.
    if (!url.empty()) {
        const std::string origin = OriginOf(url);
        const bool secure = origin.compare(0, 8, "https://") == 0 && origin.size() > 8;
        if (!secure && !IsLoopbackOrigin(origin)) return false;
    }
    TestPage() = url;
    return true;
}

const std::string& MapJSContext::TestPageUrl() {
    return TestPage();
}

int32_t MapJSContext::RegisterScript() {
    return core->InstallScriptHandler(this);
}

int32_t MapJSContext::LoadJSLib() {
    if (TestPage().empty()) return 0;
    // The core gets the characters of a local copy, so nothing done to them there reaches the
    // shared address.
    std::string url = TestPage();
    return core->InvokeURL(url.data());
}

int32_t MapJSContext::Evaluate(const char* script) {
    return core->InvokeJS(script);
}

// Takes over `call` and frees it as soon as InvokeJS returns, so the core must not keep the
// pointer. Null is accepted, and deleting it does nothing.
int32_t MapJSContext::Send(char* call) {
    // A record that cannot be encoded goes out as an empty text.
    const int32_t result = core->InvokeJS(call ? call : "");
    delete[] call;
    return result;
}

int32_t MapJSContext::JsEvaluate(const JsonCommonParam* param) {
    return Send(encoder.Encode(param));
}

int32_t MapJSContext::JsEvaluateForInit(const JsonCommonParam* param) {
    return Send(encoder.EncodeInitParam(param));
}

int32_t MapJSContext::Evaluate(const char* script, MapExt* result) {
    // The pointer is kept after this call returns and is used by setProperty until another call
    // replaces it, so `result` must live as long as reports can arrive.
    resultObject = result;
    const int32_t sent = core->InvokeJS(script);
    gCount = 0;
    ready[0] = ready[1] = false;
    return sent;
}

int32_t MapJSContext::Evaluate(const char* script, bool wait) {
    // Cleared before sending, so that a finish arriving during the send still counts and ends the
    // wait at once. Running out of tries is not reported: the caller gets the send's result either
    // way.
    JSStatusFinish = false;
    const int32_t sent = core->InvokeJS(script);
    for (int i = 0; wait && i < 10 && !JSStatusFinish; ++i) Map::Ui::common::MapThread::TSleep(500);
    return sent;
}

namespace {

// Turns both failures, no memory and a script that could not be built completely, into null, so
// callers of the Prepare methods have one thing to test.
JSInvokerScript* Complete(JSInvokerScript* script) {
    if (script && !script->IsComplete()) {
        delete script;
        return nullptr;
    }
    return script;
}

}  // namespace

JSInvokerScript* MapJSContext::PrepareMethod(const char* name) {
    return Complete(new (std::nothrow) JSInvokerScript(name));
}

JSInvokerScript* MapJSContext::PrepareMethod(const char* name, int n) {
    return Complete(new (std::nothrow) JSInvokerScript(name, n));
}

JSInvokerScript* MapJSContext::PrepareMethod(const char* name, double lat, double lan) {
    return Complete(new (std::nothrow) JSInvokerScript(name, lat, lan));
}

JSInvokerScript* MapJSContext::PrepareMethod(const char* name, double lat, double lan, int zoom) {
    return Complete(new (std::nothrow) JSInvokerScript(name, lat, lan, zoom));
}

JSInvokerScript* MapJSContext::PrepareMethod(const char* name, double lat, double lan, bool drag,
                                             bool bounce, const char* url, const char* popup) {
    return Complete(new (std::nothrow) JSInvokerScript(name, lat, lan, drag ? "1" : "0",
                                                       bounce ? "1" : "0", url, popup));
}

JSInvokerScript* MapJSContext::PrepareDirectionMethod(const char* name, const char* a,
                                                      const char* b) {
    return Complete(new (std::nothrow) JSInvokerScript(name, a, b));
}

JSInvokerScript* MapJSContext::PrepareDirectionMethod2(const char* name, double fromLat,
                                                       double fromLng, double toLat, double toLng) {
    return Complete(new (std::nothrow) JSInvokerScript(name, fromLat, fromLng, toLat, toLng));
}

// `objects` needs room for two pointers. The count is 2 even if a name buffer could not be
// allocated, in which case its entry is null.
int32_t MapJSContext::declareObject(char16_t** objects, int32_t* count) {
    if (!objects || !count) return 0;
    objects[0] = NameBuffer("MapExt", 40);
    objects[1] = NameBuffer("MapEvent", 40);
    *count = 2;
    return 0;
}

// Either array may be null and is then skipped; otherwise they need room for 5 and 10 pointers.
// The object id is ignored, so both extension objects declare the same names.
int32_t MapJSContext::declareProperty(int32_t, char16_t** properties, char16_t** methods) {
    static const char* const c_properties[] = {"MapLat", "MapLon", "MapLo1", "MapLo2", "MapLo2"};
    static const char* const c_methods[] = {"Route",     "Dstance",  "Duration",  "Dstances",
                                            "Durations", "Lattitud", "Longitude", "LoopFinish",
                                            "Finish",    "Descript"};
    if (properties) {
        for (size_t i = 0; i < 5; ++i) properties[i] = NameBuffer(c_properties[i], 40);
    }
    if (methods) {
        for (size_t i = 0; i < 10; ++i) methods[i] = NameBuffer(c_methods[i], 80);
    }
    // Created once and kept by later calls, so a pointer from GetMapExt stays good for the life of
    // this context.
    if (!mapExt) mapExt = new (std::nothrow) MapExt;
    return 0;
}

// The local page must match in full, in either slash spelling, while the test page is compared by
// origin only.
bool MapJSContext::auth(int32_t, const char16_t* origin, bool) {
    const std::string text = Narrow(origin);
    if (text == c_localPage || text == "file:///mapview/loadmapview.htm") return true;
    const std::string test_origin = OriginOf(TestPage());
    // The empty test matters: with no test page set, a text without "://" also has an empty
    // origin, and the two would compare equal.
    return !test_origin.empty() && OriginOf(text) == test_origin;
}

void MapJSContext::setProperty(int32_t, int32_t property,
                               const WbcJSPrivilegeExtObjectVariant* value) {
    if (!value || value->getType() != WbcJSPrivilegeExtObjectVariant::TYPE_TEXT) return;
    const std::string narrow = ReportText(value->getValue());
    // The core follows every report; the flags of one evaluation hold only ten.
    core->OnPageReport(property, narrow.c_str());
    // Past the tenth report nothing more is stored, which also keeps the index below within the
    // flags.
    if (gCount >= c_readyFlags) return;
    if (resultObject) resultObject->SetValue(property, std::atof(narrow.c_str()), 0);
    // Flags fill in order of arrival, not by property: if the longitude is reported first, it sets
    // flag 0.
    ready[gCount++] = true;
}

}  // namespace Map::core
