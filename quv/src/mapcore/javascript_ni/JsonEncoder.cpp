// The call wrap around a serialised parameter text.
#include "mapcore/javascript_ni/JsonEncoder.h"

#include <cstring>

namespace Map::core {

namespace {

// The parameter text brings its own apostrophes.
constexpr char c_callPrefix[] = "javascript:jscallnativebinder('";
// sizeof counts 32: 31 characters and the zero byte. Taking off that byte and the final apostrophe
// leaves the 30 bytes kept free before the text.
static_assert(sizeof c_callPrefix - 2 == JsonCommonParam::c_textOffset);

char* Wrap(int result, char* buffer, int length) {
    // A failed serialisation leaves no buffer, so there is nothing to free here.
    if (result != 0) return nullptr;
    std::memcpy(buffer, c_callPrefix, JsonCommonParam::c_textOffset);
    // `length` is the offset of the text's zero byte, so the three bytes overwrite it and end the
    // call anew.
    std::memcpy(buffer + length, ");", 3);
    return buffer;
}

}  // namespace

char* JsonEncoder::Encode(const JsonCommonParam* param) {
    if (!param) return nullptr;
    char* buffer = nullptr;
    int length = 0;
    const int result = param->Serialize(&buffer, &length);
    return Wrap(result, buffer, length);
}

char* JsonEncoder::EncodeInitParam(const JsonCommonParam* param) {
    if (!param) return nullptr;
    char* buffer = nullptr;
    int length = 0;
    const int result = param->SerializeInitParam(&buffer, &length);
    return Wrap(result, buffer, length);
}

}  // namespace Map::core
