// The web root's pages, served to the engine under the root's own scheme: every load of a
// page, frame, script, style, image, font, media file, XHR or fetch from the root comes here,
// is resolved to the real file (symbolic links followed) and refused unless that file is
// inside the real web root; files are typed by their names.
#include <filesystem>
#include <string>

#include "web/file_type.h"
#include "web/web_root.h"
#include "web/wpe_engine.h"

namespace kivwpe {
namespace {

void Refuse(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* why) {
    GError* error =
        g_error_new(G_IO_ERROR, code, "%s: %s", why, webkit_uri_scheme_request_get_uri(request));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// The type of a file whose name tells none: the system's guess from its name and contents.
std::string GuessedType(GFile* file) {
    std::string type = "application/octet-stream";
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                        G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    if (!info) return type;
    if (const char* content = g_file_info_get_content_type(info)) {
        gchar* mime = g_content_type_get_mime_type(content);
        if (mime) type = mime;
        g_free(mime);
    }
    g_object_unref(info);
    return type;
}

void ServeRootFile(WebKitURISchemeRequest* request, gpointer) {
    const std::string uri = webkit_uri_scheme_request_get_uri(request);
    const std::string root = kivweb::WebRoot();
    std::string path, real;
    if (!kivweb::MapRootUrl(uri, root, &path)) {
        Refuse(request, G_IO_ERROR_INVALID_FILENAME, "not an address inside the web root");
        return;
    }
    if (!kivweb::ResolveInRoot(path, root, &real)) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            g_warning("web: \"%s\" is not a file inside the web root; not opened", uri.c_str());
            Refuse(request, G_IO_ERROR_PERMISSION_DENIED, "not a file inside the web root");
        } else {
            Refuse(request, G_IO_ERROR_NOT_FOUND, "no such file in the web root");
        }
        return;
    }
    GFile* file = g_file_new_for_path(real.c_str());
    GFileInputStream* stream = g_file_read(file, nullptr, nullptr);
    std::error_code error;
    const auto size = std::filesystem::file_size(real, error);
    if (!stream || error) {
        if (stream) g_object_unref(stream);
        g_object_unref(file);
        Refuse(request, G_IO_ERROR_FAILED, "unreadable");
        return;
    }
    // Typed by the name the page asked for, as a browser types a local file.
    const char* known = kivweb::FileMediaType(path);
    const std::string type = known ? known : GuessedType(file);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(G_INPUT_STREAM(stream), gint64(size));
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_object_unref(file);
}

}  // namespace

void RegisterRootScheme(WebKitWebContext* context) {
    webkit_web_context_register_uri_scheme(context, kivweb::kRootScheme, ServeRootFile, nullptr,
                                           nullptr);
    // Only the root's own pages may show or load its files; remote pages may not.
    webkit_security_manager_register_uri_scheme_as_display_isolated(
        webkit_web_context_get_security_manager(context), kivweb::kRootScheme);
}

}  // namespace kivwpe
