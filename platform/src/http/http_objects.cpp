/*
 * Maps ids to shared objects of three kinds in one locked table. Lookups hand out a reference of
 * their own, so an object removed by one thread lives until the last call using it ends.
 */
#include "http/http_objects.h"

#include <kiv/http.h>

#include <mutex>
#include <unordered_map>

namespace kivhost::http {
namespace {

struct Entry {
    Kind kind;
    std::shared_ptr<void> object;
};

struct Table {
    std::mutex lock;
    std::unordered_map<int, Entry> entries;
    int last_id = 0;
};

Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

// One limit for the three kinds together. It also ensures that the search for a free id ends.
constexpr size_t kMaxObjects = 4096;

}  // namespace

int Register(Kind kind, std::shared_ptr<void> object) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.entries.size() >= kMaxObjects) return KIV_HTTP_ERROR_OUT_OF_MEMORY;
    // Ids grow and wrap within the positive range, skipping ones still in use, so that a
    // stale id rarely names a newer object.
    do {
        // Ids start at 1, and 1 follows 0x7FFFFFFF, so 0 and negative numbers are never given out.
        t.last_id = t.last_id == 0x7FFFFFFF ? 1 : t.last_id + 1;
    } while (t.entries.count(t.last_id));
    t.entries.emplace(t.last_id, Entry{kind, std::move(object)});
    return t.last_id;
}

std::shared_ptr<void> Find(int id, Kind kind) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(id);
    if (it == t.entries.end() || it->second.kind != kind) return nullptr;
    return it->second.object;
}

std::shared_ptr<void> Remove(int id, Kind kind) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(id);
    if (it == t.entries.end() || it->second.kind != kind) return nullptr;
    // Moved out so that the object's destructor, which for a request may close connections, does
    // not run under the table's lock.
    std::shared_ptr<void> object = std::move(it->second.object);
    t.entries.erase(it);
    return object;
}

}  // namespace kivhost::http
