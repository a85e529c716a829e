// AppMain: the process hooks around main. The application keeps one global AppMain,
// initialised at priority 101 so that its pre-main step runs ahead of ordinary statics:
//     AppMain g_appMain __attribute__((init_priority(101)));
#pragma once

class AppMain {
public:
    AppMain() { PreMain(); }
    ~AppMain() { PostMain(); }
    AppMain(const AppMain&) = delete;
    AppMain& operator=(const AppMain&) = delete;

    // Callback manager, optional system modules 15 and 1, memory manager, thread table, files.
    static void PreMain();
    // The callback manager and memory manager go, then system modules 1 and 15 are unloaded.
    static void PostMain();
};
