/*
 * Runs one HTTP exchange on a libcurl easy handle inside a pooled multi handle, driven by the
 * thread that calls Send or Read. Send configures the handle and drives the transfer until the
 * response head is in; Read drives it on until body bytes come. OnHeader and OnBody run inside
 * that driving and fill head_, the reader's buffer or overflow_. Calls take turns on busy_, except
 * Abort, which has to get through while another call waits.
 */
#include "http/request.h"

#include <kiv/http.h>

#include <strings.h>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "http/curl_pool.h"

namespace kivhost::http {
namespace {

// Indexed by the method number, so the order must follow the KIV_HTTP_METHOD_ values.
constexpr const char* kMethodNames[] = {"GET", "POST",   "HEAD",  "OPTIONS",
                                        "PUT", "DELETE", "TRACE", "CONNECT"};
// Body bytes held beyond the reader's buffer before the transfer pauses.
constexpr size_t kOverflowLimit = 256 * 1024;
constexpr long kConnectTimeoutMs = 30000;
// A transfer that brings nothing for this long while a caller waits fails.
constexpr auto kIdleTimeout = std::chrono::seconds(120);
// Longest single wait in DriveUntil, and so about how late the idle timeout can be noticed.
constexpr int kPollSliceMs = 1000;

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Besides blanks and controls, ':' is refused because it ends the name in a header line, and so
// are bytes outside ASCII.
bool ValidHeaderName(const char* name) {
    if (!name || !*name) return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (IsControl(*p) || *p == ' ' || *p == ':' || *p > 0x7E) return false;
    }
    return true;
}

// A tab may stand inside a value, but line breaks are refused, as they would begin another header
// line. The caller has already ruled out null.
bool ValidHeaderValue(const char* value) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p) {
        if (IsControl(*p) && *p != '\t') return false;
    }
    return true;
}

// The request target: a fragment is not sent; blanks and control characters are refused.
bool MakeTarget(const char* path, std::string& target) {
    target = path ? path : "";
    // With no '#', find gives npos and substr keeps the whole path. "a/b#c" becomes "/a/b", "?q=1"
    // becomes "/?q=1", and a null path becomes "/".
    target = target.substr(0, target.find('#'));
    for (unsigned char c : target) {
        if (IsControl(c) || c == ' ') return false;
    }
    if (target.empty() || target[0] != '/') target.insert(0, "/");
    return true;
}

// Loopback addresses never go through a proxy, whatever the environment names.
std::string NoProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    if (env && *env) list = std::string(env) + "," + list;
    return list;
}

int FromCurl(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return 0;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return KIV_HTTP_ERROR_RESOLVER;
        case CURLE_COULDNT_CONNECT:
            return KIV_HTTP_ERROR_CONNECT;
        case CURLE_OPERATION_TIMEDOUT:
            return KIV_HTTP_ERROR_TIMEOUT;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return KIV_HTTP_ERROR_SSL;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return KIV_HTTP_ERROR_INVALID_URL;
        case CURLE_OUT_OF_MEMORY:
            return KIV_HTTP_ERROR_OUT_OF_MEMORY;
        case CURLE_ABORTED_BY_CALLBACK:
            return KIV_HTTP_ERROR_ABORTED;
        // The rest, such as a connection cut in the middle of the body, is reported as a network
        // error.
        default:
            return KIV_HTTP_ERROR_NETWORK;
    }
}

std::string DriverKey(const ConnectionSettings& c) {
    return std::string(c.https ? "https://" : "http://") + c.host + ":" + std::to_string(c.port) +
           "|" + std::to_string(c.client.http_version) + "|" + (c.client.auto_proxy ? "p" : "-");
}

}  // namespace

std::shared_ptr<Request> Request::Create(const ConnectionSettings& connection, int method,
                                         const char* path, uint64_t content_length, int* error) {
    std::string target;
    if (!MakeTarget(path, target)) {
        *error = KIV_HTTP_ERROR_INVALID_URL;
        return nullptr;
    }
    std::string host = connection.host;
    // An IPv6 literal needs brackets in a URL, to tell its colons from the port's: "::1" with port
    // 8080 gives "[::1]:8080".
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    std::string url = std::string(connection.https ? "https://" : "http://") + host + ":" +
                      std::to_string(connection.port) + target;
    std::shared_ptr<Request> request(new (std::nothrow)
                                         Request(connection, method, url, content_length));
    // The constructor cannot return an error, so missing handles are noticed here; the destructor
    // copes with either being null.
    if (!request || !request->driver_ || !request->easy_) {
        *error = KIV_HTTP_ERROR_OUT_OF_MEMORY;
        return nullptr;
    }
    return request;
}

Request::Request(const ConnectionSettings& connection, int method, std::string url,
                 uint64_t content_length)
    : connection_(connection),
      driver_key_(DriverKey(connection)),
      method_(method),
      url_(std::move(url)),
      content_length_(content_length) {
    driver_ = TakeDriver(driver_key_);
    easy_ = curl_easy_init();
}

Request::~Request() {
    if (easy_) {
        // The easy handle joins the driver in Send, as the state leaves kCreated. It must be taken
        // out before either handle is cleaned up or the driver is pooled.
        if (driver_ && state_ != State::kCreated) curl_multi_remove_handle(driver_, easy_);
        curl_easy_cleanup(easy_);
    }
    // libcurl uses the header list without copying it, so it is freed after the easy handle.
    curl_slist_free_all(header_lines_);
    if (!driver_) return;
    // Only a driver whose transfer ran to its clean end keeps a connection worth reusing (an
    // abort that came after that end, as every delete makes, changes nothing).
    bool clean = done_ && done_result_ == CURLE_OK && connection_.keep_alive;
    if (clean)
        ReturnDriver(driver_key_, driver_);
    else
        curl_multi_cleanup(driver_);
}

int Request::AddHeader(const char* name, const char* value, unsigned mode) {
    if (!ValidHeaderName(name) || !value || !ValidHeaderValue(value) || mode > KIV_HTTP_HEADER_ADD)
        return KIV_HTTP_ERROR_INVALID_VALUE;
    // Waits for a call in progress on the request, so the state cannot change between the test and
    // the insertion.
    std::lock_guard<std::mutex> guard(busy_);
    if (state_ != State::kCreated) return KIV_HTTP_ERROR_AFTER_SEND;
    // Overwriting drops every earlier header of that name, whatever its case, before the new one
    // is added; adding keeps them, and each is sent as its own line.
    if (mode == KIV_HTTP_HEADER_OVERWRITE) {
        std::erase_if(headers_,
                      [&](const auto& h) { return strcasecmp(h.first.c_str(), name) == 0; });
    }
    headers_.emplace_back(name, value);
    return 0;
}

int Request::Configure(const void* data, size_t size) {
    CURL* e = easy_;
    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which does not go with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                     connection_.client.http_version == KIV_HTTP_VERSION_1_0
                         ? CURL_HTTP_VERSION_1_0
                         : CURL_HTTP_VERSION_1_1);
    // Peer and host verification are never switched off.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, connection_.keep_alive ? 0L : 1L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
    if (connection_.client.auto_proxy) {
        std::string no_proxy = NoProxyList();
        // libcurl copies string options, so the local list may go out of scope.
        curl_easy_setopt(e, CURLOPT_NOPROXY, no_proxy.c_str());
    } else {
        // An empty proxy name makes libcurl ignore the proxy variables of the environment; leaving
        // the option unset would not.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    }
    if (!connection_.client.user_agent.empty())
        curl_easy_setopt(e, CURLOPT_USERAGENT, connection_.client.user_agent.c_str());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Request::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);

    // POST and PUT send a body even when it is empty, so that the server sees a length of 0.
    bool has_body = size > 0 || method_ == KIV_HTTP_METHOD_POST || method_ == KIV_HTTP_METHOD_PUT;
    if (method_ == KIV_HTTP_METHOD_HEAD) {
        // Tells libcurl that no body follows; otherwise it would wait for the bytes a HEAD
        // response's Content-Length names.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (has_body) {
        // The size has to be set before COPYPOSTFIELDS, which uses it to know how much to copy;
        // without it the data would be taken as a C string. Because of the copy, the caller's
        // buffer is free again once Send returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, size ? data : "");
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // CUSTOMREQUEST replaces just the method word. Whether a body is sent was settled by the
    // options above: a PUT goes out as a POST transfer named PUT.
    if (method_ != KIV_HTTP_METHOD_GET && method_ != KIV_HTTP_METHOD_HEAD &&
        method_ != KIV_HTTP_METHOD_POST)
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, kMethodNames[method_]);

    // The caller's headers, and none that libcurl would add to a body on its own.
    bool has_content_type = false;
    for (const auto& [name, value] : headers_) {
        has_content_type |= strcasecmp(name.c_str(), "Content-Type") == 0;
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* next = curl_slist_append(header_lines_, line.c_str());
        if (!next) return KIV_HTTP_ERROR_OUT_OF_MEMORY;
        // curl_slist_append returns null on failure and leaves the old list intact, so
        // header_lines_ is replaced only after the test and the destructor can still free it.
        header_lines_ = next;
    }
    // A name with a colon and no value removes a header that libcurl would add: "Expect:" avoids
    // the wait for a 100 response before a body, "Content-Type:" the default form type.
    for (const char* line :
         {"Expect:", has_body && !has_content_type ? "Content-Type:" : nullptr}) {
        if (!line) continue;
        curl_slist* next = curl_slist_append(header_lines_, line);
        if (!next) return KIV_HTTP_ERROR_OUT_OF_MEMORY;
        header_lines_ = next;
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, header_lines_);
    return 0;
}

int Request::Send(const void* data, size_t size) {
    std::lock_guard<std::mutex> guard(busy_);
    if (aborted_) return KIV_HTTP_ERROR_ABORTED;
    if (state_ != State::kCreated) return KIV_HTTP_ERROR_AFTER_SEND;
    // The body has to match the length promised at creation: after contentLength 10, a Send of 9
    // bytes is refused before anything goes out.
    if (size != content_length_ || (size > 0 && !data)) return KIV_HTTP_ERROR_INVALID_VALUE;
    int result = Configure(data, size);
    if (result == 0 && curl_multi_add_handle(driver_, easy_) != CURLM_OK)
        result = KIV_HTTP_ERROR_OUT_OF_MEMORY;
    if (result != 0) return result;
    // Set as soon as the handle has joined the driver, since the destructor relies on it to take
    // the handle out again.
    state_ = State::kSent;
    // No reader's buffer is set yet, so body bytes that arrive along with the head go to
    // overflow_.
    result = DriveUntil([this] { return head_complete_; });
    // A transfer that failed after the head came reports it to the reads, after the body
    // bytes that did arrive.
    if (result == 0 && !head_complete_) result = done_ ? EndResult() : KIV_HTTP_ERROR_NETWORK;
    // A transfer can end without an error and still have brought no complete head; that must not
    // pass as success.
    if (result == 0 && !head_complete_) result = KIV_HTTP_ERROR_NETWORK;
    if (result != 0) {
        // The failure sticks: later reads return the same code.
        state_ = State::kFailed;
        failure_ = result;
    }
    return result;
}

int Request::Read(void* data, size_t size) {
    std::lock_guard<std::mutex> guard(busy_);
    if (aborted_) return KIV_HTTP_ERROR_ABORTED;
    if (state_ == State::kCreated) return KIV_HTTP_ERROR_BEFORE_SEND;
    if (state_ == State::kFailed) return failure_;
    if (!data && size > 0) return KIV_HTTP_ERROR_INVALID_VALUE;
    if (size == 0) return 0;
    // Counts are reported as an int.
    size = std::min<size_t>(size, 0x7FFFFFFF);
    char* out = static_cast<char*>(data);
    // Bytes held back earlier come first, or the body would get out of order. They are returned
    // without waiting for more, so a read may come back short.
    size_t taken = TakeOverflow(out, size);
    if (taken > 0) return static_cast<int>(taken);
    // The transfer is over and the overflow is empty: 0 marks the end of the body, and an error
    // that cut it short shows up here.
    if (done_) return EndResult();

    // From here OnBody writes straight into the caller's buffer. overflow_ is empty at this point,
    // so the new bytes are the next ones of the body.
    target_ = out;
    target_space_ = size;
    target_filled_ = 0;
    int result = 0;
    if (paused_) {
        // Cleared before the call, because curl_easy_pause may run OnBody at once, and that may
        // pause again.
        paused_ = false;
        // Delivers the held-back bytes into the target at once.
        if (curl_easy_pause(easy_, CURLPAUSE_CONT) != CURLE_OK) result = KIV_HTTP_ERROR_NETWORK;
    }
    if (result == 0) result = DriveUntil([this] { return target_filled_ > 0; });
    size_t filled = target_filled_;
    // The buffer belongs to the caller, so the pointer must not outlive this call; bytes that come
    // without a target go to overflow_.
    target_ = nullptr;
    target_space_ = target_filled_ = 0;
    if (result != 0) {
        state_ = State::kFailed;
        failure_ = result;
        return result;
    }
    if (filled > 0) return static_cast<int>(filled);
    // Nothing was filled and there was no error, so DriveUntil stopped because the transfer ended.
    return EndResult();
}

// Drives the transfer until `ready` holds or it ends. Both return 0, so the caller looks at its
// own condition to tell them apart. The caller holds busy_, since the driver may be used by one
// thread at a time. The idle clock starts anew with each call, so time the program spends between
// reads does not count.
template <class Ready>
int Request::DriveUntil(Ready ready) {
    auto last_progress = std::chrono::steady_clock::now();
    for (;;) {
        if (aborted_) return KIV_HTTP_ERROR_ABORTED;
        // The sum of bytes received so far; if it is the same after the perform, nothing came in
        // this round.
        size_t before = head_.size() + overflow_.size() + target_filled_;
        int running = 0;
        // Performed before the first wait, because data may be there already.
        if (curl_multi_perform(driver_, &running) != CURLM_OK) return KIV_HTTP_ERROR_NETWORK;
        int queued = 0;
        // The result of a finished transfer comes as a message that libcurl hands out once, so it
        // is stored for later reads and for the destructor.
        while (CURLMsg* msg = curl_multi_info_read(driver_, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) {
                done_ = true;
                done_result_ = msg->data.result;
            }
        }
        if (ready() || done_) return 0;
        if (aborted_) return KIV_HTTP_ERROR_ABORTED;
        auto now = std::chrono::steady_clock::now();
        if (head_.size() + overflow_.size() + target_filled_ != before) last_progress = now;
        if (now - last_progress > kIdleTimeout) return KIV_HTTP_ERROR_TIMEOUT;
        // Returns early when data comes or Abort wakes the driver.
        if (curl_multi_poll(driver_, nullptr, 0, kPollSliceMs, nullptr) != CURLM_OK)
            return KIV_HTTP_ERROR_NETWORK;
    }
}

// Takes no lock: the thread it interrupts holds busy_ for as long as it waits. The flag is set
// before the wakeup, so the woken loop sees it on its next pass. curl_multi_wakeup is the multi
// call that libcurl allows from another thread.
void Request::Abort() {
    aborted_ = true;
    if (driver_) curl_multi_wakeup(driver_);
}

int Request::GetAllResponseHeaders(char** header, size_t* size) {
    if (!header || !size) return KIV_HTTP_ERROR_INVALID_VALUE;
    std::lock_guard<std::mutex> guard(busy_);
    // A Send that failed after starting, without a complete head, gets the same answer as no Send
    // at all.
    if (state_ == State::kCreated || !head_complete_) return KIV_HTTP_ERROR_BEFORE_SEND;
    *header = head_.data();
    *size = head_.size();
    return 0;
}

int Request::GetContentLength(uint64_t* length) {
    if (!length) return KIV_HTTP_ERROR_INVALID_VALUE;
    std::lock_guard<std::mutex> guard(busy_);
    if (state_ == State::kCreated || !head_complete_) return KIV_HTTP_ERROR_BEFORE_SEND;
    curl_off_t value = -1;
    // libcurl reports -1 when the server named no length, as with a chunked body. A length of 0 is
    // a known length and is returned.
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value) != CURLE_OK ||
        value < 0)
        return KIV_HTTP_ERROR_NO_CONTENT_LENGTH;
    *length = static_cast<uint64_t>(value);
    return 0;
}

size_t Request::TakeOverflow(char* out, size_t size) {
    // Reading moves a position instead of erasing the front. With 10 bytes held and reads of 4,
    // the calls give 4, 4 and min(4, 10 - 8) = 2, and then the buffer is emptied. An empty buffer
    // gives 0.
    size_t n = std::min(size, overflow_.size() - overflow_pos_);
    std::memcpy(out, overflow_.data() + overflow_pos_, n);
    overflow_pos_ += n;
    if (overflow_pos_ == overflow_.size()) {
        overflow_.clear();
        overflow_pos_ = 0;
    }
    return n;
}

int Request::EndResult() const {
    return FromCurl(done_result_);
}

// libcurl calls this once for each header line. Returning less than n would make it fail the
// transfer.
size_t Request::OnHeader(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Request*>(self_ptr);
    size_t n = size * count;
    // Each response of the exchange (an interim 1xx one, then the final one) starts anew.
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        self->head_.clear();
        self->head_complete_ = false;
    }
    self->head_.append(data, n);
    // An empty line ends a head, with or without the carriage return.
    bool blank = (n == 2 && data[0] == '\r' && data[1] == '\n') || (n == 1 && data[0] == '\n');
    if (blank) {
        long code = 0;
        curl_easy_getinfo(self->easy_, CURLINFO_RESPONSE_CODE, &code);
        // The blank line after a 100 response leaves the head open, so Send keeps waiting for the
        // final one; a 200 or a 404 completes it.
        if (code >= 200 || code == 0) self->head_complete_ = true;
    }
    return n;
}

size_t Request::OnBody(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Request*>(self_ptr);
    size_t n = size * count;
    // Body bytes show that the head is over, even if no blank line was seen.
    self->head_complete_ = true;
    size_t room = self->target_space_ - self->target_filled_;
    // Tested before the bytes are added, so the overflow may pass the limit by one delivery: with
    // 262143 bytes unread another is taken, with 262144 the transfer pauses. A pause takes none of
    // the bytes; libcurl delivers them again once Read resumes it.
    if (room == 0 && self->overflow_.size() - self->overflow_pos_ >= kOverflowLimit) {
        self->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // The caller's buffer is filled first and the rest kept: with room for 100 and 300 bytes
    // delivered, 100 are copied and 200 go to the overflow. Without a target the room is 0 and
    // everything is kept.
    size_t direct = std::min(room, n);
    if (direct) std::memcpy(self->target_ + self->target_filled_, data, direct);
    self->target_filled_ += direct;
    self->overflow_.append(data + direct, n - direct);
    return n;
}

}  // namespace kivhost::http
