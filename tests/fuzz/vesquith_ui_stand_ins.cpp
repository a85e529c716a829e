// Stand-ins for the kernel semaphores the reader's memory library takes, in the UI fuzz target
// that is built apart from the host layer (one thread, so they need do nothing).
#include <kiv/kernel.h>

KivUID kivKernelCreateSema(const char*, KivUInt32, int, int, const KivKernelSemaOptParam*) {
    return 1;
}
int kivKernelCloseSema(KivUID) {
    return 0;
}
int kivKernelWaitSema(KivUID, int, KivUsec*) {
    return 0;
}
int kivKernelSignalSema(KivUID, int) {
    return 0;
}
int kivKernelDeleteSema(KivUID) {
    return 0;
}
int kivKernelWaitSemaCB(KivUID, int, KivUsec*) {
    return 0;
}
