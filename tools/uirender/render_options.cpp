// uirender's arguments.
#include "render_options.h"

#include <cstdio>
#include <cstdlib>

namespace uirender {

// An option takes the next argument as its value by advancing i, so a value is accepted as it
// stands even when it begins with '-'. A repeated option keeps its last value. On false the
// options may be partly filled and are not meant for use.
bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--archive" && hasValue) {
            options->archive = argv[++i];
        } else if (arg == "--input" && hasValue) {
            options->input = argv[++i];
        } else if (arg == "--capture" && hasValue) {
            options->captureDir = argv[++i];
        } else if (arg == "--golden" && hasValue) {
            options->goldenDir = argv[++i];
        } else if (arg == "--manifest" && hasValue) {
            options->manifest = argv[++i];
        } else if (arg == "--focus" && hasValue) {
            options->focus = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options->frames = std::atoi(argv[++i]);
        } else if (arg == "--pages" && hasValue) {
            options->pages = std::atoi(argv[++i]);
        } else if (arg == "--check") {
            options->check = true;
        } else if (arg == "--update-golden") {
            options->updateGolden = true;
        } else if (!arg.empty() && arg[0] != '-' && options->description.empty()) {
            options->description = arg;
        } else {
            // An option at the end without its value, an unknown option and a second description
            // all arrive here. The empty description serves as the error mark: it skips the golden
            // default and makes the last check print the usage.
            options->description.clear();
            break;
        }
    }
    // Golden frames live in "golden/" beside the description unless named.
    if (options->updateGolden && options->goldenDir.empty() && !options->description.empty()) {
        // "ui/main.xml" gives "ui/golden" and "main.xml" gives "./golden".
        const size_t slash = options->description.find_last_of('/');
        options->goldenDir =
            (slash == std::string::npos ? "." : options->description.substr(0, slash)) + "/golden";
    }
    // A manifest is read only by the checks, so naming one without --check is refused instead of
    // silently ignored.
    if (options->description.empty() || options->captureDir.empty() ||
        (!options->manifest.empty() && !options->check) || options->frames < 0 ||
        options->pages < 0) {
        std::fprintf(stderr,
                     "usage: uirender DESC.xml [--archive A] [--input SCRIPT] --capture DIR\n"
                     "                [--check [--manifest F]] [--golden DIR] [--update-golden]\n"
                     "                [--focus ID] [--frames N] [--pages N]\n");
        return false;
    }
    return true;
}

}  // namespace uirender
