// Evaluates a script's check lines against the UI and the application's records.
#include "screen_checks.h"

#include <cstdio>
#include <cstdlib>

#include "UiSystem/source/DataBag.h"
#include "UiSystem/source/UiManager.h"
#include "UiSystem/source/UiParser.h"
#include "screen_application.h"

namespace screens {
namespace {

// Tells a missing socket apart from an empty one through `present`, since both return "". A socket
// of a type other than the three handled here counts as present, with an empty text.
std::string SocketText(UiSystem::UiManager& ui, const std::string& name, bool& present) {
    UiSystem::DataHeader* socket = ui.GetDataBag().Find(name.c_str());
    present = socket != nullptr;
    if (!socket) return "";
    char text[64];
    switch (socket->type) {
        case UiSystem::kDataTypeInt:
            std::snprintf(text, sizeof text, "%d", UiSystem::SocketValue<int>(socket));
            return text;
        // %g drops trailing zeros and keeps six significant digits, so 1.0 reads "1" and 0.5 reads
        // "0.5". A script has to write the value in that form, because the comparison is between
        // texts.
        case UiSystem::kDataTypeFloat:
            std::snprintf(text, sizeof text, "%g", double(UiSystem::SocketValue<float>(socket)));
            return text;
        case UiSystem::kDataTypeString: {
            // The string's start may be null, and a std::string cannot be built from a null
            // pointer.
            const char* value = UiSystem::SocketValue<String>(socket).Begin();
            return value ? value : "";
        }
        default:
            return "";
    }
}

// The description's id of a gadget.
std::string IdOf(UiSystem::UiManager& ui, const UiSystem::GadgetBase* gadget) {
    // Looks the gadget up by pointer over the parser's whole table. The result only goes into
    // messages; the focus check itself compares pointers.
    const auto& entries = ui.GetParser().GetGadgetTable().Entries();
    for (unsigned i = 0; i < entries.Size(); ++i)
        if (entries[i]->gadget == gadget) return entries[i]->id;
    return "a gadget without id";
}

}  // namespace

// These word counts are what lets HoldsCheck index `words` without testing its size, so a new kind
// of check needs its length tested here as well.
bool IsCheck(const std::vector<std::string>& words, std::string& error) {
    const std::string what = words.empty() ? "" : words[0];
    const size_t n = words.size();
    if ((what == "focus" && n == 2) || (what == "state" && n == 2) ||
        (what == "option" && n == 4) || (what == "socket" && n == 3) ||
        (what == "visible" && n == 3 && (words[2] == "yes" || words[2] == "no")))
        return true;
    if ((what == "calls" || what == "nocalls") && n >= 3) {
        if (ScreenApplication::Knows(words[1])) return true;
        error = "no record \"" + words[1] + "\"";
        return false;
    }
    error = "expected: check focus|visible|socket|option|state|calls|nocalls ...";
    return false;
}

bool HoldsCheck(const std::vector<std::string>& words, UiSystem::UiManager& ui,
                ScreenApplication& app, std::string& found) {
    const std::string& what = words[0];
    if (what == "focus") {
        UiSystem::GadgetBase* focus = UiSystem::UiManager::GetPrimaryFocusGadget();
        UiSystem::GadgetBase* wanted = ui.FindGadget(words[1].c_str());
        found = focus ? IdOf(ui, focus) : "no focus";
        // Without the test of `wanted`, an unknown id would match when nothing has the focus, null
        // against null.
        return wanted && focus == wanted;
    }
    if (what == "visible") {
        UiSystem::GadgetBase* gadget = ui.FindGadget(words[1].c_str());
        if (!gadget) {
            found = "no gadget";
            return false;
        }
        const bool visible = gadget->IsVisible();
        found = visible ? "yes" : "no";
        return visible == (words[2] == "yes");
    }
    if (what == "socket") {
        bool present = false;
        found = SocketText(ui, words[1], present);
        if (!present) found = "no socket";
        return present && found == words[2];
    }
    if (what == "option") {
        OptionsSource* options = app.frontend.FrontendManager::GetOptionsSource();
        FrontendOption* option =
            options ? options->GetOption(std::atoi(words[1].c_str()), words[2].c_str()) : nullptr;
        int value = 0;
        if (!option || !option->GetValue(value)) {
            found = "no value";
            return false;
        }
        found = std::to_string(value);
        // Compared as text: a value of 1 matches "1" but not "01".
        return found == words[3];
    }
    if (what == "state") {
        found = std::to_string(app.viewer.GetState());
        return found == words[1];
    }
    std::string text = words[2];
    for (size_t i = 3; i < words.size(); ++i) text += " " + words[i];
    found = app.Calls(words[1]);
    // A plain substring search: "3 bookmarks" is also found in "13 bookmarks, 0 saves". `nocalls`
    // fails on the same partial matches.
    const bool holds = found.find(text) != std::string::npos;
    return what == "calls" ? holds : !holds;
}

}  // namespace screens
