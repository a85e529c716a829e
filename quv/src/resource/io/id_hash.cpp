#include "resource/io/id_hash.h"

#include "toplevel/idparam.h"

namespace quv::rsc_io {

uint32_t HashIdentifier(const char* text) {
    return text ? quv::IDParam::ID2IDHash(quv::string(text)) : 0;
}

}  // namespace quv::rsc_io
