// Polls a file's pending operation until it is collected or ten seconds pass.
#pragma once

#include <chrono>
#include <thread>

#include "misc/file/file.h"

// `running` is what PollAsync answers while the operation runs; the last poll result.
inline int32_t PollUntilCollected(quv::File& file, quv::File::Result* outcome, int32_t running) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int32_t polled = file.PollAsync(outcome);
    while (polled == running && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        polled = file.PollAsync(outcome);
    }
    return polled;
}
