// LoadedSetManager: the window rules shared by the browse model's kind of data sources.
#include "App/LoadedSetManager.h"

#include <algorithm>

// Keeps a window of slots around the viewed index and leaves the loading to a derived class.
// GetItem checks the media state and the count, lets SyncSet request what is missing, then looks
// the index up. The slots form a chain in index order; extending one side reuses the far end's
// slot, which GetNewSetSlot names and AddItemToSet then moves. Initialise only allocates the
// nodes, so Refresh must follow to link them.
LoadedSetManager::~LoadedSetManager() {
    delete[] m_nodes;
}

void LoadedSetManager::Initialise(unsigned char windowSize, unsigned char step) {
    m_windowSize = windowSize;
    m_step = step;
    delete[] m_nodes;
    m_nodes = windowSize ? new SlotNode[windowSize] : nullptr;
    m_left = m_right = nullptr;
}

void LoadedSetManager::Refresh(MediaState state, bool) {
    if (state != kUnchanged) m_mediaState = state;
    m_slotsInUse = 0;
    if (!m_nodes) return;
    for (int i = 0; i < m_windowSize; ++i) {
        m_nodes[i].slot = i;
        m_nodes[i].left = i > 0 ? &m_nodes[i - 1] : nullptr;
        m_nodes[i].right = i + 1 < m_windowSize ? &m_nodes[i + 1] : nullptr;
    }
    m_left = &m_nodes[0];
    m_right = &m_nodes[m_windowSize - 1];
}

int LoadedSetManager::GetItem(int index) {
    if (m_mediaState == kNoMedia) return 0;
    int count = GetNumItems();
    if (count == -1) return 1;
    if (index < 0 || index >= count) return 0;
    SyncSet(index);
    return GetSlotFromIndex(unsigned(index)) != -1 ? 2 : 0;
}

void LoadedSetManager::SyncSet(int index) {
    int count = GetNumItems();
    if (count <= 0 || index < 0) return;
    unsigned low = 0, high = 0;
    GetLowHighIndices(low, high);
    unsigned position = unsigned(index);
    // Inside the window, an edge closer than m_step is extended, the left one first. With items 20
    // to 29 loaded and a step of 3, index 22 requests 17 to 19 and index 27 requests 30 to 32.
    if (low <= position && position <= high) {
        if (index - m_step >= 0 && unsigned(index - m_step) < low) {
            RequestItems(std::max(int(low) - m_step, 0), std::max(int(low) - 1, 0), kLeft);
            return;
        }
        if (index + m_step<count&& unsigned(index + m_step)> high)
            RequestItems(int(high) + 1, std::min(int(high) + m_step, count - 1), kRight);
        return;
    }
    // After a jump the window is centred on the index but kept within the list: with 10 slots and
    // 100 items, index 50 requests 46 to 55 and index 98 requests 90 to 99.
    int size = m_windowSize;
    int start = std::max(index - size / 2 + 1, 0);
    if (start + size > count) start = std::max(count - size, 0);
    RequestItems(start, std::min(start + size, count) - 1, kRight);
}

int LoadedSetManager::NormaliseIndex(int index) const {
    // A count of at least 1 avoids dividing by zero while the list is empty or not counted yet.
    // With 10 items, -1 wraps to 9 and 23 to 3.
    int count = std::max(GetNumItems(), 1);
    int normalised = index % count;
    return normalised < 0 ? normalised + count : normalised;
}

int LoadedSetManager::GetNewSetSlot(Side side) const {
    const SlotNode* node = side == kRight ? m_left : m_right;
    return node ? node->slot : -1;
}

void LoadedSetManager::AddItemToSet(Side side) {
    // A single node is already at both ends. Otherwise slots 0, 1, 2 extended to the right become
    // 1, 2, 0.
    if (!m_left || m_left == m_right) return;
    if (side == kRight) {
        SlotNode* node = m_left;
        m_left = node->right;
        m_left->left = nullptr;
        node->right = nullptr;
        node->left = m_right;
        m_right->right = node;
        m_right = node;
    } else {
        SlotNode* node = m_right;
        m_right = node->left;
        m_right->right = nullptr;
        node->left = nullptr;
        node->right = m_left;
        m_left->left = node;
        m_left = node;
    }
}
