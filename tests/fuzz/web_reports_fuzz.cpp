// Fuzz target of what pages post to the host: any bytes as the posted value (JSON, as the
// engine's structured messages carry it), read as a page script report and as an extension
// object's call, and the call's text as a map page report of its property. Every field is
// taken only with its kind; a map value is one finite number or none.
#include <jsc/jsc.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "mapcore/javascript_ni/MapPageReport.h"
#include "web/wpe_page_reports.h"

namespace {

std::u16string Utf16(const std::string& utf8) {
    gunichar2* text = g_utf8_to_utf16(utf8.c_str(), -1, nullptr, nullptr, nullptr);
    std::u16string out = text ? reinterpret_cast<const char16_t*>(text) : u"";
    g_free(text);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static JSCContext* context = jsc_context_new();
    const std::string json(reinterpret_cast<const char*>(data), size);
    if (json.find('\0') != std::string::npos) return 0;
    JSCValue* message = jsc_value_new_from_json(context, json.c_str());
    jsc_context_clear_exception(context);
    if (!message) return 0;
    const kivwpe::PageReport page = kivwpe::ReadPageReport(message);
    if (page.kind == kivwpe::PageReport::kNone && !page.text.empty()) __builtin_trap();
    const kivwpe::ObjectReport call = kivwpe::ReadObjectReport(message);
    if (!call.hasObject && call.object != -1) __builtin_trap();
    const std::string text = Map::core::ReportText(Utf16(call.value).c_str());
    if (text.size() > 2047) __builtin_trap();
    for (unsigned char c : text)
        if (c >= 0x80) __builtin_trap();
    double value = 0;
    if (Map::core::ReadReportedValue(call.property, text.c_str(), &value) &&
        (!std::isfinite(value) || call.property < 0 || call.property > 2))
        __builtin_trap();
    g_object_unref(message);
    return 0;
}
