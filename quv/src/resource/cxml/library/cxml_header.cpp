#include <cstring>

#include "resource/cxml/library/cxml_types.h"

namespace quv::cxml {

Header::Header() {
    std::memset(this, 0, sizeof(*this));
    std::memcpy(magic, "CXML", 4);
    version = kVersionCurrent;
}

}  // namespace quv::cxml
