// florin_intermittent: the program the others start by name; a slide and a button that
// ends it, after which it destroys its own application.
#pragma once

// The program's whole run; 0.
int FlorinIntermittentMain();
