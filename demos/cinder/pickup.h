// Whether the line of sight through a screen pixel passes through a world-space triangle.
#pragma once

// 1 on a hit, else 0. The x and y of a, b and c are negated in place (the test mirrors the
// triangle instead of the line).
int Pickup(int screenWidth, int screenHeight, int px, int py, float* a, float* b, float* c);
