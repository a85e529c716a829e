#include "job/job_item.h"

namespace quv::job {

JobItem::JobItem(const char* name, const Option* /*option*/) : name(name ? name : "") {}

}  // namespace quv::job
