/*
 * Turns the platform's negative result codes into the file_error constants through a single
 * switch, in which several platform codes can share one constant, so the original code cannot be
 * recovered from a translated one.
 */
#include "misc/file/zorb/to_quv_error.h"

#include "misc/file/file_error.h"

namespace quv {

int32_t ToQuvError(int32_t code) {
    using namespace file_error;
    // The labels have the top bit set and do not fit int32_t, so the comparison is made unsigned.
    // The bits stay the same: -2147418110 becomes 0x80010002 and gives kNotFound.
    switch (static_cast<uint32_t>(code)) {
        case 0x80010002:
            return kNotFound;
        case 0x80010009:
            return kBadDescriptor;
        case 0x8001000C:
            return kNoMemory;
        case 0x8001000D:
            return kPermission;
        case 0x8001000E:
            return kInvalidArgument;
        case 0x80010010:
            return kBusy;
        case 0x80010011:
            return kExists;
        case 0x80010013:
            return kNoDevice;
        case 0x80010016:
            return kInvalidArgument;
        case 0x80010018:
            return kTooManyFiles;
        case 0x8001001C:
            return kNoSpace;
        case 0x8001001E:
            return kNotSupported;
        case 0x80020002:
            return kNotSupported;
        case 0x80020003:
        case 0x80020004:
        case 0x80020005:
        case 0x80020006:
        case 0x80020007:
            return kInvalidArgument;
        case 0x80020008:
            return kNotSupported;
        case 0x80020009:
            return kInvalidArgument;
        case 0x8002710B:
            return kNoMemory;
        default:
            return code;
    }
}

}  // namespace quv
