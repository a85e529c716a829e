// The join-order list: members in the order they joined, each once, leaving from anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/join_order_list.h"

namespace {

using quv::common::JoinOrderList;

// Runs each case's steps on a new list and then compares every accessor with the expected members.
// In "left and joined again goes last", 0 and 1 join, 0 leaves and rejoins, and the order becomes
// 1, 0.
TEST(JoinOrderList, KeepsTheJoinOrderOfItsMembersWhereverOneLeaves) {
    // Just the addresses matter: the list stores pointers, and all four values are equal, so a
    // comparison by value would fail the test.
    int items[4] = {};
    struct Step {
        char op;  // '+' joins, '-' leaves
        int item;
        bool done;  // what the call answers
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> members;
    } const cases[] = {
        {"joined in order", {{'+', 0, true}, {'+', 1, true}, {'+', 2, true}}, {0, 1, 2}},
        {"joined twice keeps its place", {{'+', 0, true}, {'+', 1, true}, {'+', 0, false}}, {0, 1}},
        {"the first, a middle and the last leave",
         {{'+', 0, true},
          {'+', 1, true},
          {'+', 2, true},
          {'+', 3, true},
          {'-', 0, true},
          {'-', 2, true},
          {'-', 3, true}},
         {1}},
        {"left and joined again goes last",
         {{'+', 0, true}, {'+', 1, true}, {'-', 0, true}, {'+', 0, true}},
         {1, 0}},
        {"a stranger does not leave", {{'+', 0, true}, {'-', 1, false}}, {0}},
        {"all left", {{'+', 0, true}, {'-', 0, true}, {'-', 0, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoinOrderList<int> list;
        for (const Step& step : c.steps) {
            int* item = &items[step.item];
            // Both calls report whether they changed the list, so a repeated join and the leaving
            // of a non-member answer false.
            EXPECT_EQ(step.op == '+' ? list.push_back(item) : list.erase(item), step.done)
                << step.op << step.item;
        }
        std::vector<int*> want;
        for (int i : c.members) want.push_back(&items[i]);
        EXPECT_EQ(list.items(), want);
        EXPECT_EQ(list.size(), want.size());
        EXPECT_EQ(list.empty(), want.empty());
        // Covers all four items, so those that left or never joined are checked as absent.
        for (int i = 0; i < 4; ++i) {
            const bool member = std::find(want.begin(), want.end(), &items[i]) != want.end();
            EXPECT_EQ(list.contains(&items[i]), member) << i;
        }
        // An empty vector has no front to compare with.
        if (!want.empty()) {
            EXPECT_EQ(list.front(), want.front());
        }
    }
}

}  // namespace
