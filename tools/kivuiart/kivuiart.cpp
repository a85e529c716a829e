// kivuiart: draws the reader's UI art as PNG pictures.
//   kivuiart art DIR      every picture of the UI archive's textures, as DIR/NAME.png
//   kivuiart covers DIR   the test covers, as DIR/NAME.png
#include <cstdio>
#include <filesystem>
#include <string>

#include "ui_art.h"

int main(int argc, char** argv) {
    const std::string set = argc == 3 ? argv[1] : "";
    if (set != "art" && set != "covers") {
        std::fprintf(stderr, "usage: kivuiart art|covers DIR\n");
        return 2;
    }
    const std::string folder = argv[2];
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    for (const kivuiart::Picture& picture :
         set == "art" ? kivuiart::UiPictures() : kivuiart::TestCovers()) {
        std::string error;
        if (!picture.canvas.WritePng(folder + "/" + picture.name + ".png", &error)) {
            std::fprintf(stderr, "kivuiart: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
