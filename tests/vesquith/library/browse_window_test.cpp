// The browse window's building blocks: the intrusive AVL tree and list against standard
// containers, and the sliding window's edge extensions and rebuilds.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "App/AvlTree.h"
#include "App/LoadedSetManager.h"
#include "System/LinkedList.h"

namespace {

// Carries its own tree node and list link, so the containers only join elements together and do
// not allocate or own them. An element has to outlive the container it is in.
struct Keyed {
    int key = 0;
    AvlNode<Keyed> node;
    ListLink<Keyed> link;
};

// Compares without subtracting, which could overflow for distant keys. Equal keys give 0, and the
// tree must accept them as duplicates.
int CompareKeys(const Keyed* a, const Keyed* b, void*) {
    return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0);
}

// The height of the subtree, failing the test where a node's stored height or balance is off.
int CheckedHeight(const AvlTree<Keyed>& tree, Keyed* node) {
    // Works from the leaves up: an empty subtree has height 0 and a leaf 1. The heights are
    // computed afresh and compared with the stored ones. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    if (!node) return 0;
    int left = CheckedHeight(tree, node->node.left), right = CheckedHeight(tree, node->node.right);
    EXPECT_LE(std::abs(left - right), 1) << "unbalanced at key " << node->key;
    int height = 1 + std::max(left, right);
    EXPECT_EQ(node->node.height, height) << "stale height at key " << node->key;
    return height;
}

// The callback is a plain function pointer, so the lambda captures nothing and gets the vector
// through the context argument.
std::vector<int> InOrder(const AvlTree<Keyed>& tree) {
    std::vector<int> keys;
    tree.TraverseInOrder(
        [](Keyed* e, void* c) { static_cast<std::vector<int>*>(c)->push_back(e->key); }, &keys);
    return keys;
}

TEST(AvlTreeTest, StaysBalancedAndOrderedLikeAMultisetUnderRandomEdits) {
    // Sized once and not changed afterwards, since the tree, the free list and inTree hold
    // pointers into it.
    std::vector<Keyed> pool(400);
    std::vector<Keyed*> freeElements;
    for (Keyed& e : pool) freeElements.push_back(&e);
    std::vector<Keyed*> inTree;
    AvlTree<Keyed> tree(&Keyed::node, &CompareKeys, nullptr);
    std::multiset<int> reference;
    // The fixed seed gives the same edits in every run, so a failing step can be reached again.
    std::mt19937 random(56);
    for (int step = 0; step < 4000; ++step) {
        int key = int(random() % 60);  // few keys: many duplicates
        // Inserts two times in three, so the tree grows until all 400 elements are in use; then it
        // must remove. An empty tree must insert.
        bool insert = !freeElements.empty() && (inTree.empty() || random() % 3 != 0);
        if (insert) {
            Keyed* e = freeElements.back();
            freeElements.pop_back();
            // The key is set before the insertion, as it decides the place in the tree and must
            // not change while the element is linked.
            e->key = key;
            tree.Insert(e);
            reference.insert(key);
            inTree.push_back(e);
        } else {
            // The probe only carries a key and is not linked itself: Find and Remove work on an
            // element that compares equal to it.
            Keyed probe;
            probe.key = key;
            Keyed* found = tree.Find(&probe);
            auto it = reference.find(key);
            ASSERT_EQ(found != nullptr, it != reference.end()) << "step " << step;
            ASSERT_EQ(tree.Remove(&probe), it != reference.end());
            if (it == reference.end()) continue;
            reference.erase(it);
            // Which of the equal elements left is the tree's choice: find it by its cleared node.
            for (size_t i = 0; i < inTree.size(); ++i) {
                if (inTree[i]->node.height == 0) {
                    freeElements.push_back(inTree[i]);
                    inTree.erase(inTree.begin() + long(i));
                    break;
                }
            }
            // Also fails if no element with a cleared node was found above, because inTree would
            // then be one longer than the reference.
            ASSERT_EQ(inTree.size(), reference.size());
        }
        // A full comparison at each step would be slow; this makes 42 of them over the 4000 steps.
        if (step % 97 == 0) {
            ASSERT_EQ(InOrder(tree), std::vector<int>(reference.begin(), reference.end()));
            CheckedHeight(tree, tree.Root());
        }
    }
    ASSERT_EQ(InOrder(tree), std::vector<int>(reference.begin(), reference.end()));
    CheckedHeight(tree, tree.Root());
    // Sorted input, the classic worst case of an unbalanced tree, stays logarithmic.
    tree.Clear();
    for (int i = 0; i < 255; ++i) {
        pool[i].key = i;
        tree.Insert(&pool[i]);
    }
    // 255 is 2^8 - 1, so eight levels hold the keys exactly and 8 is the least possible height.
    // Without rebalancing it would be 255.
    EXPECT_EQ(CheckedHeight(tree, tree.Root()), 8);
}

TEST(LinkedListTest, KeepsOrderAndCountAndIgnoresElementsOfOtherLists) {
    Keyed a, b, c, stranger;
    LinkedList<Keyed, &Keyed::link> list, other;
    list.PushFront(&b);
    list.PushFront(&a);
    list.PushBack(&c);
    other.PushBack(&stranger);
    // The stranger is linked, but into the other list. Unlinking it without checking the owner
    // would spoil both counts.
    list.Remove(&stranger);  // not on this list: nothing changes
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(other.GetCount(), 1u);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetNext(&a), &b);
    list.Remove(&b);
    EXPECT_EQ(list.GetNext(&a), &c);
    EXPECT_EQ(list.PopBack(), &c);
    EXPECT_EQ(list.PopBack(), &a);
    EXPECT_EQ(list.PopBack(), nullptr);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
}

// A window over `count` items whose loads only record which index went into which slot.
class RecordingWindow : public LoadedSetManager {
public:
    // Slots are marked -1 until an item is put into them. The index table is still empty during
    // Initialise and Refresh, so a lookup made from there would find nothing.
    RecordingWindow(unsigned char size, unsigned char step, int count) : m_count(count) {
        Initialise(size, step);
        Refresh(kMediaAvailable, false);
        m_index.assign(size, -1);
    }
    int GetNumItems() const override { return m_count; }
    int GetSlotFromIndex(unsigned int index) const override {
        for (size_t slot = 0; slot < m_index.size(); ++slot)
            if (m_index[slot] == int(index)) return int(slot);
        return -1;
    }
    void GetLowHighIndices(unsigned int& low, unsigned int& high) const override {
        // For an empty window low stays above high, so any index asked for lies outside and leads
        // to a rebuild.
        low = UINT_MAX;
        high = 0;
        for (int index : m_index) {
            low = std::min(low, unsigned(index));  // an empty slot (-1) never lowers it
            if (index > int(high)) high = unsigned(index);
        }
    }
    // Takes an inclusive range: 9 to 10 on the left loads 10, then 9. The order matters because
    // each load puts its item at the outer end of that side.
    void RequestItems(int first, int last, Side side) override {
        // The nearest item first: rightwards in increasing, leftwards in decreasing order.
        for (int i = 0; i <= last - first; ++i) Load(side == kRight ? first + i : last - i, side);
    }
    void DebugDumpAbstractedSet() override {}

    // The base picks the slot, taking it from the far end of the window. The index it held is
    // noted before it is overwritten, and the slot is linked in on the given side last.
    void Load(int index, Side side) {
        int slot = GetNewSetSlot(side);
        reused.push_back(m_index[slot]);
        requested.push_back(index);
        m_index[slot] = index;
        AddItemToSet(side);
    }
    // The window's indexes from the leftmost node rightwards.
    std::vector<int> Window() const {
        std::vector<int> indexes;
        for (const SlotNode* node = GetLeftNode(); node; node = node->right)
            indexes.push_back(m_index[node->slot]);
        return indexes;
    }
    // Clears the records of the loads only; the window itself stays as it is.
    void Forget() {
        requested.clear();
        reused.clear();
    }

    std::vector<int> requested, reused;

private:
    int m_count;
    std::vector<int> m_index;
};

// Counts down if first is above last, for the leftward loads: Range(24, 20) is 24, 23, 22, 21, 20.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; first <= last ? i <= last : i >= last; i += first <= last ? 1 : -1)
        values.push_back(i);
    return values;
}

TEST(LoadedSetManagerTest, ExtendsAtTheEdgesAndRebuildsAroundAJump) {
    // With eight slots a rebuild starts three before the index: 10 gives 7..14. 13 is within two
    // of the right end, so 15 and 16 take the slots of 7 and 8. At 19 the window would run past
    // the list of 20 and is moved back to 12..19.
    struct Row {
        const char* what;
        unsigned char size, step;
        int count, start, index;  // start: the window is first filled around it (-1: empty)
        std::vector<int> requested, reused, window;
    };
    const Row rows[] = {
        {"outside an empty window: rebuilt around the index", 8, 2, 20, -1, 10, Range(7, 14),
         std::vector<int>(8, -1), Range(7, 14)},
        {"near the right edge: step items on the right",
         8,
         2,
         20,
         10,
         13,
         {15, 16},
         {7, 8},
         Range(9, 16)},
        {"near the left edge: step items on the left, nearest first",
         8,
         2,
         20,
         14,
         12,
         {10, 9},
         {18, 17},
         Range(9, 16)},
        {"inside, away from the edges: nothing", 8, 2, 20, 10, 10, {}, {}, Range(7, 14)},
        {"few items: the whole list from 0", 30, 5, 12, -1, 7, Range(0, 11),
         std::vector<int>(12, -1), Range(0, 11)},
        {"at the list's end: the window ends with the list", 8, 2, 20, -1, 19, Range(12, 19),
         std::vector<int>(8, -1), Range(12, 19)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordingWindow window(row.size, row.step, row.count);
        if (row.start >= 0) window.SyncSet(row.start);
        // Drops the loads of the first fill, so that only those caused by the tested index are
        // compared.
        window.Forget();
        window.SyncSet(row.index);
        EXPECT_EQ(window.requested, row.requested);
        EXPECT_EQ(window.reused, row.reused);
        std::vector<int> shown = window.Window();
        // Slots without an item are left out: twelve items in 30 slots leave 18 of them at -1.
        shown.erase(std::remove(shown.begin(), shown.end(), -1), shown.end());
        EXPECT_EQ(shown, row.window);
    }
}

TEST(LoadedSetManagerTest, ThirtySlotWindowMovesLikeTheBrowseModel) {
    RecordingWindow window(30, 5, 100);
    window.SyncSet(34);  // 20 .. 49
    ASSERT_EQ(window.Window(), Range(20, 49));
    window.Forget();
    window.SyncSet(46);
    EXPECT_EQ(window.requested, Range(50, 54));
    EXPECT_EQ(window.reused, Range(20, 24));
    window.Forget();
    // 29 is within five of the left end 25, so 24 down to 20 come in and the window is 20..49
    // again. 80 then lies outside, and all 30 slots are loaded anew.
    window.SyncSet(29);  // the window is 25 .. 54 now
    EXPECT_EQ(window.requested, Range(24, 20));
    window.Forget();
    window.SyncSet(80);
    EXPECT_EQ(window.requested, Range(66, 95));
    EXPECT_EQ(window.Window(), Range(66, 95));
}

// 0 means there is no such item or no card, 2 that the item is in the window, 1 that the count is
// still unknown (-1). Indexes wrap by the count: with 20 items -1 becomes 19 and 41 becomes 1;
// without a known count the answer is 0.
TEST(LoadedSetManagerTest, AnswersByStateCountAndWindow) {
    RecordingWindow window(8, 2, 20);
    EXPECT_EQ(window.GetItem(-1), 0);
    EXPECT_EQ(window.GetItem(20), 0);
    EXPECT_EQ(window.GetItem(5), 2);  // loads the window around it
    EXPECT_EQ(window.NormaliseIndex(-1), 19);
    EXPECT_EQ(window.NormaliseIndex(41), 1);
    window.Refresh(LoadedSetManager::kNoMedia, false);
    EXPECT_EQ(window.GetItem(5), 0);
    window.Refresh(LoadedSetManager::kUnchanged, false);  // keeps "no media"
    EXPECT_EQ(window.GetMediaState(), LoadedSetManager::kNoMedia);
    RecordingWindow counting(8, 2, -1);
    EXPECT_EQ(counting.GetItem(3), 1);
    EXPECT_EQ(counting.NormaliseIndex(-3), 0);
}

}  // namespace
