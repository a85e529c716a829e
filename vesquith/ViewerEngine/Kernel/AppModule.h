// The application module the kernel runs: set up once, one step a frame, shut down once.
#pragma once

class AppModule {
public:
    virtual ~AppModule() {}
    virtual void Init() = 0;
    virtual void Run() = 0;
    virtual void Shutdown() = 0;
    // Work of the module's own threads that a later frame will show (the engine's workers are
    // the kernel's to look at).
    virtual bool HasBackgroundWork() const { return false; }
};
