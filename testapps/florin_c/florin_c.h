// florin_c: the test program that switches between drawing into the shell's frame buffer
// (mode A) and off screen (mode B) on the shell's vexmo events and its toggle button.
#pragma once

// The program's whole run; 0.
int FlorinCMain();
