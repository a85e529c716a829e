// The ball game: balls erupt from the ground tiles, the cross-hair shoots them, the moon's
// arc is the clock, and the score closes each game.
#pragma once

#include <cstdint>

constexpr int kBallCount = 32;
constexpr int kTileCount = 48;

// Presentation and play states.
enum GameStateValue {
    kOpeningFade,
    kTitle,
    kTitleFading,
    kReady,
    kGo,
    kPlay,
    kGameOver,
    kCaptionLeaving,
    kScore,
    kClosingFade
};
// Ball states.
enum BallStateValue { kIdle, kWaiting, kRearm, kRumbling, kFlying, kBursting };

struct GameState {
    int32_t score;
    int32_t counter;
    int32_t state;
    int32_t play;
};

struct Ball {
    float x, y, z;
    float spin;
    float speed;
    int32_t flight;
    uint32_t color;
    int32_t state;
    int32_t wait;
    int32_t waitLength;
    int32_t group;
    float driftX, driftZ;
    float size;
};

struct Ripple {
    float displacement;
    float amplitude;
    int32_t phase;
    int32_t step;
    int32_t tile;
};

struct Scope {
    int32_t x, y;
    int32_t visible;
    int32_t targetX, targetY;
    int32_t beam;
    float progress;
};

extern GameState game;
extern Ball ball[kBallCount];
extern Ripple ground[kBallCount];
extern float moon_step;
extern float fld[3];
extern float ground_tex[2];
extern Scope scope;
extern const float gndpos[kTileCount][2];
extern const float rsphere[2][3][3];

void InitGame();
void TermGame();
void RunGame();
void DrawGame();
void KeyGame(uint32_t pressed, uint32_t held);
void InitBallParam(int i);
void DrawScore(int alpha);
