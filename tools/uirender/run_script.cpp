// The script's frame span, captures and run lines, and the captures checked against golden
// frames.
#include "run_script.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace uirender {
namespace {

struct Rgb {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Has libpng convert the file to packed 8-bit RGB, three bytes a pixel, whatever its own format.
// No background is given, so a picture with alpha is blended onto the buffer, which resize has
// filled with zeros (black).
bool ReadRgb(const std::string& path, Rgb* image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image->width = png.width;
    image->height = png.height;
    image->pixels.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr) != 0;
}

std::string g_name = "uirender";

// Words split at white space; a double-quoted text is one word without its quotes.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        std::string word;
        if (text[i] == '"') {
            // A quote counts only at the start of a word: a"b c" splits into a"b and c", while ""
            // gives one empty word.
            const size_t end = text.find('"', i + 1);
            word = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                word += text[i++];
        }
        words.push_back(word);
    }
    return words;
}

}  // namespace

void SetReportName(const std::string& name) {
    g_name = name;
}

ScriptSummary SummariseScript(const std::string& text, const std::set<std::string>& runVerbs) {
    ScriptSummary summary;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        long frame;
        std::string what, name;
        // The tests run in order, so for an empty line, a comment or a line without a number the
        // later ones are skipped and frame may be unset. Every use of frame below therefore
        // depends on event.
        const bool event = !line.empty() && line[0] != '#' && words >> frame >> what;
        // The upper bound keeps the number within an int. A run verb with a frame outside the
        // range is not taken out but passed on to the host's text.
        if (event && frame >= 0 && frame < (1L << 30) && runVerbs.count(what)) {
            std::string rest;
            std::getline(words, rest);
            summary.runLines.push_back({int(frame), number, what, SplitWords(rest)});
            if (frame > summary.lastFrame) summary.lastFrame = int(frame);
            summary.hostText += "\n";
            continue;
        }
        // The host numbers lines too: a run line leaves an empty line in its place.
        summary.hostText += line + "\n";
        if (!event) continue;
        // A frame number of 2 to the power 30 or more does not stretch the run, yet a capture on
        // that line is still listed, so FinishCaptures will expect its file.
        if (frame > summary.lastFrame && frame < (1L << 30)) summary.lastFrame = int(frame);
        if (what == "capture" && words >> name) summary.captures.push_back(name);
    }
    return summary;
}

bool CapturesWritten(const std::vector<std::string>& captures, const std::string& captureDir) {
    bool all = true;
    std::error_code code;
    for (const std::string& name : captures)
        if (!std::filesystem::is_regular_file(captureDir + "/" + name, code)) {
            std::fprintf(stderr, "%s: %s was not captured\n", g_name.c_str(), name.c_str());
            all = false;
        }
    return all;
}

// The text returned continues a sentence that begins with the frame's name, which
// MatchGoldenFrames prints before it. A difference in size is reported whatever areas are ignored.
std::string GoldenFrameDifference(const std::string& framePath, const std::string& goldenPath,
                                  int tolerance, const std::vector<FrameArea>& ignored) {
    Rgb frame, golden;
    if (!ReadRgb(framePath, &frame)) return "cannot be read";
    if (!ReadRgb(goldenPath, &golden)) return "has no golden frame " + goldenPath;
    // The loop below uses one index for both pixel buffers, so the sizes have to be equal before
    // it starts.
    if (frame.width != golden.width || frame.height != golden.height)
        return "is " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
               ", its golden frame " + std::to_string(golden.width) + " x " +
               std::to_string(golden.height);
    size_t worstAt = 0;
    int worst = 0;
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        // i counts channel bytes, three to a pixel. In a frame 100 wide, byte 3736 belongs to
        // pixel 1245, which is x 45, y 12.
        const uint32_t x = uint32_t(i / 3 % frame.width), y = uint32_t(i / 3 / frame.width);
        if (std::any_of(ignored.begin(), ignored.end(),
                        [&](const FrameArea& area) { return area.Holds(x, y); }))
            continue;
        const int difference = std::abs(int(frame.pixels[i]) - int(golden.pixels[i]));
        // Being a strict comparison, it keeps the first of several equal worst pixels, in row
        // order from the top.
        if (difference > worst) worst = difference, worstAt = i / 3;
    }
    if (worst <= tolerance) return "";
    return "differs from its golden frame by " + std::to_string(worst) + " at (" +
           std::to_string(worstAt % frame.width) + ", " + std::to_string(worstAt / frame.width) +
           ")";
}

bool MatchGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                       const std::string& goldenDir, int tolerance, const std::string& writeHint,
                       const std::vector<FrameArea>& ignored) {
    bool all = true;
    for (const std::string& name : captures) {
        const std::string golden = goldenDir + "/" + name;
        // Tested apart from the comparison so that the message can tell how to make the golden
        // frame. The loop goes on, and one run reports every capture that fails.
        if (!std::filesystem::is_regular_file(golden)) {
            std::fprintf(stderr, "%s: no golden %s (make it with %s)\n", g_name.c_str(),
                         golden.c_str(), writeHint.c_str());
            all = false;
            continue;
        }
        const std::string difference =
            GoldenFrameDifference(captureDir + "/" + name, golden, tolerance, ignored);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s: %s %s\n", g_name.c_str(), name.c_str(), difference.c_str());
            all = false;
        }
    }
    return all;
}

bool UpdateGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                        const std::string& goldenDir) {
    namespace fs = std::filesystem;
    std::error_code code;
    // The result is not looked at here: if the folder could not be made, the first copy fails and
    // reports it. Golden frames copied before a failure stay replaced.
    fs::create_directories(goldenDir, code);
    for (const std::string& name : captures) {
        fs::copy_file(captureDir + "/" + name, goldenDir + "/" + name,
                      fs::copy_options::overwrite_existing, code);
        if (code) {
            std::fprintf(stderr, "%s: cannot write the golden %s: %s\n", g_name.c_str(),
                         name.c_str(), code.message().c_str());
            return false;
        }
        std::printf("%s: golden %s/%s written\n", g_name.c_str(), goldenDir.c_str(), name.c_str());
    }
    return true;
}

// Missing captures fail the run before any golden frame is touched. With update set nothing is
// compared, and without it an empty goldenDir means that having the captures is enough.
int FinishCaptures(const std::vector<std::string>& captures, const std::string& captureDir,
                   const std::string& goldenDir, bool update, int tolerance,
                   const std::string& writeHint, const std::vector<FrameArea>& ignored) {
    if (!CapturesWritten(captures, captureDir)) return 1;
    if (update) return UpdateGoldenFrames(captures, captureDir, goldenDir) ? 0 : 1;
    if (!goldenDir.empty() &&
        !MatchGoldenFrames(captures, captureDir, goldenDir, tolerance, writeHint, ignored))
        return 1;
    return 0;
}

}  // namespace uirender
