// Free-chunk bins of a space: doubly linked small bins (one size each) and tree bins (size
// ranges kept as bitwise tries), each with a bit in the space's bin maps. Every allocation
// and release runs these, so they are inline.
#pragma once

#include "misc/allocator/dlmalloc/mspace_state.h"

namespace quv::memory::dlmalloc {

inline uint32_t LeftChild(const TreeChunk* t) {
    return t->child[0] ? t->child[0] : t->child[1];
}

inline uint32_t Bit(uint32_t index) {
    return 1u << index;
}
// Bits above the lowest set bit of x.
inline uint32_t BitsAbove(uint32_t x) {
    return (x << 1) | (0u - (x << 1));
}

// Shift that brings the first size bit a trie of the bin branches on to bit 31.
inline uint32_t TrieShift(uint32_t index) {
    return index == kTreeBins - 1 ? 0 : 31 - ((index >> 1) + 6);
}

inline uint32_t TreeIndex(uint32_t size) {
    const uint32_t x = size >> 8;
    if (x == 0) return 0;
    if (x > 0xFFFF) return kTreeBins - 1;
    const uint32_t k = 31 - static_cast<uint32_t>(__builtin_clz(x));
    return (k << 1) + ((size >> (k + 7)) & 1);
}

inline void InsertSmall(MState* m, Chunk* c, uint32_t size) {
    const uint32_t index = SmallIndex(size);
    const uint32_t head = m->smallbins[index];
    c->fd = head;
    c->bk = 0;
    if (head != 0) m->At(head)->bk = m->OffsetOf(c);
    m->smallbins[index] = m->OffsetOf(c);
    m->smallmap |= Bit(index);
}

inline void UnlinkSmall(MState* m, Chunk* c, uint32_t size) {
    const uint32_t index = SmallIndex(size);
    if (c->bk != 0) {
        m->At(c->bk)->fd = c->fd;
    } else {
        m->smallbins[index] = c->fd;
    }
    if (c->fd != 0) m->At(c->fd)->bk = c->bk;
    if (m->smallbins[index] == 0) m->smallmap &= ~Bit(index);
}

inline void InsertLarge(MState* m, TreeChunk* x, uint32_t size) {
    const uint32_t index = TreeIndex(size);
    const uint32_t self = m->OffsetOf(x);
    x->index = index;
    x->child[0] = x->child[1] = 0;
    x->fd = x->bk = self;
    if ((m->treemap & Bit(index)) == 0) {
        m->treemap |= Bit(index);
        m->treebins[index] = self;
        x->parent = 0;
        x->in_tree = 1;
        return;
    }
    TreeChunk* t = m->TreeAt(m->treebins[index]);
    uint32_t key = size << TrieShift(index);
    for (;;) {
        if (t->Size() == size) {
            // Same size: join the ring of the trie node; only the node sits in the trie.
            const uint32_t f = t->fd;
            t->fd = self;
            m->At(f)->bk = self;
            x->fd = f;
            x->bk = m->OffsetOf(t);
            x->parent = 0;
            x->in_tree = 0;
            return;
        }
        uint32_t& slot = t->child[key >> 31];
        key <<= 1;
        if (slot == 0) {
            slot = self;
            x->parent = m->OffsetOf(t);
            x->in_tree = 1;
            return;
        }
        t = m->TreeAt(slot);
    }
}

inline void UnlinkLarge(MState* m, TreeChunk* x) {
    const uint32_t self = m->OffsetOf(x);
    uint32_t r = 0;
    if (x->bk != self) {
        m->At(x->bk)->fd = x->fd;
        m->At(x->fd)->bk = x->bk;
        if (!x->in_tree) return;
        r = x->fd;  // a chunk of the same size takes the node's place
    } else {
        // Replace the node by a leaf of its subtree, detached from its parent.
        uint32_t* slot = nullptr;
        if (x->child[1] != 0) {
            slot = &x->child[1];
        } else if (x->child[0] != 0) {
            slot = &x->child[0];
        }
        if (slot != nullptr) {
            for (;;) {
                TreeChunk* leaf = m->TreeAt(*slot);
                if (leaf->child[1] != 0) {
                    slot = &leaf->child[1];
                } else if (leaf->child[0] != 0) {
                    slot = &leaf->child[0];
                } else {
                    break;
                }
            }
            r = *slot;
            *slot = 0;
        }
    }
    if (x->parent == 0) {
        m->treebins[x->index] = r;
        if (r == 0) m->treemap &= ~Bit(x->index);
    } else {
        TreeChunk* parent = m->TreeAt(x->parent);
        parent->child[parent->child[0] == self ? 0 : 1] = r;
    }
    if (r == 0) return;
    TreeChunk* rc = m->TreeAt(r);
    rc->parent = x->parent;
    rc->index = x->index;
    rc->in_tree = 1;
    for (int k = 0; k < 2; ++k) {
        rc->child[k] = x->child[k];
        if (x->child[k] != 0) m->TreeAt(x->child[k])->parent = r;
    }
}

inline void InsertChunk(MState* m, Chunk* c, uint32_t size) {
    if (IsSmall(size)) {
        InsertSmall(m, c, size);
    } else {
        InsertLarge(m, static_cast<TreeChunk*>(c), size);
    }
}

inline void UnlinkChunk(MState* m, Chunk* c, uint32_t size) {
    if (IsSmall(size)) {
        UnlinkSmall(m, c, size);
    } else {
        UnlinkLarge(m, static_cast<TreeChunk*>(c));
    }
}

inline Chunk* TakeSmallBinHead(MState* m, uint32_t index) {
    Chunk* c = m->At(m->smallbins[index]);
    UnlinkSmall(m, c, c->Size());
    return c;
}

inline TreeChunk* FindBestTreeChunk(MState* m, uint32_t nb, uint32_t rest_limit) {
    TreeChunk* best = nullptr;
    uint32_t best_rest = 0u - nb;  // larger than any remainder
    const uint32_t index = TreeIndex(nb);
    uint32_t t = m->treebins[index];
    if (t != 0) {
        // Follow the trie along nb's bits, remembering the deepest subtree to the right
        // of the path: it holds the next larger sizes.
        uint32_t key = nb << TrieShift(index);
        uint32_t right = 0;
        for (;;) {
            TreeChunk* tc = m->TreeAt(t);
            const uint32_t rest = tc->Size() - nb;
            if (rest < best_rest) {
                best = tc;
                best_rest = rest;
                if (rest == 0) break;
            }
            const uint32_t rt = tc->child[1];
            t = tc->child[key >> 31];
            if (rt != 0 && rt != t) right = rt;
            if (t == 0) {
                t = right;
                break;
            }
            key <<= 1;
        }
    }
    if (t == 0 && best == nullptr) {
        const uint32_t larger = BitsAbove(Bit(index)) & m->treemap;
        if (larger != 0) t = m->treebins[__builtin_ctz(larger)];
    }
    // The smallest chunk of a subtree lies on its leftmost path.
    while (t != 0) {
        TreeChunk* tc = m->TreeAt(t);
        const uint32_t rest = tc->Size() - nb;
        if (rest < best_rest) {
            best = tc;
            best_rest = rest;
        }
        t = LeftChild(tc);
    }
    if (best == nullptr || best_rest >= rest_limit) return nullptr;
    UnlinkLarge(m, best);
    return best;
}

inline TreeChunk* FindSmallestTreeChunk(MState* m) {
    TreeChunk* best = m->TreeAt(m->treebins[__builtin_ctz(m->treemap)]);
    for (uint32_t t = LeftChild(best); t != 0;) {
        TreeChunk* tc = m->TreeAt(t);
        if (tc->Size() < best->Size()) best = tc;
        t = LeftChild(tc);
    }
    UnlinkLarge(m, best);
    return best;
}

}  // namespace quv::memory::dlmalloc
