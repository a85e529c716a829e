// One HTTP exchange on libcurl's multi interface, driven by the calling thread: Send runs
// the transfer until the whole response head is in, Read runs it until body bytes arrive.
// Body bytes land straight in the reader's buffer; what does not fit waits in a small
// overflow store, and the transfer pauses while that store is full.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "http/http_objects.h"

namespace kivhost::http {

class Request {
public:
    // Null with *error set when the path is not a request target (KIV_HTTP_ERROR_INVALID_URL)
    // or no transfer can be set up (KIV_HTTP_ERROR_OUT_OF_MEMORY).
    static std::shared_ptr<Request> Create(const ConnectionSettings& connection, int method,
                                           const char* path, uint64_t content_length, int* error);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    int AddHeader(const char* name, const char* value, unsigned mode);
    int Send(const void* data, size_t size);
    int Read(void* data, size_t size);
    // Thread-safe: wakes a waiting Send or Read, which then returns KIV_HTTP_ERROR_ABORTED.
    void Abort();
    int GetAllResponseHeaders(char** header, size_t* size);
    int GetContentLength(uint64_t* length);

private:
    enum class State { kCreated, kSent, kFailed };

    Request(const ConnectionSettings& connection, int method, std::string url,
            uint64_t content_length);
    int Configure(const void* data, size_t size);
    // Runs the transfer until `ready` holds, it ends or fails; 0 or a code.
    template <class Ready>
    int DriveUntil(Ready ready);
    size_t TakeOverflow(char* out, size_t size);
    int EndResult() const;

    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    ConnectionSettings connection_;
    std::string driver_key_;
    int method_;
    std::string url_;
    uint64_t content_length_;
    std::vector<std::pair<std::string, std::string>> headers_;

    std::mutex busy_;  // one caller at a time on the transfer
    std::atomic<bool> aborted_{false};
    CURLM* driver_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* header_lines_ = nullptr;
    State state_ = State::kCreated;
    int failure_ = 0;

    std::string head_;
    bool head_complete_ = false;
    bool done_ = false;
    CURLcode done_result_ = CURLE_OK;
    bool paused_ = false;

    char* target_ = nullptr;
    size_t target_space_ = 0;
    size_t target_filled_ = 0;
    std::string overflow_;
    size_t overflow_pos_ = 0;
};

}  // namespace kivhost::http
