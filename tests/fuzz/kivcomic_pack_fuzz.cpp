// Fuzz target of what `kivcomic pack` reads from a person: any bytes as a comic.txt (read a line
// at a time, its values checked, each spread then sized and checked against a page of a size
// the bytes give) or as a page file (PNG or JPEG by its signature, turned and composited) must
// give a result or a message, never a crash, a read outside the data or an allocation beyond
// what the data can fill.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "comic_text.h"
#include "page_files.h"

namespace {

void ComicText(const uint8_t* data, size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    kivcomic::ComicText description;
    std::string error;
    if (!kivcomic::ReadComicText(text, &description, &error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    // Page sizes from the bytes, up to the largest a page may have.
    for (size_t s = 0; s < description.comic.spreads.size(); ++s) {
        const uint8_t a = data[s % size], b = data[(s * 7 + 3) % size];
        const uint32_t width = 1 + (uint32_t(a) * 257 + b) % 65535;
        const uint32_t height = 1 + (uint32_t(b) * 131 + a) % 65535;
        kivcomic::CompleteSpread(description.comic.spreads[s], width, height, description.comic);
        if (!kivcomic::CheckSpread(description, s, &error) && error.empty()) __builtin_trap();
    }
    // What is written back reads back.
    kivcomic::ComicText again;
    if (!kivcomic::ReadComicText(kivcomic::WriteComicText(description), &again, &error))
        __builtin_trap();
}

void Page(const uint8_t* data, size_t size) {
    texcodec::Image page;
    std::string error;
    const kivcomic::Rgb background = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16)};
    if (kivcomic::DecodePage(data, size, "page", background, &page, &error)) {
        // An opaque picture of the size it says.
        if (page.rgba.size() != size_t(page.width) * page.height * 4 || page.width == 0)
            __builtin_trap();
        for (size_t i = 3; i < page.rgba.size(); i += 4)
            if (page.rgba[i] != 255) __builtin_trap();
    } else if (error.rfind("page: ", 0) != 0) {
        __builtin_trap();  // a refusal names the page
    }
}

}  // namespace

// The first byte chooses: even a comic.txt, odd a page file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] % 2 == 0)
        ComicText(data + 1, size - 1);
    else
        Page(data + 1, size - 1);
    return 0;
}
