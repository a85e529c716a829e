// kivshelf: writes the library's sample run root: host0/comics/ and the variants beside it.
//   kivshelf ROOT
#include <cstdio>
#include <string>

#include "shelf.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kivshelf ROOT\n");
        return 2;
    }
    std::string error;
    if (!kivshelf::WriteShelf(argv[1], &error)) {
        std::fprintf(stderr, "kivshelf: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
