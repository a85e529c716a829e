/*
 * Keeps idle multi handles in one list for the process, guarded by a lock that is held for list
 * work alone. Taking a driver removes it from the list, so two requests cannot share one.
 */
#include "http/curl_pool.h"

#include <deque>
#include <mutex>
#include <utility>

namespace kivhost::http {
namespace {

constexpr size_t kMaxIdleDrivers = 16;

struct Pool {
    std::mutex lock;
    // Oldest first.
    std::deque<std::pair<std::string, CURLM*>> idle;
};

Pool& ThePool() {
    // Never destroyed, so requests that end during process exit still find the pool.
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* TakeDriver(const std::string& key) {
    InitCurl();
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        // Searches from the newest, whose connection is the likeliest to be still open.
        for (auto it = pool.idle.rbegin(); it != pool.idle.rend(); ++it) {
            if (it->first != key) continue;
            CURLM* driver = it->second;
            pool.idle.erase(std::next(it).base());
            return driver;
        }
    }
    return curl_multi_init();
}

void ReturnDriver(const std::string& key, CURLM* driver) {
    CURLM* evicted = nullptr;
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.idle.size() >= kMaxIdleDrivers) {
            evicted = pool.idle.front().second;
            pool.idle.pop_front();
        }
        pool.idle.emplace_back(key, driver);
    }
    // Closing connections can take time, so it happens outside the lock.
    if (evicted) curl_multi_cleanup(evicted);
}

}  // namespace kivhost::http
