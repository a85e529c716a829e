// An ordered list of callbacks, called in turn by Update. Callbacks may register and
// unregister callbacks, themselves included, while the list is being walked.
#pragma once

#include <cstdint>

#include "common/safe_walk_list.h"

namespace quv::common {

class CallList {
public:
    using Function = void (*)(void*);

    CallList() = default;
    // The callbacks are dropped without being called.
    ~CallList() = default;

    // Duplicates are allowed.
    void Register(Function func, void* userdata);
    // Removes the first registration of this function with this user data.
    void Unregister(Function func, void* userdata);
    uint32_t GetNum() const { return static_cast<uint32_t>(m_list.Size()); }
    void Update();

private:
    struct CallItem {
        Function m_func;
        void* m_userdata;
    };

    SafeWalkList<CallItem> m_list;
};

}  // namespace quv::common
