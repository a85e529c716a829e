// The gesture listener registry: priorities, the update-status protocol, deferred detaching and
// the owner counts.
#include "misc/inputdevice/gesture_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quv::inputdevice::GestureListener;
using quv::inputdevice::GestureListenerPtr;
using quv::inputdevice::InputGestureListener;

// Returns a fixed status and notes each call in a shared log.
struct Scripted : GestureListener {
    Scripted(std::string* log, char name, uint32_t status) : log(log), name(name), status(status) {}
    uint32_t OnUpdate(const quv::inputdevice::Data* d) override {
        GestureListener::OnUpdate(d);
        *log += name;
        return status;
    }
    int32_t Detach(uint32_t port) override {
        *log += '-';
        *log += name;
        return GestureListener::Detach(port);
    }
    std::string* log;
    char name;
    uint32_t status;
};

struct Registry : InputGestureListener {
    std::vector<uint32_t> masked;
    int32_t SetInputMask(uint32_t port, uint32_t) override {
        masked.push_back(port);
        return 0;
    }
    size_t Count(uint32_t port) const { return m_gesture[port].size(); }
};

TEST(GestureRegistry, StatusBitsActOnTheListenerThatReturnedThem) {
    using G = GestureListener;
    struct Case {
        const char* name;
        uint32_t status[3];  // priorities 30, 20, 10
        std::string log;     // calls and detaches in order
        uint32_t result;
        size_t left;
        size_t aborts;
    } cases[] = {
        {"all normal", {0, 0, 0}, "abc", 0, 3, 0},
        {"middle finishes itself", {0, G::UPDATE_FINISH_SELF, 0}, "abc-b", 0, 2, 0},
        {"middle finishes the lower, which does not run",
         {0, G::UPDATE_FINISH_LOWER, 0},
         "ab-c",
         0,
         2,
         0},
        {"last finishes the upper", {0, 0, G::UPDATE_FINISH_UPPER}, "abc-a-b", 0, 1, 0},
        {"mask event survives, abort is acted on",
         {G::UPDATE_INPUT_MASKEVENT, G::UPDATE_INPUT_ABORT, 0},
         "abc",
         G::UPDATE_INPUT_MASKEVENT,
         3,
         1},
        {"first finishes all with abort", {G::UPDATE_FINISH_ALL_ABORT, 0, 0}, "a-a-b-c", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        Registry r;
        const char names[3] = {'a', 'b', 'c'};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(
                r.AttachGestureListener(
                    2, 30 - 10 * i, GestureListenerPtr(new Scripted(&log, names[i], c.status[i]))),
                0);
        EXPECT_EQ(r.OnUpdateGesturePort(nullptr, 2), c.result);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(r.Count(2), c.left);
        EXPECT_EQ(r.masked.size(), c.aborts);
    }
}

TEST(GestureRegistry, AttachRefusalsAndLookups) {
    std::string log;
    Registry r;
    int owner_a = 0, owner_b = 0;
    auto* raw = new Scripted(&log, 'x', 0);
    raw->m_user_data = &owner_a;
    GestureListenerPtr x(raw);
    EXPECT_EQ(r.AttachGestureListener(8, 10, x), -1);
    EXPECT_EQ(r.AttachGestureListener(0, -1, x), -1);
    EXPECT_EQ(r.AttachGestureListener(0, 10, x), 0);
    EXPECT_EQ(r.AttachGestureListener(0, 10, GestureListenerPtr(new Scripted(&log, 'y', 0))), -1);
    EXPECT_EQ(r.AttachGestureListener(0, 15, x), -1);  // the same object again on that port
    EXPECT_EQ(r.AttachGestureListener(3, 15, x), 0);   // another port: a second bit
    EXPECT_EQ(raw->m_attached_bitmap, 0b1001u);
    EXPECT_EQ(raw->m_attached_counter, 2u);

    EXPECT_EQ(r.GetGestureListener(0, 10, &owner_a).get(), raw);
    EXPECT_EQ(r.GetGestureListener(0, 10, &owner_b).get(), nullptr);
    EXPECT_EQ(r.GetGestureListener(0, 10, nullptr).get(), raw);
    EXPECT_EQ(r.DetachGestureListener(0, 10, &owner_b), -1);
    EXPECT_EQ(r.DetachGestureListener(0, 11, nullptr), -1);

    // Priority -1 with an owner removes only that owner's listeners.
    auto* other = new Scripted(&log, 'z', 0);
    other->m_user_data = &owner_b;
    r.AttachGestureListener(3, 20, GestureListenerPtr(other));
    EXPECT_EQ(r.DetachGestureListener(3, -1, &owner_a), 0);
    r.update_gesture_delete(3);
    EXPECT_EQ(r.Count(3), 1u);
    EXPECT_EQ(r.GetGestureListener(3, 20, nullptr).get(), other);
    EXPECT_EQ(raw->m_attached_bitmap, 0b0001u);
}

TEST(GestureRegistry, OwnerCountsAndBitmapIds) {
    int widget = 0;
    GestureListener::IncrUserDataList(&widget);
    GestureListener::IncrUserDataList(&widget);
    GestureListener::DecrUserDataList(&widget);
    EXPECT_TRUE(GestureListener::IsValidUserData(&widget));
    GestureListener::DecrUserDataList(&widget);
    EXPECT_FALSE(GestureListener::IsValidUserData(&widget));
    GestureListener::DecrUserDataList(&widget);  // absent: ignored

    GestureListener::AddUserDataList(&widget);
    GestureListener::AddUserDataList(&widget);  // keeps its count of 1
    {
        GestureListener listener;
        listener.m_user_data = &widget;
    }  // the listener's destruction drops its count
    EXPECT_FALSE(GestureListener::IsValidUserData(&widget));

    EXPECT_EQ(GestureListener::get_id_from_bitmap(0b10110, 0), 1);
    EXPECT_EQ(GestureListener::get_id_from_bitmap(0b10110, 1), 2);
    EXPECT_EQ(GestureListener::get_id_from_bitmap(0b10110, 3), -1);
    EXPECT_EQ(GestureListener::get_id_from_bitmap(0, 0), -1);
}

}  // namespace
