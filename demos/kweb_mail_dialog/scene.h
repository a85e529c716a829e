// The saucer scene: 35 saucers in a 5 x 7 dot matrix spell one glyph of the built-in font
// over a star field; the glyph advances every 180 frames and with the left and right buttons.
#pragma once

#include <cstdint>

constexpr int kUfoRows = 7;
constexpr int kUfoColumns = 5;
constexpr int kUfoCount = kUfoRows * kUfoColumns;
constexpr int kStarCount = 48;
constexpr int kSelectMax = 26;
constexpr int kAdvanceFrames = 180;

// Saucer states.
enum UfoState { kUfoAbsent, kUfoArriving, kUfoLeaving, kUfoInPlace };

struct Ufo {
    float x, y, z;
    float rx, ry, rz;
    float sx, sy, sz;
    float r, g, b, a;
    float progress;
    int32_t state;
};

struct Star {
    float x, y, z;
    float sx, sy, sz;
    float r, g, b, a;
    float speed;
};

extern Ufo s_Ufo[kUfoCount];
extern Star s_Star[kStarCount];
extern int32_t s_Select;
extern int32_t s_Frame;
extern int32_t s_PrevFrame;
extern int32_t s_Color;

int init_graphics();
int shutdown_graphics();
void update_graphics();
void render_graphics();
void inc_select();
void dec_select();
void reset_select();

// The scene as a 4224-byte snapshot: select, frame and colour, then the saucers and stars.
uint32_t get_modeldatasize();
void get_modeldata(void* buffer);
void set_modeldata(const void* buffer);
