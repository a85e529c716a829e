// florin_b: the test program with a widget to drag and six launch buttons, drawing off
// screen; its event messages carry its process id.
#pragma once

// The program's whole run; 0.
int FlorinBMain();
