// The HTTP client's entry points: id checks and the module-loaded check around the objects.
#include <kiv/http.h>
#include <kiv/sysmodule.h>
#include <strings.h>

#include <new>

#include "http/http_objects.h"
#include "http/request.h"
#include "sysmodule/sysmodule.h"

using kivhost::http::ConnectionSettings;
using kivhost::http::Kind;
using kivhost::http::Request;
using kivhost::http::TemplateSettings;

namespace {

// Each entry point tests this before it looks at an id, so a call without the module reports that
// and not a bad id.
bool Loaded() {
    return kivhost::sysmodule::IsLoaded(KIV_SYSMODULE_HTTP);
}

// Moves the settings into a shared object of their own and registers it. When the table is full,
// Register's error is passed on and the object is freed on return.
template <class T>
int Enter(Kind kind, T&& value) {
    auto object = std::shared_ptr<std::decay_t<T>>(new (std::nothrow)
                                                       std::decay_t<T>(std::forward<T>(value)));
    if (!object) return KIV_HTTP_ERROR_OUT_OF_MEMORY;
    return kivhost::http::Register(kind, object);
}

int Delete(int id, Kind kind) {
    if (!Loaded()) return KIV_HTTP_ERROR_NOT_LOADED;
    // An id of another kind counts as unknown, so a connection's id cannot delete a template.
    return kivhost::http::Remove(id, kind) ? 0 : KIV_HTTP_ERROR_INVALID_ID;
}

// Runs `call` on the live request of the id.
template <class Call>
int WithRequest(int id, Call call) {
    if (!Loaded()) return KIV_HTTP_ERROR_NOT_LOADED;
    // This reference keeps the request alive through the call, even if another thread deletes its
    // id meanwhile.
    std::shared_ptr<Request> request = kivhost::http::FindAs<Request>(id, Kind::kRequest);
    if (!request) return KIV_HTTP_ERROR_INVALID_ID;
    return call(*request);
}

}  // namespace

extern "C" {

int kivHttpCreateTemplate(const char* userAgent, int httpVer, int autoProxyConf) {
    if (!Loaded()) return KIV_HTTP_ERROR_NOT_LOADED;
    if (httpVer != KIV_HTTP_VERSION_1_0 && httpVer != KIV_HTTP_VERSION_1_1)
        return KIV_HTTP_ERROR_INVALID_VALUE;
    // A null agent becomes an empty one, for which Configure sets no user agent at all.
    TemplateSettings settings{userAgent ? userAgent : "", httpVer, autoProxyConf != 0};
    // The agent becomes part of a header line, so control characters, line breaks among them, are
    // refused.
    for (unsigned char c : settings.user_agent) {
        if (c < 0x20 || c == 0x7F) return KIV_HTTP_ERROR_INVALID_VALUE;
    }
    return Enter(Kind::kTemplate, std::move(settings));
}

int kivHttpDeleteTemplate(int tmplId) {
    return Delete(tmplId, Kind::kTemplate);
}

int kivHttpCreateConnection(int tmplId, const char* serverName, const char* scheme,
                            unsigned short port, int enableKeepalive) {
    if (!Loaded()) return KIV_HTTP_ERROR_NOT_LOADED;
    auto client = kivhost::http::FindAs<TemplateSettings>(tmplId, Kind::kTemplate);
    if (!client) return KIV_HTTP_ERROR_INVALID_ID;
    // No default port is filled in from the scheme: the caller has to give 80 or 443 itself.
    if (!serverName || !*serverName || !scheme || port == 0) return KIV_HTTP_ERROR_INVALID_VALUE;
    // Schemes compare without regard to case, so "HTTPS" works too.
    bool https = strcasecmp(scheme, "https") == 0;
    if (!https && strcasecmp(scheme, "http") != 0) return KIV_HTTP_ERROR_INVALID_VALUE;
    // Copies the template's settings; later deletion of the template does not affect the
    // connection.
    ConnectionSettings settings{*client, serverName, https, port, enableKeepalive != 0};
    // A host name carries no blanks, controls or URL delimiters; ':' only in an IPv6 literal.
    for (unsigned char c : settings.host) {
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '@' || c == '?' || c == '#' || c == '[' ||
            c == ']' || c == '\\')
            return KIV_HTTP_ERROR_INVALID_VALUE;
    }
    return Enter(Kind::kConnection, std::move(settings));
}

int kivHttpDeleteConnection(int connId) {
    return Delete(connId, Kind::kConnection);
}

int kivHttpCreateRequest(int connId, int method, const char* path, KivUInt64 contentLength) {
    if (!Loaded()) return KIV_HTTP_ERROR_NOT_LOADED;
    auto connection = kivhost::http::FindAs<ConnectionSettings>(connId, Kind::kConnection);
    if (!connection) return KIV_HTTP_ERROR_INVALID_ID;
    // The range test also keeps the method a valid index into the request's table of method names.
    if (method < KIV_HTTP_METHOD_GET || method > KIV_HTTP_METHOD_CONNECT)
        return KIV_HTTP_ERROR_UNKNOWN_METHOD;
    int error = 0;
    std::shared_ptr<Request> request =
        Request::Create(*connection, method, path, contentLength, &error);
    if (!request) return error;
    // If the table is full, the last reference goes away here and the request's destructor gives
    // up its handles.
    return kivhost::http::Register(Kind::kRequest, request);
}

int kivHttpDeleteRequest(int reqId) {
    if (!Loaded()) return KIV_HTTP_ERROR_NOT_LOADED;
    // Removal comes first, so that no new call can find the request while it is being aborted.
    auto object = kivhost::http::Remove(reqId, Kind::kRequest);
    if (!object) return KIV_HTTP_ERROR_INVALID_ID;
    // A thread inside a call on it returns at once and drops the last reference.
    std::static_pointer_cast<Request>(object)->Abort();
    return 0;
}

int kivHttpAddRequestHeader(int reqId, const char* name, const char* value, unsigned int mode) {
    return WithRequest(reqId, [&](Request& r) { return r.AddHeader(name, value, mode); });
}

// Blocks until the response head has come or the transfer fails. The size must equal the
// contentLength given at creation.
int kivHttpSendRequest(int reqId, const void* postData, KivSize size) {
    return WithRequest(reqId, [&](Request& r) { return r.Send(postData, size); });
}

// Works while another thread is blocked in a call on the same request, as Abort does not wait for
// its lock. The id stays in the table until it is deleted.
int kivHttpAbortRequest(int reqId) {
    return WithRequest(reqId, [](Request& r) {
        r.Abort();
        return 0;
    });
}

// The returned text belongs to the request: the caller must not free it or use it after the
// request is gone.
int kivHttpGetAllResponseHeaders(int reqId, char** header, KivSize* headerSize) {
    return WithRequest(reqId,
                       [&](Request& r) { return r.GetAllResponseHeaders(header, headerSize); });
}

int kivHttpGetResponseContentLength(int reqId, KivUInt64* contentLength) {
    return WithRequest(reqId, [&](Request& r) { return r.GetContentLength(contentLength); });
}

// Returns the number of bytes read, which may be less than asked for, 0 at the end of the body, or
// an error code.
int kivHttpReadData(int reqId, void* data, KivSize size) {
    return WithRequest(reqId, [&](Request& r) { return r.Read(data, size); });
}

}  // extern "C"
