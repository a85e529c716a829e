// florin: the test program with a slide and six launch buttons, drawing into the shell's
// frame buffer.
#pragma once

// The program's whole run; 0.
int FlorinMain();
