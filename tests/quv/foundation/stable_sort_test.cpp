// The buffered stable sort: key order, the order of equal keys, and no allocation once the
// buffer has room.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/stable_sort.h"

namespace {

// Sorts small records with quv::common::StableSort and compares the result with std::stable_sort.
// The key alone decides the order, while the tag notes where a record stood before, so two equal
// keys that change places make the vectors differ. The first test passes one scratch vector
// through all row shapes and three input orders; the second sorts 100 items twice and compares the
// scratch address between the calls.
struct Item {
    int key;
    int tag;  // the position before sorting
    bool operator==(const Item&) const = default;
};

bool ByKey(const Item& a, const Item& b) {
    return a.key < b.key;
}

TEST(StableSort, SortsLikeTheStandardStableSort) {
    struct Row {
        const char* shape;
        int count;
        int keys;  // keys run from 0 to keys - 1
    } rows[] = {
        {"empty", 0, 1},
        {"one", 1, 1},
        {"within a run", 15, 4},
        {"one run", 16, 5},
        {"a run and one", 17, 5},
        {"many equal", 200, 3},
        {"all distinct", 333, 1000},
        {"odd run count", 16 * 5 + 7, 40},
    };
    std::mt19937 random(7);
    std::vector<Item> scratch;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shape);
        for (int order = 0; order < 3; ++order) {  // shuffled, ascending, descending
            std::vector<Item> items;
            for (int i = 0; i < row.count; ++i)
                items.push_back({static_cast<int>(random() % row.keys), i});
            if (order == 1) std::stable_sort(items.begin(), items.end(), ByKey);
            if (order == 2)
                std::stable_sort(items.begin(), items.end(),
                                 [](const Item& a, const Item& b) { return b.key < a.key; });
            // Tags are set after the presort, so they number the order the sort really receives;
            // equal keys must then leave it with rising tags.
            for (int i = 0; i < row.count; ++i) items[i].tag = i;
            std::vector<Item> expected = items;
            std::stable_sort(expected.begin(), expected.end(), ByKey);
            quv::common::StableSort(items, scratch, ByKey);
            EXPECT_EQ(items, expected) << "order " << order;
        }
    }
}

TEST(StableSort, ABufferWithRoomIsNotGrown) {
    std::vector<Item> items, scratch;
    for (int i = 0; i < 100; ++i) items.push_back({(i * 37) % 11, i});
    quv::common::StableSort(items, scratch, ByKey);
    const Item* room = scratch.data();
    // Same count with other keys: the second sort must manage with the buffer the first one left,
    // so its address has to stay equal to room.
    for (int i = 0; i < 100; ++i) items[i] = {(i * 53) % 13, i};
    quv::common::StableSort(items, scratch, ByKey);
    EXPECT_EQ(scratch.data(), room);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), ByKey));
}

}  // namespace
