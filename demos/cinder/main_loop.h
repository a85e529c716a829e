// The ball game's main loop: application events, the game through its function table,
// the controller, and one drawn and flipped frame each turn.
#pragma once

#include <cstdint>

struct GameFunctions {
    void (*init)();
    void (*term)();
    void (*run)();
    void (*draw)();
    void (*key)(uint32_t pressed, uint32_t held);
};

// The games the loop can run; entry 0 is the ball game. Tests may wrap its entries.
extern GameFunctions func[1];

// Runs the program from start-up to shut-down; its exit status.
int CinderMain();
