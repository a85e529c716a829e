// A stand-in for the host's touch calls: samples queued by the test, panel sizes, refusals,
// and what the host's panels never give (report ids past 127, more reports than a record holds).
#pragma once

#include <deque>
#include <initializer_list>

#include "Input/Touch.h"

struct FakeReport {
    int id;
    int x;  // sensor units
    int y;
    int force = 100;
};

class FakePanel {
public:
    FakePanel() {
        ms_current = this;
        Touch::SetPlatform(&kPlatform);
    }
    ~FakePanel() {
        Touch::SetPlatform(nullptr);
        ms_current = nullptr;
    }

    // One reading of a port with these reports; `count` overrides the report count.
    void Queue(int port, std::initializer_list<FakeReport> reports, int count = -1) {
        KivTouchData data{};
        for (const FakeReport& r : reports) {
            KivTouchReport& out = data.report[data.reportNum++];
            out.id = uint8_t(r.id);
            out.force = uint8_t(r.force);
            out.x = int16_t(r.x);
            out.y = int16_t(r.y);
        }
        if (count >= 0) data.reportNum = KivUInt32(count);
        m_samples[port].push_back(data);
    }

    int width[2] = {1920, 1920};
    int height[2] = {1088, 1088};
    KivUInt32 state[2] = {0, 0};
    bool readFails = false;
    bool samplingFails = false;

private:
    static KivInt32 PanelInfo(KivUInt32 port, KivTouchPanelInfo* info) {
        *info = KivTouchPanelInfo{};
        info->maxAaX = int16_t(ms_current->width[port]);
        info->maxAaY = int16_t(ms_current->height[port]);
        return 0;
    }
    static KivInt32 SetState(KivUInt32 port, KivUInt32 state) {
        if (ms_current->samplingFails) return KIV_TOUCH_ERROR_INVALID_ARG;
        ms_current->state[port] = state;
        return 0;
    }
    static KivInt32 GetState(KivUInt32 port, KivUInt32* state) {
        *state = ms_current->state[port];
        return 0;
    }
    static KivInt32 Read(KivUInt32 port, KivTouchData* data, KivUInt32 count) {
        if (ms_current->readFails) return KIV_TOUCH_ERROR_INVALID_ARG;
        KivUInt32 n = 0;
        auto& queue = ms_current->m_samples[port];
        for (; n < count && !queue.empty(); ++n) {
            data[n] = queue.front();
            queue.pop_front();
        }
        return KivInt32(n);
    }

    static constexpr Touch::Platform kPlatform = {PanelInfo, SetState, GetState, Read};
    static inline FakePanel* ms_current = nullptr;
    std::deque<KivTouchData> m_samples[2];
};
