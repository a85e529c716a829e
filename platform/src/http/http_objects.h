// The HTTP module's objects and the table that hands out their ids. Templates and
// connections are plain settings; a connection keeps a copy of its template's, so either
// may be deleted while requests made from them live on.
#pragma once

#include <memory>
#include <string>

namespace kivhost::http {

struct TemplateSettings {
    std::string user_agent;
    int http_version = 2;
    bool auto_proxy = true;
};

struct ConnectionSettings {
    TemplateSettings client;
    std::string host;
    bool https = false;
    unsigned short port = 0;
    bool keep_alive = true;
};

class Request;

enum class Kind { kTemplate, kConnection, kRequest };

// Enters an object; its id (> 0), or KIV_HTTP_ERROR_OUT_OF_MEMORY when the table is full.
int Register(Kind kind, std::shared_ptr<void> object);
// The object of that id and kind, or null.
std::shared_ptr<void> Find(int id, Kind kind);
// Removes it from the table and hands it back (null when there is none).
std::shared_ptr<void> Remove(int id, Kind kind);

template <typename T>
std::shared_ptr<T> FindAs(int id, Kind kind) {
    return std::static_pointer_cast<T>(Find(id, kind));
}

}  // namespace kivhost::http
