// Notification objects over the label pool and the instance's notification region.
#include "graphics/arl/gxm/notification.h"

#include <kiv/kernel.h>

#include "graphics/arl/gxm/arl_instance.h"

namespace quv::graph::arl {
namespace {

LabelAllocator<uint8_t, 0, 64> g_labels;

void Attach(KivGxmNotification& n, uint8_t label) {
    n.address = Gl().GetNotificationAddr(label);
    if (n.address) *n.address = NotificationObject::sLabelInitVal;
    n.value = NotificationObject::sLabelWriteValue;
}

}  // namespace

uint32_t NotificationLabelsInUse() {
    return g_labels.count();
}

NotificationObject::NotificationObject(bool trackVertexTime, bool trackFragmentTime)
    : mTrackVertexTime(trackVertexTime), mTrackFragmentTime(trackFragmentTime) {
    if (!g_labels.alloc(mVertLabel)) return;
    if (!g_labels.alloc(mFragLabel)) {
        // Half a pair cannot be waited on: give the first label back, keep neither.
        g_labels.dealloc(mVertLabel);
        mVertLabel = kNoLabel;
        return;
    }
    Attach(mVertexNotification, mVertLabel);
    Attach(mFragmentNotification, mFragLabel);
}

NotificationObject::~NotificationObject() {
    if (mVertLabel != kNoLabel) g_labels.dealloc(mVertLabel);
    if (mFragLabel != kNoLabel) g_labels.dealloc(mFragLabel);
}

void NotificationObject::Wait() {
    if (!Valid() || !mVertexNotification.address || !mFragmentNotification.address) return;
    const uint64_t start = kivKernelGetSystemTimeWide();
    bool wait_vertex = mTrackVertexTime, wait_fragment = mTrackFragmentTime;
    uint64_t vertex_end = 0, fragment_end = 0;
    while (wait_vertex || wait_fragment) {
        if (wait_vertex && *mVertexNotification.address == sLabelWriteValue) {
            vertex_end = kivKernelGetSystemTimeWide();
            wait_vertex = false;
        }
        if (wait_fragment && *mFragmentNotification.address == sLabelWriteValue) {
            fragment_end = kivKernelGetSystemTimeWide();
            wait_fragment = false;
        }
    }
    // Each tracked stage from the wait's start; the fragment stage's own share comes after the
    // vertex stage only when that one was waited for. An untracked stage reads 0.
    mVertexTime = mTrackVertexTime ? float(int64_t(vertex_end - start)) / 1000.0f : 0.0f;
    mFragmentTime =
        mTrackFragmentTime ? float(int64_t(fragment_end - start)) / 1000.0f - mVertexTime : 0.0f;
    *mVertexNotification.address = sLabelInitVal;
    *mFragmentNotification.address = sLabelInitVal;
}

}  // namespace quv::graph::arl
