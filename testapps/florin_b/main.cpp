// florin_b's entry, with the program's global heap size.
#include <kiv/kernel.h>

#include "florin_b/florin_b.h"
#include "std/stdc++/kiv_quv_malloc.h"

// The program's 4 MiB, and room for the host layer: it runs in the same process and its
// allocations (shown frames of 2 MiB among them) come from this heap too.
KivUInt32 kiv_quv_global_heap_size = 0x400000 + 0x800000;

int main() {
    kivKernelCheckRunSettings();
    return FlorinBMain();
}
