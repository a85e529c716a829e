// The stand-in base of engine services that are not built yet: each step the kernel asks of
// one is passed to an optional watcher, which also decides whether an Initialise succeeds.
#pragma once

class ServiceShell {
public:
    // `service` is the class name, `step` one of "create", "delete", "Initialise",
    // "Terminate", "Update", "BeginFrame", "EndFrame". The answer counts only for "Initialise".
    using Watcher = bool (*)(const char* service, const char* step);
    static inline Watcher ms_watcher = nullptr;

protected:
    explicit ServiceShell(const char* service) : m_service(service) { Tell("create"); }
    ~ServiceShell() { Tell("delete"); }
    ServiceShell(const ServiceShell&) = delete;
    ServiceShell& operator=(const ServiceShell&) = delete;

    bool Tell(const char* step) const { return !ms_watcher || ms_watcher(m_service, step); }

private:
    const char* m_service;
};

// The stand-in of a service that the kernel also starts and ends.
class StartedServiceShell : public ServiceShell {
public:
    bool Initialise() { return Tell("Initialise"); }
    void Terminate() { Tell("Terminate"); }

protected:
    using ServiceShell::ServiceShell;
};
