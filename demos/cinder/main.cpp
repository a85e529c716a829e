/*
 * Checks the kernel run settings, then returns the game loop's exit status.
 */
#include <kiv/kernel.h>

#include "cinder/main_loop.h"

int main() {
    kivKernelCheckRunSettings();
    return CinderMain();
}
