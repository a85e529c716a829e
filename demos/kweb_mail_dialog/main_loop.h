// The saucer demo's loop: controller, mail dialog, scene update and frame, until select.
#pragma once

// Runs the program from start-up to shut-down; its exit status.
int KwebMain();
