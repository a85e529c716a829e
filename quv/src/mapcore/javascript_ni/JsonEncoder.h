// Wraps a map parameter text into the one call the map page listens to:
// javascript:jscallnativebinder('...');
#pragma once

#include "mapcore/javascript_ni/JsonCommonParam.h"

namespace Map::core {

class JsonEncoder {
public:
    // The finished call (array new, the caller's), or null when the text cannot be made.
    char* Encode(const JsonCommonParam* param);
    char* EncodeInitParam(const JsonCommonParam* param);
};

}  // namespace Map::core
