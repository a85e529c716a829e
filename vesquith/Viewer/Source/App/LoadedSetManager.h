// LoadedSetManager: a sliding window of item slots over an indexed list, kept in index order,
// extended at its edges as the viewed index moves and rebuilt around it when it jumps.
#pragma once

class LoadedSetManager {
public:
    enum MediaState { kMediaAvailable = 0, kNoMedia = 1, kUnchanged = 2 };
    enum Side { kLeft = 0, kRight = 1 };

    struct SlotNode {
        int slot = -1;
        SlotNode* left = nullptr;
        SlotNode* right = nullptr;
    };

    LoadedSetManager() = default;
    virtual ~LoadedSetManager();
    LoadedSetManager(const LoadedSetManager&) = delete;
    LoadedSetManager& operator=(const LoadedSetManager&) = delete;

    virtual void Initialise(unsigned char windowSize, unsigned char step);
    // The flag is the derived class's.
    virtual void Refresh(MediaState state, bool notify);
    // -1 while the count is not available yet.
    virtual int GetNumItems() const = 0;
    // -1 when the index is not in the window.
    virtual int GetSlotFromIndex(unsigned int index) const = 0;
    virtual void GetLowHighIndices(unsigned int& low, unsigned int& high) const = 0;
    // Loads the items first to last into slots taken from the end opposite to `side`.
    virtual void RequestItems(int first, int last, Side side) = 0;
    virtual void DebugDumpAbstractedSet() = 0;

    // 0 none, 1 pending (no count yet), 2 in the window.
    int GetItem(int index);
    void SyncSet(int index);
    int NormaliseIndex(int index) const;
    // The slot a request on `side` reuses: the far end's.
    int GetNewSetSlot(Side side) const;
    // Moves the far end's node to the `side` end.
    void AddItemToSet(Side side);

    MediaState GetMediaState() const { return m_mediaState; }
    const SlotNode* GetLeftNode() const { return m_left; }

protected:
    MediaState m_mediaState = kUnchanged;
    unsigned char m_windowSize = 0;
    unsigned char m_step = 0;
    unsigned int m_slotsInUse = 0;
    SlotNode* m_nodes = nullptr;
    SlotNode* m_left = nullptr;
    SlotNode* m_right = nullptr;
};
