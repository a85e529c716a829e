// A scripted resource server for the HTTP reader and file tests: a body of known bytes
// answered with ranges or not, with chosen faults, on the loopback scripted server.
#pragma once

#include <kiv/sysmodule.h>

#include <gtest/gtest.h>

#include <string>

#include "../../common/loopback_http.h"

namespace http_test {

inline char BodyByte(size_t i) {
    return static_cast<char>('A' + (i * 13 + i / 26) % 26);
}

inline std::string Body(size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += BodyByte(i);
    return s;
}

// How the server answers.
struct Script {
    size_t size = 5000;
    const char* head_version = "HTTP/1.1";  // of the answer to HEAD
    bool honour_range = true;               // else a ranged GET gets the whole body (200)
    long range_shift = 0;                   // moves the first byte of a 206 answer
    const char* content_range = nullptr;    // replaces the Content-Range value
    int status = 0;                         // replaces the status of every GET
    bool send_length = true;
    bool stall = false;  // send the head and part of the body, then wait
};

inline std::string HeaderValue(const std::string& request, const std::string& name) {
    size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    at += name.size() + 4;
    return request.substr(at, request.find("\r\n", at) - at);
}

inline loopback::Reply Answer(const Script& s, const std::string& request) {
    std::string length = s.send_length ? "Content-Length: " : "";
    if (request.rfind("HEAD ", 0) == 0) {
        if (s.send_length) length += std::to_string(s.size) + "\r\n";
        return {std::string(s.head_version) + " 200 OK\r\n" + length + "\r\n"};
    }
    if (s.stall) {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(s.size) + "\r\n\r\n" +
                    Body(0, 10),
                true};
    }
    if (s.status)
        return {"HTTP/1.1 " + std::to_string(s.status) + " Status\r\nContent-Length: 0\r\n\r\n"};
    std::string range = HeaderValue(request, "Range");
    size_t first = 0, last = s.size - 1;
    if (range.empty() || !s.honour_range) {
        if (s.send_length) length += std::to_string(s.size) + "\r\n";
        return {"HTTP/1.1 200 OK\r\n" + length + "\r\n" + Body(0, s.size)};
    }
    first = std::stoul(range.substr(6));
    size_t dash = range.find('-');
    if (dash + 1 < range.size()) last = std::min<size_t>(std::stoul(range.substr(dash + 1)), last);
    if (first >= s.size) return {"HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\n\r\n"};
    first = static_cast<size_t>(static_cast<long>(first) + s.range_shift);
    std::string value = s.content_range ? s.content_range
                                        : "bytes " + std::to_string(first) + "-" +
                                              std::to_string(last) + "/" + std::to_string(s.size);
    return {"HTTP/1.1 206 Partial Content\r\nContent-Range: " + value + "\r\nContent-Length: " +
            std::to_string(last + 1 - first) + "\r\n\r\n" + Body(first, last + 1)};
}

// The server with its script, and the HTTP module loaded for the test's life.
class ScriptedResource {
public:
    explicit ScriptedResource(Script script)
        : script_(script), server_([this](const std::string& r) { return Answer(script_, r); }) {
        kivSysmoduleLoadModule(KIV_SYSMODULE_HTTP);
    }
    ~ScriptedResource() { kivSysmoduleUnloadModule(KIV_SYSMODULE_HTTP); }
    unsigned short port() const { return server_.port(); }
    std::vector<std::string> requests() { return server_.requests(); }
    std::string Url(const std::string& path = "/res") const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

private:
    Script script_;
    loopback::ScriptedServer server_;
};

}  // namespace http_test
