// The script's frame span and captures, and the captures checked against golden frames.
#include "run_script.h"

#include <png.h>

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

}  // namespace

ScriptSummary SummariseScript(const std::string& text) {
    ScriptSummary summary;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        long frame;
        std::string what, name;
        if (line.empty() || line[0] == '#' || !(words >> frame >> what)) continue;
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
            std::fprintf(stderr, "uirender: %s was not captured\n", name.c_str());
            all = false;
        }
    return all;
}

bool MatchGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                       const std::string& goldenDir, int tolerance) {
    bool all = true;
    for (const std::string& name : captures) {
        Rgb frame, golden;
        if (!ReadRgb(captureDir + "/" + name, &frame)) {
            std::fprintf(stderr, "uirender: %s cannot be read\n", name.c_str());
            all = false;
            continue;
        }
        if (!ReadRgb(goldenDir + "/" + name, &golden)) {
            std::fprintf(stderr, "uirender: no golden %s/%s (make it with --update-golden)\n",
                         goldenDir.c_str(), name.c_str());
            all = false;
            continue;
        }
        if (frame.width != golden.width || frame.height != golden.height) {
            std::fprintf(stderr, "uirender: %s is %u x %u, its golden frame %u x %u\n",
                         name.c_str(), frame.width, frame.height, golden.width, golden.height);
            all = false;
            continue;
        }
        size_t worstAt = 0;
        int worst = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            const int difference = std::abs(int(frame.pixels[i]) - int(golden.pixels[i]));
            if (difference > worst) worst = difference, worstAt = i / 3;
        }
        if (worst > tolerance) {
            std::fprintf(stderr, "uirender: %s differs from its golden frame by %d at (%zu, %zu)\n",
                         name.c_str(), worst, worstAt % frame.width, worstAt / frame.width);
            all = false;
        }
    }
    return all;
}

bool UpdateGoldenFrames(const std::vector<std::string>& captures, const std::string& captureDir,
                        const std::string& goldenDir) {
    namespace fs = std::filesystem;
    std::error_code code;
    fs::create_directories(goldenDir, code);
    for (const std::string& name : captures) {
        fs::copy_file(captureDir + "/" + name, goldenDir + "/" + name,
                      fs::copy_options::overwrite_existing, code);
        if (code) {
            std::fprintf(stderr, "uirender: cannot write the golden %s: %s\n", name.c_str(),
                         code.message().c_str());
            return false;
        }
        std::printf("uirender: golden %s/%s written\n", goldenDir.c_str(), name.c_str());
    }
    return true;
}

}  // namespace uirender
