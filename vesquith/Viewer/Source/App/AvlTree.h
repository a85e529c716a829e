// AvlTree: an intrusive height-balanced search tree whose node lives inside each element;
// equal keys are kept (they go right), so it behaves as a multiset.
#pragma once

// Keeps elements ordered by a caller's compare function without allocating: the links sit in an
// AvlNode member that the tree reaches through a member pointer. Insert and Remove descend
// recursively, and each level returns the possibly new root of its subtree for the level above to
// store, while Balance restores the heights on the way back up. The tree does not own its
// elements, so they must stay alive and keep their sort keys unchanged while they are linked.
template <class T>
struct AvlNode {
    T* left = nullptr;
    T* right = nullptr;
    int height = 0;  // 0 while the element is not in a tree
};

template <class T>
class AvlTree {
public:
    using Compare = int (*)(const T* a, const T* b, void* context);
    using Visitor = void (*)(T* element, void* context);

    AvlTree(AvlNode<T> T::*node, Compare compare, void* context)
        : m_node(node), m_compare(compare), m_context(context) {}
    AvlTree(const AvlTree&) = delete;
    AvlTree& operator=(const AvlTree&) = delete;

    AvlNode<T>& GetAvlNode(T* element) const { return element->*m_node; }

    void Insert(T* element) {
        // Overwrites the links, so the element must not already be in a tree through this node;
        // its children would be dropped. Height 1 marks a leaf.
        GetAvlNode(element) = {nullptr, nullptr, 1};
        m_root = Insert(m_root, element);
    }

    // Removes the first element met that compares equal to the key; false when none does.
    bool Remove(const T* key) {
        T* removed = nullptr;
        m_root = Remove(m_root, key, removed);
        // The links are cleared after the recursion, which still reads them to move the children
        // up; height 0 then says the element is out.
        if (removed) GetAvlNode(removed) = {};
        return removed != nullptr;
    }

    T* Find(const T* key) const {
        T* node = m_root;
        while (node) {
            int order = m_compare(key, node, m_context);
            if (order == 0) return node;
            node = order < 0 ? GetAvlNode(node).left : GetAvlNode(node).right;
        }
        return nullptr;
    }

    void TraverseInOrder(Visitor visitor, void* context) const {
        Traverse(m_root, visitor, context);
    }

    // Forgets every element (their nodes are cleared).
    void Clear() {
        Forget(m_root);
        m_root = nullptr;
    }

    T* Root() const { return m_root; }
    int Height(T* node) const { return node ? GetAvlNode(node).height : 0; }

private:
    int Delta(T* node) const {
        return Height(GetAvlNode(node).left) - Height(GetAvlNode(node).right);
    }
    void Update(T* node) const {
        int left = Height(GetAvlNode(node).left), right = Height(GetAvlNode(node).right);
        GetAvlNode(node).height = 1 + (left > right ? left : right);
    }
    T* RotateLeft(T* node) const {
        T* pivot = GetAvlNode(node).right;
        GetAvlNode(node).right = GetAvlNode(pivot).left;
        GetAvlNode(pivot).left = node;
        // node is now below pivot, so its height has to be recomputed first.
        Update(node);
        Update(pivot);
        return pivot;
    }
    T* RotateRight(T* node) const {
        T* pivot = GetAvlNode(node).left;
        GetAvlNode(node).left = GetAvlNode(pivot).right;
        GetAvlNode(pivot).right = node;
        Update(node);
        Update(pivot);
        return pivot;
    }
    // Expects both subtrees to be balanced already and to differ by at most two levels. Inserting
    // 1, 2, 3 gives node 1 a delta of 0 - 2 = -2 and its child 2 a delta of -1, so one left
    // rotation puts 2 on top. With 1, 3, 2 the child 3 has a delta of 1, so it is turned right
    // first, which again ends with 2 on top.
    T* Balance(T* node) const {
        int delta = Delta(node);
        if (delta < -1) {
            if (Delta(GetAvlNode(node).right) > 0)
                GetAvlNode(node).right = RotateRight(GetAvlNode(node).right);
            return RotateLeft(node);
        }
        if (delta > 1) {
            if (Delta(GetAvlNode(node).left) < 0)
                GetAvlNode(node).left = RotateLeft(GetAvlNode(node).left);
            return RotateRight(node);
        }
        Update(node);
        return node;
    }
    T* Insert(T* node, T* element) const {
        if (!node) return element;
        if (m_compare(element, node, m_context) < 0)
            GetAvlNode(node).left = Insert(GetAvlNode(node).left, element);
        else
            GetAvlNode(node).right = Insert(GetAvlNode(node).right, element);
        return Balance(node);
    }
    // Detaches the rightmost element of the subtree into `rightmost`; returns the rest.
    T* DetachRightmost(T* node, T*& rightmost) const {
        if (!GetAvlNode(node).right) {
            rightmost = node;
            // The detached element leaves its left subtree in its place; its own links stay stale
            // until Remove sets them.
            return GetAvlNode(node).left;
        }
        GetAvlNode(node).right = DetachRightmost(GetAvlNode(node).right, rightmost);
        return Balance(node);
    }
    T* Remove(T* node, const T* key, T*& removed) const {
        if (!node) return nullptr;
        int order = m_compare(key, node, m_context);
        if (order < 0) {
            GetAvlNode(node).left = Remove(GetAvlNode(node).left, key, removed);
        } else if (order > 0) {
            GetAvlNode(node).right = Remove(GetAvlNode(node).right, key, removed);
        } else {
            removed = node;
            T* left = GetAvlNode(node).left;
            T* right = GetAvlNode(node).right;
            if (!left) return right;
            // The in-order predecessor takes the removed element's place, keeping the balance.
            T* replacement = nullptr;
            left = DetachRightmost(left, replacement);
            GetAvlNode(replacement).left = left;
            GetAvlNode(replacement).right = right;
            return Balance(replacement);
        }
        return Balance(node);
    }
    void Traverse(T* node, Visitor visitor, void* context) const {
        if (!node) return;
        Traverse(GetAvlNode(node).left, visitor, context);
        visitor(node, context);
        // The right link is read after the visitor returns, so the visitor must not insert, remove
        // or clear elements of this tree.
        Traverse(GetAvlNode(node).right, visitor, context);
    }
    void Forget(T* node) {
        if (!node) return;
        // Both children are visited before the node is wiped, since their addresses are read from
        // it.
        Forget(GetAvlNode(node).left);
        Forget(GetAvlNode(node).right);
        GetAvlNode(node) = {};
    }

    T* m_root = nullptr;
    AvlNode<T> T::*m_node;
    Compare m_compare;
    void* m_context;
};
