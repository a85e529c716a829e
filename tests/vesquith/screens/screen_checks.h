// The state a screen script asserts besides its frames, one "check" line each:
//   check focus ID                 the UI's primary focus gadget
//   check visible ID yes|no        whether a gadget is visible
//   check socket NAME VALUE        a socket's value as text (integers, floats with %g, texts)
//   check option SET TAG VALUE     an option's value
//   check state N                  the application's state
//   check calls WHAT TEXT...       the record WHAT of the application holds the words TEXT
//   check nocalls WHAT TEXT...     (see ScreenApplication::Calls), or does not
#pragma once

#include <string>
#include <vector>

namespace UiSystem {
class UiManager;
}

namespace screens {

class ScreenApplication;

// False with `error` set when the line is not a check this knows (read before the run).
bool IsCheck(const std::vector<std::string>& words, std::string& error);

// True when the check holds; else false with what was found in `found`.
bool HoldsCheck(const std::vector<std::string>& words, UiSystem::UiManager& ui,
                ScreenApplication& app, std::string& found);

}  // namespace screens
