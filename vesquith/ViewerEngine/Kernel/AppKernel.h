// AppKernel: creates the engine singletons in a fixed order, starts the services that can
// fail, runs one module frame by frame until a quit request, and tears all down in reverse.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/AppModule.h"
#include "System/CallbackMgr.h"

class AppKernel final : public FwSingleton<AppKernel>, public FrameLoop {
public:
    // Runs the whole application: returns when the module has shut down or start-up failed.
    explicit AppKernel(AppModule* module);
    ~AppKernel();
    AppKernel(const AppKernel&) = delete;
    AppKernel& operator=(const AppKernel&) = delete;

    // Duration of the last completed frame in milliseconds; 0 before the first frame ends.
    float GetFrameTime() const { return m_frameTime; }
    // Ends the loop once the current frame has completed.
    void Quit() override { m_quit = true; }

private:
    void CreateSingletons();
    void DeleteSingletons();
    void Run(AppModule* module);
    // False at the first service that does not start (or is missing); the later ones are not
    // asked.
    bool StartServices();
    void TerminateServices();
    void RunFrame(AppModule* module);

    bool m_quit = false;
    AppModule* m_module = nullptr;
    float m_frameTime = 0.0f;
    // Set when a singleton's allocation failed: start-up then ends like a failed check.
    bool m_singletonMissing = false;
};
