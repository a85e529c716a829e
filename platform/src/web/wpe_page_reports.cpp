#include "web/wpe_page_reports.h"

namespace kivwpe {
namespace {

// The number `name`, or `absent` when the message has no number of that name.
int Int(JSCValue* object, const char* name, int absent, bool* present = nullptr) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    const bool number = value && jsc_value_is_number(value);
    const int result = number ? jsc_value_to_int32(value) : absent;
    if (value) g_object_unref(value);
    if (present) *present = number;
    return result;
}

std::string Text(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string result;
    if (value && jsc_value_is_string(value)) {
        gchar* text = jsc_value_to_string(value);
        if (text) result = text;
        g_free(text);
    }
    if (value) g_object_unref(value);
    return result;
}

bool Truth(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    const bool result = value && jsc_value_to_boolean(value);
    if (value) g_object_unref(value);
    return result;
}

}  // namespace

PageReport ReadPageReport(JSCValue* message) {
    PageReport report;
    if (!message || !jsc_value_is_object(message)) return report;
    const std::string kind = Text(message, "k");
    if (kind == "size") {
        report.kind = PageReport::kSize;
        report.width = Int(message, "w", 0);
        report.height = Int(message, "h", 0);
    } else if (kind == "scroll") {
        report.kind = PageReport::kScroll;
        report.x = Int(message, "x", 0);
        report.y = Int(message, "y", 0);
    } else if (kind == "focus") {
        report.kind = PageReport::kFocus;
        report.id = Int(message, "id", 0);
        report.text = Text(message, "text");
        report.secret = Truth(message, "secret");
        report.x = Int(message, "x", 0);
        report.y = Int(message, "y", 0);
        report.width = Int(message, "w", 0);
        report.height = Int(message, "h", 0);
    } else if (kind == "blur") {
        report.kind = PageReport::kBlur;
        report.id = Int(message, "id", 0);
    }
    return report;
}

ObjectReport ReadObjectReport(JSCValue* message) {
    ObjectReport report;
    if (!message || !jsc_value_is_object(message)) return report;
    report.object = Int(message, "o", -1, &report.hasObject);
    report.property = Int(message, "p", -1, &report.hasProperty);
    report.method = Int(message, "m", -1, &report.hasMethod);
    report.value = Text(message, "v");
    Int(message, "g", -1, &report.read);
    return report;
}

}  // namespace kivwpe
