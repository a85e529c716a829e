// A scoped stopwatch that prints its name and the time it lived.
#pragma once

#include <cstdint>

class Timer {
public:
    explicit Timer(const char* name);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

private:
    char m_name[64];
    uint32_t m_start;
};
