// One value of a layout field for one screen resolution, shared by the parameter sets, their
// panels and the widgets that take values per resolution.
#pragma once

#include <cstdint>

namespace quv::ui {

struct ResolutionData {
    // While reading, the hash of the resolution's identifier; once resolved, the resolution's id
    // or type number. kNoValue marks an entry without a value, 0 one that failed to read.
    uint32_t m_id;
    float m_data[3];

    static constexpr uint32_t kNoValue = 0xFFFFFFFFu;
};

}  // namespace quv::ui
