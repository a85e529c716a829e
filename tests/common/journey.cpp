// A journey's steps in a window and as a virtual-frame script, and the run roots they use.
#include "journey.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "scripted_run.h"

namespace kivtest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Kind = JourneyStep::Kind;

// A person's pause between two actions.
constexpr int kGapMs = 200;
// How long a window is given to show a frame or print a line: generous, for the sanitizer
// build on a loaded machine.
constexpr auto kScreenDeadline = std::chrono::seconds(60);

// How many of a "See" step's last frames a virtual run captures.
constexpr int kSeenFrames = 20;

// Frames of the 60 Hz vertical blank a time spans, at least one.
int FramesOf(int ms) {
    return std::max(1, (ms * 60 + 500) / 1000);
}

JourneyStep Step(Kind kind, const std::string& what) {
    JourneyStep step;
    step.kind = kind;
    step.what = what;
    return step;
}

bool UpdatingGoldens() {
    const char* update = std::getenv("KIV_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

std::vector<FrameArea> IgnoredIn(const JourneySetup& setup, const JourneyStep& step) {
    std::vector<FrameArea> ignored = setup.ignored;
    ignored.insert(ignored.end(), step.ignored.begin(), step.ignored.end());
    return ignored;
}

std::string Describe(size_t index, const JourneyStep& step) {
    std::ostringstream text;
    text << "step " << index + 1 << " (";
    switch (step.kind) {
        case Kind::Press:
            text << "press " << step.what << " " << step.ms << " ms";
            break;
        case Kind::Click:
            text << "click " << step.x0 << " " << step.y0;
            break;
        case Kind::Drag:
            text << "drag " << step.x0 << " " << step.y0 << " to " << step.x1 << " " << step.y1;
            break;
        case Kind::See:
            text << "see " << step.what;
            break;
        case Kind::Still:
            text << "still " << step.what << " for " << step.ms << " ms";
            break;
        case Kind::Printed:
            text << "printed \"" << step.what << "\"";
            break;
        case Kind::Pause:
            text << "pause " << step.ms << " ms";
            break;
    }
    text << ")";
    return text.str();
}

// Captures the window until it matches the golden frame; "" then, otherwise the last reason.
std::string WaitUntilShown(WindowedProgram& program, const JourneySetup& setup,
                           const JourneyStep& step, const fs::path& capture) {
    const auto end = Clock::now() + kScreenDeadline;
    const std::string golden = setup.goldenDir + "/" + step.what;
    std::string difference = "the window could not be captured";
    while (Clock::now() < end && program.Running()) {
        if (program.Capture(capture, setup.frameWidth, setup.frameHeight)) {
            difference = uirender::GoldenFrameDifference(capture.string(), golden, setup.tolerance,
                                                         IgnoredIn(setup, step));
            if (difference.empty()) return "";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    if (!program.Running()) return "the program ended";
    return difference + " (last capture " + capture.string() + ")";
}

// Captures the window for the step's time; "" when every capture matched the golden frame,
// otherwise the first difference (that capture stays under the golden's name).
std::string WaitWhileStill(WindowedProgram& program, const JourneySetup& setup,
                           const JourneyStep& step, const fs::path& capture) {
    const auto end = Clock::now() + std::chrono::milliseconds(step.ms);
    const std::string golden = setup.goldenDir + "/" + step.what;
    while (Clock::now() < end) {
        if (!program.Running()) return "the program ended";
        if (!program.Capture(capture, setup.frameWidth, setup.frameHeight))
            return "the window could not be captured";
        const std::string difference = uirender::GoldenFrameDifference(
            capture.string(), golden, setup.tolerance, IgnoredIn(setup, step));
        if (!difference.empty()) return difference + " (capture " + capture.string() + ")";
    }
    return "";
}

// Copies the tree as it stands. Tests running beside this one make and remove folders of their
// own in the same run root meanwhile: an entry gone by the time it is copied was one of theirs.
void CopyTreeAsFound(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    std::error_code listing;
    for (fs::directory_iterator entry(from, listing), end; !listing && entry != end;
         entry.increment(listing)) {
        const fs::path target = to / entry->path().filename();
        std::error_code copying;
        if (entry->is_directory(copying))
            CopyTreeAsFound(entry->path(), target);
        else
            fs::copy_file(entry->path(), target, fs::copy_options::overwrite_existing, copying);
        if (copying && fs::exists(entry->path()))
            throw fs::filesystem_error("cannot copy", entry->path(), target, copying);
    }
    if (listing && fs::exists(from)) throw fs::filesystem_error("cannot list", from, listing);
}

}  // namespace

JourneyStep Press(const std::string& button, int holdMs) {
    JourneyStep step = Step(Kind::Press, button);
    step.ms = holdMs;
    return step;
}

JourneyStep Tap(const std::string& button) {
    return Press(button, 20);
}

JourneyStep Click(int x, int y, int holdMs) {
    JourneyStep step = Step(Kind::Click, "");
    step.x0 = x, step.y0 = y, step.ms = holdMs;
    return step;
}

JourneyStep Drag(int x0, int y0, int x1, int y1, int ms) {
    JourneyStep step = Step(Kind::Drag, "");
    step.x0 = x0, step.y0 = y0, step.x1 = x1, step.y1 = y1, step.ms = ms;
    return step;
}

JourneyStep See(const std::string& golden, int frames, const std::vector<FrameArea>& ignored) {
    JourneyStep step = Step(Kind::See, golden);
    step.frames = std::max(1, frames);
    step.ignored = ignored;
    return step;
}

JourneyStep Still(const std::string& golden, int ms, const std::vector<FrameArea>& ignored) {
    JourneyStep step = Step(Kind::Still, golden);
    step.ms = ms;
    step.ignored = ignored;
    return step;
}

JourneyStep Printed(const std::string& text) {
    return Step(Kind::Printed, text);
}

JourneyStep Pause(int ms) {
    JourneyStep step = Step(Kind::Pause, "");
    step.ms = ms;
    return step;
}

::testing::AssertionResult RunInWindow(XServer& server, const JourneySetup& setup,
                                       const std::vector<JourneyStep>& steps, JourneyRun* run) {
    if (!server.Ok()) return ::testing::AssertionFailure() << "no X server: " << server.Why();
    const fs::path folder = setup.runRoot / "journey";
    fs::create_directories(folder);
    WindowedProgram program(server, setup.program, setup.runRoot, setup.settings);
    auto failure = [&](const std::string& what) {
        if (run) *run = {-1, program.Output(), program.Errors()};
        return ::testing::AssertionFailure() << what << "\nstandard output:\n"
                                             << program.Output() << "\nstandard error:\n"
                                             << program.Errors();
    };
    if (!program.WaitForWindow()) return failure("the program's window was never mapped");
    for (size_t i = 0; i < steps.size(); ++i) {
        const JourneyStep& step = steps[i];
        switch (step.kind) {
            case Kind::Press:
                program.Press(step.what, step.ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(kGapMs));
                break;
            case Kind::Click:
                program.Click(step.x0, step.y0, step.ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(kGapMs));
                break;
            case Kind::Drag:
                program.Drag(step.x0, step.y0, step.x1, step.y1, step.ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(kGapMs));
                break;
            case Kind::See: {
                const std::string difference =
                    WaitUntilShown(program, setup, step, folder / step.what);
                if (!difference.empty()) return failure(Describe(i, step) + ": " + difference);
                // A person takes in what shows before acting on it; the program may still be
                // finishing the frame that showed it (a page turn ends on its last picture).
                std::this_thread::sleep_for(std::chrono::milliseconds(kGapMs));
                break;
            }
            case Kind::Still: {
                const std::string difference =
                    WaitWhileStill(program, setup, step, folder / step.what);
                if (!difference.empty()) return failure(Describe(i, step) + ": " + difference);
                break;
            }
            case Kind::Printed:
                if (!program.WaitForOutput(step.what, 0, kScreenDeadline))
                    return failure(Describe(i, step) + ": never printed");
                break;
            case Kind::Pause:
                std::this_thread::sleep_for(std::chrono::milliseconds(step.ms));
                break;
        }
    }
    setup.destroyWindow ? program.Destroy() : program.Close();
    const int status = program.WaitForExit(kScreenDeadline);
    if (run) *run = {status, program.Output(), program.Errors()};
    if (status != 0)
        return failure("the program ended with status " + std::to_string(status) +
                       " after its window was " + (setup.destroyWindow ? "destroyed" : "closed"));
    return ::testing::AssertionSuccess();
}

namespace {

// A virtual run's capture of a "See" step at one frame.
std::string CaptureAt(const JourneyStep& step, int frame) {
    const std::string stem = fs::path(step.what).stem().string();
    return stem + "_at_" + std::to_string(frame) + ".png";
}

// The script of the steps; `seen[i]` the frames step i captures (for a "See").
std::string Schedule(const std::vector<JourneyStep>& steps, std::vector<std::vector<int>>* seen) {
    std::ostringstream script;
    int frame = 1;
    const int gap = FramesOf(kGapMs);
    for (const JourneyStep& step : steps) {
        const int hold = FramesOf(step.ms);
        std::vector<int> captured;
        switch (step.kind) {
            case Kind::Press:
                script << frame << " press " << step.what << "\n"
                       << frame + hold << " release " << step.what << "\n";
                frame += hold + gap;
                break;
            case Kind::Click:
                script << frame << " touch 0 down 1 " << step.x0 << " " << step.y0 << "\n"
                       << frame + hold << " touch 0 up 1\n";
                frame += hold + gap;
                break;
            case Kind::Drag:
                script << frame << " touch 0 down 1 " << step.x0 << " " << step.y0 << "\n";
                for (int i = 1; i <= hold; ++i)
                    script << frame + i << " touch 0 move 1 "
                           << step.x0 + (step.x1 - step.x0) * i / hold << " "
                           << step.y0 + (step.y1 - step.y0) * i / hold << "\n";
                script << frame + hold + 1 << " touch 0 up 1\n";
                frame += hold + 1 + gap;
                break;
            case Kind::See:
                // The last frames of the step: what the program loads on threads of its own
                // comes in the machine's time, so the frame the screen settles at may vary.
                for (int i = 0; i < step.frames; ++i, ++frame) {
                    if (i < step.frames - kSeenFrames) continue;
                    script << frame << " capture " << CaptureAt(step, frame) << "\n";
                    captured.push_back(frame);
                }
                break;
            case Kind::Still:
                for (int i = 0; i < hold; ++i, ++frame) {
                    script << frame << " capture " << CaptureAt(step, frame) << "\n";
                    captured.push_back(frame);
                }
                break;
            case Kind::Printed:
                break;
            case Kind::Pause:
                frame += hold;
                break;
        }
        if (seen) seen->push_back(captured);
    }
    script << frame + gap << " event quit\n";
    return script.str();
}

// A "See" of a virtual run holds when one of its captures is the golden frame; the last one
// stays under the golden's name (and becomes the golden when they are being written).
bool CheckSeen(const JourneySetup& setup, const JourneyStep& step, const std::vector<int>& frames,
               const fs::path& folder) {
    const std::vector<FrameArea> ignored = IgnoredIn(setup, step);
    if (!UpdatingGoldens())
        for (int frame : frames)
            if (uirender::GoldenFrameDifference((folder / CaptureAt(step, frame)).string(),
                                                setup.goldenDir + "/" + step.what, setup.tolerance,
                                                ignored)
                    .empty())
                return true;
    std::error_code error;
    fs::copy_file(folder / CaptureAt(step, frames.back()), folder / step.what,
                  fs::copy_options::overwrite_existing, error);
    // Writes the golden frame, or says what is wrong with the last capture.
    return uirender::FinishCaptures({step.what}, folder.string(), setup.goldenDir,
                                    UpdatingGoldens(), setup.tolerance, "KIV_UPDATE_GOLDEN=1",
                                    ignored) == 0 &&
           UpdatingGoldens();
}

// A "Still" of a virtual run holds when every one of its captures is the golden frame; "" then,
// otherwise the first that is not and how.
std::string CheckStill(const JourneySetup& setup, const JourneyStep& step,
                       const std::vector<int>& frames, const fs::path& folder) {
    for (int frame : frames) {
        const std::string difference = uirender::GoldenFrameDifference(
            (folder / CaptureAt(step, frame)).string(), setup.goldenDir + "/" + step.what,
            setup.tolerance, IgnoredIn(setup, step));
        if (!difference.empty()) return "frame " + std::to_string(frame) + ": " + difference;
    }
    return "";
}

}  // namespace

std::string VirtualScript(const std::vector<JourneyStep>& steps) {
    return Schedule(steps, nullptr);
}

::testing::AssertionResult RunVirtual(const JourneySetup& setup,
                                      const std::vector<JourneyStep>& steps, JourneyRun* run) {
    const fs::path folder = setup.runRoot / "journey";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::vector<int>> seen;
    const std::string script = Schedule(steps, &seen);
    std::string settings = "KIV_ROOT='" + setup.runRoot.string() + "' ";
    for (const std::string& setting : setup.settings) {
        const size_t equals = setting.find('=');
        settings += setting.substr(0, equals) + "='" + setting.substr(equals + 1) + "' ";
    }
    const int lastFrame = uirender::SummariseScript(script).lastFrame;
    JourneyRun result;
    // The frame limit only ends a run that does not quit when asked.
    result.output = RunScripted(setup.program, folder, script, lastFrame + 600, &result.status,
                                "cd '" + setup.runRoot.string() + "' && " + settings);
    if (run) *run = result;
    auto failure = [&](const std::string& what) {
        return ::testing::AssertionFailure() << what << "\nstandard output:\n" << result.output;
    };
    if (result.status != 0)
        return failure("the program ended with status " + std::to_string(result.status));
    uirender::SetReportName("journey");
    for (size_t i = 0; i < steps.size(); ++i) {
        const JourneyStep& step = steps[i];
        if (step.kind == Kind::Printed && result.output.find(step.what) == std::string::npos)
            return failure(Describe(i, step) + ": never printed");
        if (step.kind == Kind::Still) {
            const std::string difference = CheckStill(setup, step, seen[i], folder);
            if (!difference.empty()) return failure(Describe(i, step) + ": " + difference);
        }
        if (step.kind == Kind::See && !CheckSeen(setup, step, seen[i], folder))
            return failure(Describe(i, step) + ": not shown in frames " +
                           std::to_string(seen[i].front()) + " to " +
                           std::to_string(seen[i].back()) + " (see above; the script is " +
                           (folder / "input.txt").string() + ")");
    }
    return ::testing::AssertionSuccess();
}

JourneyRunRoot::JourneyRunRoot(const std::vector<std::string>& comics) {
    const char* buildRoot = std::getenv("KIV_ROOT");
    const fs::path from = buildRoot ? buildRoot : "root";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->name()) : "run";
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name
    path_ = fs::temp_directory_path() / ("journey_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(path_);
    fs::create_directories(path_);
    // The programs' data, copied so that a journey may change or remove any of it; the saves
    // (with the record of sealing them) and the comics start empty.
    for (const fs::directory_entry& device : fs::directory_iterator(from)) {
        const std::string name = device.path().filename();
        std::error_code gone;
        if (name != "savedata0" && name != "sealed-saves" && device.is_directory(gone))
            CopyTreeAsFound(device.path(), path_ / name);
    }
    fs::create_directories(path_ / "savedata0");
    fs::remove_all(path_ / "host0" / "comics");
    fs::create_directories(path_ / "host0" / "comics");
    for (const std::string& comic : comics)
        fs::copy_file(from / "host0" / "comics" / comic, path_ / "host0" / "comics" / comic);
}

JourneyRunRoot::~JourneyRunRoot() {
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "the failed journey's run root stays in %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace kivtest
