// The forty single-value getters: one value of the source text, or the caller's default.
#include "Fp/FpXml/FpXmlParser.h"

namespace {
// AsciiToArray returns 0 for a null or blank text and for one that does not convert, so each of
// these gives `defaultValue`; `value` is read only when the count is 1. Text behind the first
// value is ignored: "12px" read as int gives 12.
template <class T>
T SingleValue(const char* text, T defaultValue) {
    T value;
    return FpXmlString::AsciiToArray(&value, text, 1, '\0') == 1 ? value : defaultValue;
}
}  // namespace

// `Source` and `Ending` are pasted into the method name and `Text` is the call that fetches the
// string: GetData and Float give GetDataFloat, which reads GetDataText().
#define FPXML_GETTER(Source, Text, Ending, T)             \
    T FpXmlParser::Source##Ending(T defaultValue) const { \
        return SingleValue<T>(Text(), defaultValue);      \
    }
#define FPXML_GETTERS(Source, Text)                     \
    FPXML_GETTER(Source, Text, Float, float)            \
    FPXML_GETTER(Source, Text, Bool, bool)              \
    FPXML_GETTER(Source, Text, U64, unsigned long long) \
    FPXML_GETTER(Source, Text, S64, long long)          \
    FPXML_GETTER(Source, Text, U32, unsigned int)       \
    FPXML_GETTER(Source, Text, S32, int)                \
    FPXML_GETTER(Source, Text, U16, unsigned short)     \
    FPXML_GETTER(Source, Text, S16, short)              \
    FPXML_GETTER(Source, Text, U8, unsigned char)       \
    FPXML_GETTER(Source, Text, S8, signed char)

FPXML_GETTERS(GetData, GetDataText)
FPXML_GETTERS(GetChildData, GetChildDataText)
FPXML_GETTERS(GetAttributeValue, GetAttributeValue)
FPXML_GETTERS(GetChildAttributeValue, GetChildAttributeValue)
