// Event comparison.
#include "widget/core/event.h"

namespace quv::ui {

bool Event::Comp(const Event& e, uint32_t mode, uint32_t mask) const {
    if ((mode & COMP_ALL) == 0) return false;
    if ((mode & COMP_TYPE) && GetType() != e.GetType()) return false;
    if ((mode & COMP_MODE) && (type & ~TYPE_MASK) != (e.type & ~TYPE_MASK)) return false;
    if ((mode & COMP_DETAIL) && ((detail ^ e.detail) & mask) != 0) return false;
    return true;
}

}  // namespace quv::ui
