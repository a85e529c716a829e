// SpreadTableHandler: reading-order spread lookup.
#include "Comic/SpreadTableHandler.h"

// Checks the reading-order index before mapping it; with ten reversed spreads, index 0 reads table
// entry 9.
Spread const* SpreadTableHandler::InternalGetSpread(int index) const {
    unsigned count = GetNumSpreads();
    if (index < 0 || count == 0 || unsigned(index) >= count) return nullptr;
    uint32_t const* table = m_header->GetSpreadTable();
    return table ? ResolveRelative<Spread>(table[GetSpreadIndex(index)]) : nullptr;
}
