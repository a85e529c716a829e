/*
 * The game is a state machine held in game.state: KeyGame turns button presses into transitions,
 * RunGame moves the balls, ripples and moon while the state is kPlay, and DrawGame draws the scene
 * and steps the timed states. Drawing therefore changes state too: caption counters, beam
 * progress, water scroll and ball spin all advance there. Ball i and ripple i belong together, and
 * the ripple's phase decides when its ball launches. InitGame must run before the other calls and
 * needs the graphics side to be set up already; TermGame releases what it made.
 */
#include "game.h"

#include <kiv/gxm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cinder/graphics.h"
#include "cinder/particle.h"
#include "cinder/pickup.h"
#include "cinder/random.h"
#include "cinder/textures.h"
#include "matrix/matrix.h"

using cinder::random_seed;

GameState game;
Ball ball[kBallCount];
Ripple ground[kBallCount];
// Degrees the moon has travelled in this game; RunGame ends play when it reaches 80.
float moon_step;
// Translation that places the whole field in front of the eye. Fire adds the same offset, so
// picking tests balls where they are drawn.
float fld[3];
// Scroll offsets of the two water layers, both advanced by DrawGround.
float ground_tex[2];
Scope scope;

// The order matters: InitBallParam picks a tile below kLaunchTiles, so the 24 launch tiles have to
// stay first. Neighbours lie 16 apart in x and 12 in z, the size of the gnd_poly quad.
const float gndpos[kTileCount][2] = {
    // launch tiles
    {-56, -36},
    {-40, -36},
    {-24, -36},
    {-8, -36},
    {8, -36},
    {24, -36},
    {40, -36},
    {56, -36},
    {-40, -24},
    {-24, -24},
    {-8, -24},
    {8, -24},
    {24, -24},
    {40, -24},
    {-40, -12},
    {-24, -12},
    {-8, -12},
    {8, -12},
    {24, -12},
    {40, -12},
    {-24, 0},
    {-8, 0},
    {8, 0},
    {24, 0},
    // border tiles
    {-72, -48},
    {-56, -48},
    {-40, -48},
    {-24, -48},
    {-8, -48},
    {8, -48},
    {24, -48},
    {40, -48},
    {56, -48},
    {72, -48},
    {-72, -36},
    {72, -36},
    {-56, -24},
    {56, -24},
    {-56, -12},
    {56, -12},
    {-40, 0},
    {40, 0},
    {-40, 12},
    {-24, 12},
    {-8, 12},
    {8, 12},
    {24, 12},
    {40, 12},
};

// Two triangles that together form a square reaching 0.8 of the ball's size each way, used by Fire
// as the target area.
const float rsphere[2][3][3] = {{{-0.8f, -0.8f, 0}, {-0.8f, 0.8f, 0}, {0.8f, -0.8f, 0}},
                                {{0.8f, -0.8f, 0}, {-0.8f, 0.8f, 0}, {0.8f, 0.8f, 0}}};

namespace {

constexpr double kDegree = 3.141592653589793 / 180.0;
constexpr int kLaunchTiles = 24;
constexpr uint32_t kFire = 0x2000;
constexpr uint32_t kConfirm = 0x6008;
// Unlike kConfirm this mask leaves out the kFire bit, so a shot pressed just as play ends does not
// dismiss the game-over caption.
constexpr uint32_t kLeaveGameOver = 0x4008;
constexpr uint32_t kQuit = 0x0001;
constexpr uint32_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;

// The tile grid: x in (-8, -2, 2, 8), z in (-6, -2, 2, 6), z outer.
const float kGridX[4] = {-8, -2, 2, 8};
const float kGridZ[4] = {-6, -2, 2, 6};
// Each row zigzags between two neighbouring rows of the 4 by 4 grid, giving one triangle strip of
// 8 indices; the three strips together cover the tile.
const uint16_t kStripIndex[3][8] = {
    {4, 0, 5, 1, 6, 2, 7, 3}, {8, 4, 9, 5, 10, 6, 11, 7}, {12, 8, 13, 9, 14, 10, 15, 11}};
struct PolyVertex {
    float x, y, z, u, v;
};
const PolyVertex gnd_poly[4] = {
    {-8, 0, 6, 0, 1}, {-8, 0, -6, 0, 0}, {8, 0, 6, 1, 1}, {8, 0, -6, 1, 0}};
const uint32_t clut[4] = {0xFF500300, 0xFF400200, 0xFF200200, 0xFF100100};

// The squares of these two add up to 1, so every icosahedron corner lies on the unit sphere and
// its position can double as its normal.
constexpr float kIa = 0.52573f, kIb = 0.85065f;
const float kIcosahedron[12][3] = {{-kIa, 0, kIb}, {kIa, 0, kIb},   {-kIa, 0, -kIb},
                                   {kIa, 0, -kIb}, {0, kIb, kIa},   {0, kIb, -kIa},
                                   {0, -kIb, kIa}, {0, -kIb, -kIa}, {kIb, kIa, 0},
                                   {-kIb, kIa, 0}, {kIb, -kIa, 0},  {-kIb, -kIa, 0}};
const uint16_t icosahedron_index[60] = {0, 4,  1,  0, 9, 4,  9, 5,  4, 4,  5, 8, 4, 8, 1,
                                        8, 10, 1,  8, 3, 10, 5, 3,  8, 5,  2, 3, 2, 7, 3,
                                        7, 10, 3,  7, 6, 10, 7, 11, 6, 11, 0, 6, 0, 1, 6,
                                        6, 1,  10, 9, 0, 11, 9, 11, 2, 9,  2, 5, 7, 2, 11};

Texture texture[kTexCount];
// Each ball owns three watermove strips, at 3 * i to 3 * i + 2, so ripples of different heights
// never share a vertex buffer within a frame.
Model model, bg, beam[2], water[2], watermove[kBallCount * 3], moon;

// Scope steering: paddpush counts frames with a direction held, paddval is the speed in pixels per
// frame, and paddvec remembers the directions for the glide after release.
int32_t paddpush, paddval, paddvec;

// Maps an integer in 0 to 2^28 - 1 onto 0 to 1 by dividing by 2^28.
float Unit28(int32_t r) {
    return float(r) * (1.0f / 268435456.0f);
}

void SetQuadIndices(Model& m) {
    if (!m.indices) return;
    for (uint16_t i = 0; i < 4; ++i) m.indices[i] = i;
}

void Bind(TextureIndex t) {
    kivGxmSetFragmentTexture(gContext, 0, &texture[t].texture);
}

void SetScreenUniforms() {
    UseShader(kShaderScreenVc);
    SetUniform(kShaderScreenVc, kULcdw, &tex2d.lcdw, 1);
    SetUniform(kShaderScreenVc, kULcdh, &tex2d.lcdh, 1);
}

// Makes everything that lasts for the whole run; ResetGame can then start any number of games
// without allocating these again. A failed allocation leaves null pointers, hence the tests before
// each fill.
void CreateResources() {
    for (int t = 0; t < kTexCount; ++t) {
        // SetupTexture copies the pixels, so the image may go out of scope at the end of each
        // pass.
        const TextureImage image = MakeTexture(TextureIndex(t));
        SetupTexture(&texture[t], image.width, image.height, image.pixels.data());
    }
    SetupModel(&model, sizeof(VertexPN), 12, 4, 2, 60, 2);
    if (model.vertices) {
        auto* v = static_cast<VertexPN*>(model.vertices);
        for (int i = 0; i < 12; ++i) {
            const float* p = kIcosahedron[i];
            v[i] = {p[0], p[1], p[2], p[0], p[1], p[2]};
        }
    }
    if (model.indices) std::memcpy(model.indices, icosahedron_index, sizeof icosahedron_index);
    SetupModel(&bg, sizeof(VertexPC), 4, 4, 2, 4, 2);
    SetQuadIndices(bg);
    for (Model& m : beam) {
        SetupModel(&m, sizeof(VertexPC), 4, 4, 2, 4, 2);
        SetQuadIndices(m);
    }
    // The first layer is opaque and the second has alpha 0x60, so the lower one shows through it.
    const uint32_t waterColor[2] = {0xFFFFFFFF, 0x60FFFFFF};
    for (int w = 0; w < 2; ++w) {
        SetupModel(&water[w], sizeof(VertexPT), 4, 4, 2, 4, 2);
        SetQuadIndices(water[w]);
        if (!water[w].vertices) continue;
        auto* v = static_cast<VertexPT*>(water[w].vertices);
        for (int i = 0; i < 4; ++i) {
            const PolyVertex& p = gnd_poly[i];
            v[i] = {p.x, p.y, p.z, p.u, p.v, waterColor[w]};
        }
    }
    // Only the buffers are made here; DrawRipple writes vertices and indices each time it draws.
    for (Model& m : watermove) SetupModel(&m, sizeof(VertexPT), 16, 4, 2, 8, 2);
    SetupModel(&moon, sizeof(VertexPT), 4, 4, 2, 4, 2);
    SetQuadIndices(moon);
    if (moon.vertices) {
        auto* v = static_cast<VertexPT*>(moon.vertices);
        v[0] = {-1, -1, 0, 0, 1, 0xFF0000FF};
        v[1] = {1, -1, 0, 1, 1, 0xFF0000FF};
        v[2] = {-1, 1, 0, 0, 0, 0xFF0000FF};
        v[3] = {1, 1, 0, 1, 0, 0xFF0000FF};
    }
    SetupModel(&particle_parts, sizeof(VertexPN), 3, 4, 2, 3, 2);
    if (particle_parts.vertices) std::memcpy(particle_parts.vertices, flit, sizeof flit);
    if (particle_parts.indices)
        for (uint16_t i = 0; i < 3; ++i) particle_parts.indices[i] = i;
}

// The state a game starts from: opening fade, empty score, every ball idle.
void ResetGame() {
    // Zeroing the struct also selects kOpeningFade, the first enumerator, which is why FadeSetup
    // below starts a fade of kind 1.
    game = GameState{};
    moon_step = 0;
    fld[0] = 0;
    fld[1] = 0;
    fld[2] = -50;
    ground_tex[0] = ground_tex[1] = 0;
    scope = Scope{464, 288, 0, 0, 0, 0, 1.0f};
    for (int i = 0; i < kBallCount; ++i) {
        InitBallParam(i);
        // This must follow InitBallParam, which leaves the ball in kRumbling; otherwise all the
        // balls would erupt together.
        ball[i].state = kIdle;
    }
    InitParticle();
    FadeSetup(1, 0);
}

// Advances one ball by one frame through waiting, rumbling, flight and back to idle. Fire is what
// moves a ball to kBursting.
void BallRule(int i) {
    Ball& b = ball[i];
    switch (b.state) {
        case kIdle:
            b.wait = 0;
            b.state = kWaiting;
            // Odd balls wait 0 to 119 frames; even ones add two draws and wait 0 to 238, which
            // spreads the launches out.
            if (i & 1) {
                b.waitLength = cinder::random() % 120;
            } else {
                const int32_t first = cinder::random() % 120;
                b.waitLength = first + cinder::random() % 120;
            }
            break;
        case kWaiting:
            if (++b.wait >= b.waitLength) b.state = kRearm;
            break;
        case kRearm:
            InitBallParam(i);
            break;
        case kRumbling:
            // At step 3 the phase reaches 162 after 54 ripple updates, and the ball leaves on the
            // next call. Doubling the step makes the water settle faster from then on.
            if (ground[i].phase >= 160) {
                b.state = kFlying;
                ground[i].step *= 2;
            }
            break;
        case kFlying: {
            const float n = float(++b.flight);
            b.x += b.driftX;
            b.z += b.driftZ;
            // Height is computed from the frame count, not accumulated. At speed 1.0 the ball
            // peaks near 11.7 after about 83 frames and is back at -30 on frame 167.
            b.y = b.speed * n - 0.006f * n * n - 30.0f;
            if (b.y <= -30.0f) b.state = kIdle;
            break;
        }
        case kBursting:
            // A hit ball stays in this state until its particle group has finished, so it cannot
            // be rearmed while its burst is still running.
            if (!CheckParticle(b.group)) {
                b.y = -30.0f;
                b.state = kIdle;
            }
            break;
    }
}

void RippleRule(int i) {
    Ripple& r = ground[i];
    // The comparison relies on the order of BallStateValue: rumbling, flying and bursting balls
    // move the water, earlier states do not. An amplitude of 0.1 or less counts as settled.
    if (ball[i].state < kRumbling || r.amplitude <= 0.1f) return;
    // The minus sign makes the water sink first: at phase 90 with amplitude 8 the displacement is
    // -8.
    r.displacement = float(-std::sin(r.phase * kDegree) * r.amplitude);
    r.phase += r.step;
    // Each full turn halves the height and doubles the speed. The amplitude runs 8, 4, 2, 1, 0.5,
    // 0.25, 0.125 and then 0.0625, where the ripple stops.
    if (r.phase >= 360) {
        r.phase -= 360;
        r.step *= 2;
        r.amplitude /= 2;
    }
}

void DrawBackground() {
    if (!bg.vertices) return;
    auto* v = static_cast<VertexPC*>(bg.vertices);
    v[0] = {0, 480, 1.0f, 0xFF0002B8};
    v[1] = {960, 480, 1.0f, 0xFF0002B8};
    v[2] = {0, 0, 1.0f, 0xFF000000};
    v[3] = {960, 0, 1.0f, 0xFF000000};
    SetScreenUniforms();
    DrawModel(bg, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 4);
}

// The angle runs from 230 to 310 degrees during a game. That carries the moon from about x -180, y
// -5 over a peak of y 60 at 270 degrees to x 180 at the starting height.
void DrawMoon() {
    float a = moon_step + 230.0f;
    if (a >= 360.0f) a -= 360.0f;
    const double r = a * kDegree;
    LoadIdentity(wMatrix);
    const float position[3] = {float(280 * std::cos(r)), float(-280 * std::sin(r) - 220), -160};
    Translate(wMatrix, position);
    const float size[3] = {30, 30, 30};
    Scale(wMatrix, size);
    UseShader(kShaderModelVtc);
    Bind(kTexMoon);
    // Zero turns the fog switch off for the moon; the ground passes 1.
    SetTexturedUniforms(0.0f);
    DrawModel(moon, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 4);
}

// Reads the colour as alpha, red, green, blue from the top byte down: 0xFF500300 gives red 80/255,
// green 3/255, blue 0 and alpha 1.
void SetBallMaterial(uint32_t color) {
    const float rgb[3] = {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                          float(color & 0xFF) / 255.0f};
    std::copy(rgb, rgb + 3, material.mac);
    std::copy(rgb, rgb + 3, material.mdc);
    std::copy(rgb, rgb + 3, material.msc);
    material.maa = float(color >> 24) / 255.0f;
}

void DrawBall() {
    UseShader(kShaderModelVn);
    for (Ball& b : ball) {
        if (b.state != kFlying) continue;
        PushMatrix(wMatrix);
        const float position[3] = {b.x, b.y, b.z};
        Translate(wMatrix, position);
        const float spin = float(b.spin * kDegree);
        RotateZ(wMatrix, spin);
        RotateY(wMatrix, spin);
        RotateX(wMatrix, spin);
        const float size[3] = {b.size, b.size, b.size};
        Scale(wMatrix, size);
        SetBallMaterial(b.color);
        // SetLitUniforms reads wMatrix and material, so it has to come after the transforms and
        // the ball's colour.
        SetLitUniforms();
        DrawModel(model, KIV_GXM_PRIMITIVE_TRIANGLES, 60);
        PopMatrix(wMatrix);
        // Spin changes only during play, so balls left in the air at game over hang still, as
        // RunGame no longer moves them either.
        if (game.state == kPlay) b.spin += b.y - 22.0f;
    }
}

// Returns the ball whose ripple sits on this tile, or -1. Several balls may draw the same tile at
// random, and then the lowest index wins.
int RippleOwner(int tile) {
    for (int j = 0; j < kBallCount; ++j)
        if (ground[j].tile == tile) return j;
    return -1;
}

void DrawRipple(int j) {
    const float offset = ground_tex[0];
    for (int s = 0; s < 3; ++s) {
        Model& m = watermove[3 * j + s];
        if (!m.vertices || !m.indices) continue;
        auto* v = static_cast<VertexPT*>(m.vertices);
        for (int k = 0; k < 16; ++k) {
            const float x = kGridX[k % 4], z = kGridZ[k / 4];
            // Only the four middle points move. The rim stays at height 0, so a rippling tile
            // still meets its flat neighbours without a gap.
            const bool inner = k == 5 || k == 6 || k == 9 || k == 10;
            v[k] = {x,
                    inner ? ground[j].displacement : 0.0f,
                    z,
                    offset + (x + 8) * 0.0625f,
                    (z + 6) / 12 + offset,
                    0xFFFFFFFF};
        }
        std::memcpy(m.indices, kStripIndex[s], sizeof kStripIndex[s]);
        DrawModel(m, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 8);
    }
}

// Rewrites the layer's shared quad before drawing it. That works for many tiles because every call
// for a layer within one frame passes the same offsets.
void DrawWater(int w, float du, float dv) {
    if (!water[w].vertices) return;
    auto* v = static_cast<VertexPT*>(water[w].vertices);
    for (int i = 0; i < 4; ++i) {
        v[i].u = gnd_poly[i].u + du;
        v[i].v = gnd_poly[i].v + dv;
    }
    DrawModel(water[w], KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 4);
}

void DrawGround() {
    UseShader(kShaderModelVtc);
    Bind(kTexGround);
    for (int t = 0; t < kTileCount; ++t) {
        PushMatrix(wMatrix);
        const float position[3] = {gndpos[t][0], -16.0f, gndpos[t][1]};
        Translate(wMatrix, position);
        SetTexturedUniforms(1.0f);
        const int owner = RippleOwner(t);
        if (owner >= 0)
            DrawRipple(owner);
        else
            DrawWater(0, ground_tex[0], ground_tex[0]);
        // The second layer's u offset falls while its v offset rises, so it drifts across the
        // first layer, whose offsets both rise.
        DrawWater(1, 1.0f - ground_tex[1], ground_tex[1]);
        PopMatrix(wMatrix);
    }
    ground_tex[0] += 0.001f;
    // The texture repeats, so going from 1 back to 0 shows no jump.
    if (ground_tex[0] > 1.0f) ground_tex[0] = 0;
    ground_tex[1] += 0.002f;
    if (ground_tex[1] > 1.0f) ground_tex[1] = 0;
}

void DrawField() {
    PushMatrix(wMatrix);
    // DrawMoon leaves its own transform in wMatrix, so the field starts again from identity.
    LoadIdentity(wMatrix);
    Translate(wMatrix, fld);
    DrawBall();
    DrawParticle();
    DrawGround();
    PopMatrix(wMatrix);
}

// Draws a band 5 pixels high whose colour runs from faint at the origin end to strong at the
// target end.
void SetBeamQuad(Model& m, float ox, float oy, float tx, float ty) {
    if (!m.vertices) return;
    auto* v = static_cast<VertexPC*>(m.vertices);
    v[0] = {ox, oy, 0, 0x1000FFFF};
    v[1] = {tx, ty, 0, 0xC00080FF};
    v[2] = {ox, oy + 5, 0, 0x1000FFFF};
    v[3] = {tx, ty + 5, 0, 0xC00080FF};
    DrawModel(m, KIV_GXM_PRIMITIVE_TRIANGLE_STRIP, 4);
}

void DrawBeams() {
    if (!scope.beam) return;
    // The scope sprite is 32 pixels square, so adding 16 aims at its centre.
    const float tx = float(scope.targetX + 16), ty = float(scope.targetY + 16);
    const float p = scope.progress;
    // Near a side the beam starts 28 pixels beyond the screen edge: with tx 40 the left origin is
    // 40 - 68 = -28, while with tx 300 it is 0.
    const float ex = tx < 64 ? tx + 28 : tx;
    const float rx = 960 - tx < 64 ? 988 - tx : 960 - tx;
    // Progress falls from 1 to 0 in about ten frames. At 1 the beams start at the bottom edge, y
    // 544, and as it falls their origins close in on the target.
    const float oy = ty + (544 - ty) * p;
    SetScreenUniforms();
    SetBeamQuad(beam[0], tx - ex * p, oy, tx, ty);
    SetBeamQuad(beam[1], tx + rx * p, oy, tx, ty);
    scope.progress -= 0.1f;
    if (scope.progress <= 0) {
        scope.beam = 0;
        scope.progress = 1.0f;
    }
}

// Each caption is a 48-pixel row of one 256 by 192 texture. The default x of 352 centres it on a
// 960-pixel screen. Callers may pass an alpha out of range, as it is clamped here.
void Caption(int row, int alpha, int x = 352) {
    Bind(kTexCaption);
    DrawSprite(x, 240, 256, 48, 256, 192, 0, 48 * row, std::clamp(alpha, 0, 255));
}

void Title(int alpha) {
    Bind(kTexTitle);
    DrawSprite(352, 208, 256, 128, 256, 128, 0, 0, std::clamp(alpha, 0, 255));
}

// The state's caption or screen, and the steps between the presentation states.
void DrawState() {
    int32_t& c = game.counter;
    switch (game.state) {
        case kOpeningFade:
            FadeDraw();
            if (!FadeState()) game.state = kTitle;
            break;
        case kTitle:
            Title(255);
            break;
        case kTitleFading:
            Title(255 - 2 * c);
            c += 4;
            // The counter rises by 4 a frame, so the title is gone when it reaches 128, after 32
            // frames.
            if (255 - 2 * c < 2) {
                c = 0;
                game.state = kReady;
            }
            break;
        case kReady:
            // Full strength for 15 frames, then a fade that starts without a jump, since 375 - 2 *
            // 60 is 255. The state ends at counter 188.
            Caption(0, c < 60 ? 255 : 375 - 2 * c);
            c += 4;
            if (375 - 2 * c < 2) {
                c = 0;
                game.state = kGo;
            }
            break;
        case kGo:
            Caption(1, 255);
            c += 4;
            if (c > 30) {
                c = 0;
                game.state = kPlay;
                // From here KeyGame accepts steering and shots; until then it returns early.
                game.play = 1;
                scope.visible = 1;
            }
            break;
        case kPlay:
            // A counter of -1 marks the caption as finished, so the rest of play skips this work.
            if (c < 0) break;
            if (255 - 2 * c < 2) {
                c = -1;
                break;
            }
            Caption(1, 255 - 2 * c);
            c += 4;
            break;
        case kGameOver:
            Caption(2, c);
            c = std::min(c + 4, 255);
            break;
        case kCaptionLeaving:
            Caption(2, 255 - c);
            c += 4;
            if (c > 255) {
                c = 0;
                game.state = kScore;
            }
            break;
        case kScore:
            DrawScore(c);
            c = std::min(c + 4, 255);
            break;
        case kClosingFade:
            DrawScore(255);
            FadeDraw();
            // FadeDraw clears the fade in the call that draws its last step, so the reset happens
            // in that same frame and the opening fade begins on the next.
            if (!FadeState()) ResetGame();
            break;
        default:
            break;
    }
}

// Moves the scope by paddval pixels and records the direction. Setting one bit clears its
// opposite, so the glide never pulls both ways. The limits keep the 32-pixel sprite on a 960 by
// 544 screen.
void MoveScope(uint32_t directions) {
    if (directions & kUp) {
        paddvec = (paddvec | kUp) & ~int32_t(kDown);
        scope.y = std::max(scope.y - paddval, 0);
    }
    if (directions & kDown) {
        paddvec = (paddvec | kDown) & ~int32_t(kUp);
        scope.y = std::min(scope.y + paddval, 512);
    }
    if (directions & kLeft) {
        paddvec = (paddvec | kLeft) & ~int32_t(kRight);
        scope.x = std::max(scope.x - paddval, 0);
    }
    if (directions & kRight) {
        paddvec = (paddvec | kRight) & ~int32_t(kLeft);
        scope.x = std::min(scope.x + paddval, 928);
    }
}

// Tests every flying ball against the scope centre, so one shot can hit several. The beam is only
// an effect and plays no part in the hit.
void Fire() {
    random_seed(uint32_t(vcount));
    scope.targetX = scope.x;
    scope.targetY = scope.y;
    scope.beam = 1;
    for (Ball& b : ball) {
        if (b.state != kFlying) continue;
        for (const auto& triangle : rsphere) {
            float v[3][3];
            for (int k = 0; k < 3; ++k) {
                v[k][0] = b.x + fld[0] + triangle[k][0] * b.size;
                v[k][1] = b.y + fld[1] + triangle[k][1] * b.size;
                v[k][2] = b.z + fld[2] + triangle[k][2] * b.size;
            }
            if (Pickup(kScreenWidth, kScreenHeight, scope.x + 16, scope.y + 16, v[0], v[1], v[2])) {
                b.group = SetParticle(b.x, b.y, b.z, 50.0f, b.color);
                b.state = kBursting;
                game.score += 1;
                // Leaves only the triangle loop, so a ball lying under both triangles is scored
                // once.
                break;
            }
        }
    }
}

}  // namespace

void InitGame() {
    CreateResources();
    ResetGame();
}

void TermGame() {
    TermModel(&particle_parts);
    TermModel(&moon);
    for (Model& m : watermove) TermModel(&m);
    for (Model& m : water) TermModel(&m);
    for (Model& m : beam) TermModel(&m);
    TermModel(&bg);
    TermModel(&model);
    for (Texture& t : texture) TermTexture(&t);
}

// Gives ball i a fresh launch and puts its ripple back to rest on a random launch tile. Speed is
// 1.00 to 1.09, each drift about -0.15 to 0.15 per frame, and size 2 to 4. The ball is left
// rumbling, hidden below the ground at -30.
void InitBallParam(int i) {
    Ripple& r = ground[i];
    r.displacement = 0;
    r.amplitude = 8.0f;
    r.phase = 0;
    r.step = 3;
    r.tile = cinder::random() % kLaunchTiles;
    Ball& b = ball[i];
    b.x = gndpos[r.tile][0];
    b.y = -30.0f;
    b.z = gndpos[r.tile][1];
    b.spin = 0;
    b.flight = 0;
    b.color = clut[cinder::random() % 4];
    b.speed = 1.0f + float(cinder::random() % 10) * 0.01f;
    b.driftX = Unit28(cinder::random()) * 0.3f - 0.15f;
    b.driftZ = Unit28(cinder::random()) * 0.3f - 0.15f;
    b.size = 2.0f + Unit28(cinder::random()) * 2.0f;
    b.state = kRumbling;
}

void RunGame() {
    if (game.state != kPlay) return;
    for (int i = 0; i < kBallCount; ++i) {
        // The ball goes first: a rearmed ball starts its ripple in the same frame, and a launch
        // doubles the step before the ripple uses it.
        BallRule(i);
        RippleRule(i);
    }
    moon_step += 0.012f;
    // At 0.012 a frame this takes about 6,667 frames. Clearing play and visible stops the controls
    // and hides the scope.
    if (moon_step >= 80.0f) {
        game.counter = 0;
        game.state = kGameOver;
        game.play = 0;
        scope.visible = 0;
    }
}

void DrawGame() {
    DrawBackground();
    DrawMoon();
    DrawField();
    DrawBeams();
    if (scope.visible) {
        Bind(kTexScope);
        SpriteScale(1, 1);
        DrawSprite(scope.x, scope.y, 32, 32, 32, 32, 0, 0, 255);
    }
    DrawState();
}

void DrawScore(int alpha) {
    Bind(kTexDigits);
    SpriteScale(1, 1);
    // Only four digits fit, so the score wraps after 9999.
    const int score = game.score % 10000;
    const int digits[4] = {score / 1000, score / 100 % 10, score / 10 % 10, score % 10};
    int skipped = 0;
    while (skipped < 3 && digits[skipped] == 0) ++skipped;
    // Each skipped zero moves the start 9 pixels right, which keeps the digits and the caption
    // after them centred as one block. A score of 42 skips two zeros and starts at 423.
    int x = (18 * skipped + 810) / 2;
    for (int k = skipped; k < 4; ++k, x += 18)
        DrawSprite(x, 243, 18, 64, 256, 64, 18 * digits[k], 0, std::clamp(alpha, 0, 255));
    Caption(3, alpha, x + 4);
}

void KeyGame(uint32_t pressed, uint32_t held) {
    // Select quits on every screen, the title, game-over and score screens too.
    if (pressed & kQuit) exitflag = 1;
    switch (game.state) {
        case kGameOver:
            if (pressed & kLeaveGameOver) {
                game.counter = 0;
                game.state = kCaptionLeaving;
            }
            return;
        case kScore:
            if (pressed & kConfirm) {
                // Seeding from the frame counter at the press makes the next random sequence
                // depend on the player's timing.
                random_seed(uint32_t(vcount));
                FadeSetup(2, 0);
                game.counter = 0;
                game.state = kClosingFade;
            }
            return;
        case kTitle:
            if (pressed & kConfirm) {
                random_seed(uint32_t(vcount));
                game.counter = 0;
                game.state = kTitleFading;
            }
            return;
        default:
            break;
    }
    if (!game.play) return;
    paddpush = (paddpush + 1) % 65536;
    if (!(held & 0xF0)) {
        // With nothing held the speed drops by one a frame and the scope glides on in the
        // remembered directions, which are forgotten once it has stopped.
        if (--paddval < 0) {
            paddval = 0;
            paddvec = 0;
        }
        paddpush = 0;
        if (paddval) MoveScope(uint32_t(paddvec));
    } else {
        // From rest the scope stays put for the first four held frames, then gains one pixel per
        // frame of speed up to 12.
        if (paddpush > 4) paddval = std::min(paddval + 1, 12);
        MoveScope(held & 0xF0);
    }
    if (pressed & kFire) Fire();
}
