// Scene-end notifications: a pair of notification words from a pool of 64 labels, with a
// busy wait that times the vertex and fragment stages.
#pragma once

#include <kiv/gxm.h>

#include <cstdint>

namespace quv::graph::arl {

// A free list of labels First ... Last - 1; the value Last means none.
template <class T, unsigned First, unsigned Last>
class LabelAllocator {
public:
    static constexpr T kNone = T(Last);
    LabelAllocator() {
        for (unsigned i = First; i < Last; ++i) _free_list[i - First] = T(i + 1);
    }
    bool alloc(T& label) {
        label = _head;
        if (label == kNone) return false;
        _head = _free_list[label - First];
        _free_list[label - First] = kNone;
        ++_count;
        return true;
    }
    // Last freed, first reused.
    void dealloc(T label) {
        _free_list[label - First] = _head;
        _head = label;
        --_count;
    }
    uint32_t count() const { return _count; }

private:
    T _free_list[Last - First];
    T _head = T(First);
    uint32_t _count = 0;
};

class NotificationObject {
public:
    static constexpr uint32_t sLabelInitVal = 0;
    static constexpr uint32_t sLabelWriteValue = 0xFFFFFFFF;
    static constexpr uint8_t kNoLabel = 64;

    NotificationObject(bool trackVertexTime, bool trackFragmentTime);
    ~NotificationObject();
    NotificationObject(const NotificationObject&) = delete;
    NotificationObject& operator=(const NotificationObject&) = delete;

    // True when both labels were had; otherwise nothing is notified and Wait returns at once.
    bool Valid() const { return mVertLabel != kNoLabel && mFragLabel != kNoLabel; }
    void Wait();

    KivGxmNotification mVertexNotification{};
    KivGxmNotification mFragmentNotification{};
    bool mTrackVertexTime;
    bool mTrackFragmentTime;
    float mVertexTime = 0;
    float mFragmentTime = 0;
    uint8_t mVertLabel = kNoLabel;
    uint8_t mFragLabel = kNoLabel;
};

// Labels in use (for tests of the pool).
uint32_t NotificationLabelsInUse();

}  // namespace quv::graph::arl
