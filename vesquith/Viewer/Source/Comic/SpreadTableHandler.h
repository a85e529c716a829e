// SpreadTableHandler: spreads in reading order over a table that a right-to-left comic may
// store reversed.
#pragma once

#include "Comic/ComicHeader.h"

class SpreadTableHandler {
public:
    void Init(ComicHeader const* header, bool reversed) {
        m_header = header;
        m_reversed = reversed;
    }
    unsigned GetNumSpreads() const { return m_header ? m_header->spreadCount : 0; }
    // The stored index (the one tile names use) of a reading-order index; not range-checked.
    int GetSpreadIndex(int index) const {
        return m_reversed ? int(GetNumSpreads()) - 1 - index : index;
    }
    // Null outside 0 to spreadCount - 1 and for an empty table entry.
    Spread const* InternalGetSpread(int index) const;

private:
    ComicHeader const* m_header = nullptr;
    bool m_reversed = false;
};
