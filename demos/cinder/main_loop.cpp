/*
 * Starts the frame code, then repeats one turn until exitflag is set: poll events, step the game,
 * read the pad, render. The first turn calls the game's init and later turns its run; key and draw
 * follow in both cases. A quit request only sets the flag, so the turn in progress still finishes
 * before TermFunc.
 */
#include "main_loop.h"

#include <kiv/appmgr.h>
#include <kiv/ctrl.h>

#include <cstdio>

#include "cinder/game.h"
#include "cinder/graphics.h"

GameFunctions func[1] = {{InitGame, TermGame, RunGame, DrawGame, KeyGame}};

namespace {

constexpr const char* kName = "cinder";

int32_t program[2];  // run phase (0 before the game's init, 1 after), game index
uint32_t cont_padd;

void PollEvents() {
    KivInt32 count = 0;
    if (kivAppMgrReceiveEventNum(&count) < 0) return;
    for (KivInt32 i = 0; i < count; ++i) {
        KivAppMgrEvent event{};
        if (kivAppMgrReceiveEvent(&event) < 0) continue;
        switch (event.event) {
            case KIV_APP_EVENT_REQUEST_QUIT:
                std::printf("\n--- KIV_APP_EVENT_REQUEST_QUIT\n");
                exitflag = 1;
                break;
            case KIV_APP_EVENT_ON_ACTIVATE:
                std::printf("\n--- KIV_APP_EVENT_ON_ACTIVATE\n");
                break;
            case KIV_APP_EVENT_ON_DEACTIVATE:
                std::printf("\n--- KIV_APP_EVENT_ON_DEACTIVATE\n");
                break;
        }
    }
}

void StepGame(const GameFunctions& game) {
    if (program[0] == 0) {
        if (game.init) game.init();
        program[0] = 1;
    } else if (game.run) {
        game.run();
    }
}

void ReadController(const GameFunctions& game) {
    KivCtrlData data{};
    // A failed read repeats the previous buttons, so nothing counts as newly pressed and held
    // buttons stay held.
    if (kivCtrlReadBufferPositive(0, &data, 1) < 1) data.Buttons = cont_padd;
    const uint32_t now = data.Buttons;
    // Keeps the bits that are set now and were clear before: previous 0011 and now 0110 give 0100.
    if (game.key) game.key(now & (now ^ cont_padd), now);
    cont_padd = now;
}

}  // namespace

int CinderMain() {
    InitFunc();
    program[0] = program[1] = 0;
    std::printf("## %s: INIT SUCCEEDED ##\n", kName);
    std::fflush(stdout);
    while (!exitflag) {
        const GameFunctions& game = func[program[1]];
        PollEvents();
        StepGame(game);
        ReadController(game);
        RenderFrame(game.draw);
    }
    TermFunc(func[program[1]].term);
    std::printf("## %s: FINISHED ##\n", kName);
    return 0;
}
