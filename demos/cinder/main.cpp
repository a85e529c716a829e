#include "cinder/main_loop.h"

int main() {
    return CinderMain();
}
