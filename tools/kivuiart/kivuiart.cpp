// kivuiart: draws the reader's UI art as PNG pictures.
//   kivuiart art DIR      every picture of the UI archive's textures, as DIR/NAME.png
//   kivuiart savedata DIR the pictures beside the save data, as DIR/NAME.png (PIC1.PNG)
//   kivuiart covers DIR   the test covers, as DIR/NAME.png
#include <cstdio>
#include <filesystem>
#include <string>

#include "ui_art.h"

int main(int argc, char** argv) {
    const std::string set = argc == 3 ? argv[1] : "";
    if (set != "art" && set != "savedata" && set != "covers") {
        std::fprintf(stderr, "usage: kivuiart art|savedata|covers DIR\n");
        return 2;
    }
    const std::string folder = argv[2];
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    const std::vector<kivuiart::Picture> pictures = set == "art" ? kivuiart::UiPictures()
                                                    : set == "savedata"
                                                        ? kivuiart::SaveDataPictures()
                                                        : kivuiart::TestCovers();
    for (const kivuiart::Picture& picture : pictures) {
        std::string error;
        if (!picture.canvas.WritePng(folder + "/" + picture.name + picture.extension, &error)) {
            std::fprintf(stderr, "kivuiart: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
