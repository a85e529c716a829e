// A UI run on the engine's kernel, headless: the host set to a virtual vertical blank and clock
// with every flip shown before the next frame, the captures' folder emptied of the script's
// captures, and the process hooks around the run.
#pragma once

#include <string>
#include <vector>

class AppModule;

namespace uirender {

class HeadlessSession {
public:
    // `inputPath`: the host input script (none when empty). Starts the process hooks.
    HeadlessSession(const std::string& captureDir, const std::string& inputPath,
                    const std::vector<std::string>& captures);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Runs the module under a kernel of its own until it quits.
    static void Run(AppModule& module);
};

}  // namespace uirender
