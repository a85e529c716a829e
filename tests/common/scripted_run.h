// Runs a program as a process of its own with an input script, on the headless host with the
// virtual vertical blank and clock, capturing into the given folder; its standard output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kivtest {

// `settings`: more KIV_ settings ("KIV_ROOT='...' "), put before the program; `overrides`:
// settings put after the run's own (the input script, the frame limit, ...), which they replace.
// `*status` is the exit status, or -1 when the program did not exit normally.
inline std::string RunScripted(const std::string& program, const std::filesystem::path& dir,
                               const std::string& script, int frames, int* status,
                               const std::string& settings = "",
                               const std::string& overrides = "") {
    std::ofstream(dir / "input.txt") << script;
    const std::string command = settings +
                                "KIV_VBLANK=virtual KIV_CLOCK=virtual KIV_DISPLAY=headless"
                                " KIV_INPUT='" +
                                (dir / "input.txt").string() + "' KIV_CAPTURE_DIR='" +
                                dir.string() + "' KIV_FRAMES=" + std::to_string(frames) + " " +
                                overrides + "'" + program + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int rc = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace kivtest
