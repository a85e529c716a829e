// kivuiart: draws the reader's UI art as PNG pictures.
//   kivuiart art DIR      every picture of the UI archive's textures, as DIR/NAME.png
//   kivuiart covers DIR   the test covers, as DIR/NAME.png
//   kivuiart list art|covers   the picture names, one a line
#include <cstdio>
#include <filesystem>
#include <string>

#include "ui_art.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kivuiart art|covers DIR\n       kivuiart list art|covers\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1], argument = argv[2];
    const bool list = command == "list";
    const std::string set = list ? argument : command;
    if (set != "art" && set != "covers") return Usage();
    const std::vector<kivuiart::Picture> pictures =
        set == "art" ? kivuiart::UiPictures() : kivuiart::TestCovers();
    if (list) {
        for (const kivuiart::Picture& picture : pictures) std::printf("%s\n", picture.name.c_str());
        return 0;
    }
    std::error_code code;
    std::filesystem::create_directories(argument, code);
    for (const kivuiart::Picture& picture : pictures) {
        std::string error;
        if (!picture.canvas.WritePng(argument + "/" + picture.name + ".png", &error)) {
            std::fprintf(stderr, "kivuiart: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
