// The file lists' manager: its lifetime, the four task queues fed once per frame, and the
// item cache by parent and type.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "../foundation/sync_test_support.h"
#include "../widget/button_fixture.h"
#include "common/main_thread_call_list.h"
#include "job/job_queue.h"
#include "misc/timer/timer_listener_list.h"
#include "thread/thread_id_cache.h"
#include "widget/w_file_list_item_cache.h"
#include "widget/w_file_list_manager.h"
#include "widget/w_list_item.h"
#include "widget/w_plane.h"

namespace {

using quv::ui::ListItem;
using quv::ui::Widget;
using quv::ui::filelist::ItemCache;
using quv::ui::filelist::Manager;

// The widgets of the button fixture plus what the manager's frame callback needs.
class FileListManagerTest : public quv_widget_test::ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        quv::thread::ThreadIDCache::SetCurrentType(quv::thread::ThreadIDCache::Type_Main);
        quv::TimerListenerList::Init();
    }
    void TearDown() override {
        Manager::Finalize();
        quv::TimerListenerList::Exit();
        ButtonFixture::TearDown();
    }
    static void Initialize(const char* path = "ux0:data/filelist") {
        Manager::InitParam param;
        param.m_storage_path = path;
        Manager::Initialize(param);
    }
    // The main loop's two steps: the per-frame calls (the manager's dispatch), then the job
    // queues handing items to their workers.
    static void Frame() {
        quv::TimerListenerList::s_default_list->Update();
        quv::job::JobQueue::CheckAllQueues();
    }
    ListItem* Item(Widget* parent) { return new ListItem(parent, nullptr); }
};

// What the tasks record: the queue, the posting thread and sequence number, the worker.
struct TaskLog {
    struct Entry {
        int queue, poster, seq;
        std::thread::id worker;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
};

struct Task {
    TaskLog* log;
    int queue, poster, seq;
    static void Run(void* data) {
        auto* t = static_cast<Task*>(data);
        std::lock_guard<std::mutex> lock(t->log->mutex);
        t->log->entries.push_back({t->queue, t->poster, t->seq, std::this_thread::get_id()});
    }
};

size_t Logged(TaskLog& log) {
    std::lock_guard<std::mutex> lock(log.mutex);
    return log.entries.size();
}

TEST_F(FileListManagerTest, AnUninitialisedManagerDoesNothing) {
    ASSERT_FALSE(Manager::IsInitialized());
    TaskLog log;
    Task task{&log, 0, 0, 0};
    Manager::PostTask(Manager::Queue_Fast, "dropped", &Task::Run, &task);
    EXPECT_EQ(Manager::GetJobQueue(Manager::Queue_Fast), nullptr);
    EXPECT_EQ(Manager::GetStoragePath(), "");
    EXPECT_EQ(Manager::PopCacheItem(0, scene), nullptr);
    EXPECT_FALSE(Manager::RetainFileList());
    Manager::ReleaseFileList();
    Manager::Finalize();
    EXPECT_EQ(Logged(log), 0u);
}

TEST_F(FileListManagerTest, InitializeOnceKeepsTheFirstPathAndFourQueues) {
    Initialize("ux0:first");
    Initialize("ux0:second");
    EXPECT_EQ(Manager::GetStoragePath(), "ux0:first");
    std::vector<quv::job::JobQueue*> queues;
    for (int i = 0; i < Manager::Queue_MAX; ++i) {
        queues.push_back(Manager::GetJobQueue(static_cast<Manager::QueueType>(i)));
        ASSERT_NE(queues.back(), nullptr) << i;
        for (int j = 0; j < i; ++j) EXPECT_NE(queues[j], queues[i]);
    }
    for (int bad : {-1, static_cast<int>(Manager::Queue_MAX), 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Manager::GetJobQueue(static_cast<Manager::QueueType>(bad)), nullptr);
    }
    Manager::Finalize();
    EXPECT_FALSE(Manager::IsInitialized());
    EXPECT_EQ(Manager::GetStoragePath(), "");
}

TEST_F(FileListManagerTest, TasksFromFourThreadsRunAfterTheFrameInPostOrderPerQueue) {
    Initialize();
    constexpr int kPerThread = 50;
    TaskLog log;
    std::vector<std::unique_ptr<Task>> tasks;
    for (int p = 0; p < 4; ++p)
        for (int s = 0; s < kPerThread; ++s)
            tasks.push_back(std::make_unique<Task>(Task{&log, (p + s) % 4, p, s}));
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p) {
        posters.emplace_back([&, p] {
            for (int s = 0; s < kPerThread; ++s) {
                Task* t = tasks[p * kPerThread + s].get();
                Manager::PostTask(static_cast<Manager::QueueType>(t->queue), "task", &Task::Run, t);
            }
        });
    }
    for (std::thread& t : posters) t.join();
    // Nothing runs before the frame hands the batches over.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Logged(log), 0u);
    // A bad queue drops its task.
    Task stray{&log, 9, 9, 9};
    Manager::PostTask(static_cast<Manager::QueueType>(7), "stray", &Task::Run, &stray);
    Frame();
    ASSERT_TRUE(sync_test::WaitUntil([&] {
        quv::job::JobQueue::CheckAllQueues();
        return Logged(log) == tasks.size();
    }));

    std::lock_guard<std::mutex> lock(log.mutex);
    std::thread::id worker[4];
    int last_seq[4][4];
    for (auto& row : last_seq)
        for (int& v : row) v = -1;
    for (const TaskLog::Entry& e : log.entries) {
        ASSERT_GE(e.queue, 0);
        ASSERT_LT(e.queue, 4);
        EXPECT_NE(e.worker, std::this_thread::get_id());
        // One worker per queue, and tasks of one poster keep their order within a queue.
        if (worker[e.queue] == std::thread::id()) worker[e.queue] = e.worker;
        EXPECT_EQ(e.worker, worker[e.queue]);
        EXPECT_GT(e.seq, last_seq[e.queue][e.poster]);
        last_seq[e.queue][e.poster] = e.seq;
    }
    for (int q = 0; q < 4; ++q)
        for (int r = 0; r < q; ++r) EXPECT_NE(worker[q], worker[r]);
}

TEST_F(FileListManagerTest, FinalizeDispatchesPendingTasksItself) {
    Initialize();
    TaskLog log;
    std::vector<Task> tasks;
    for (int i = 0; i < 8; ++i) tasks.push_back(Task{&log, i % 4, 0, i});
    for (Task& t : tasks)
        Manager::PostTask(static_cast<Manager::QueueType>(t.queue), "pending", &Task::Run, &t);
    // No frame ran: only Finalize can hand the batches over, and it must not wait for ever.
    Manager::Finalize();
    EXPECT_FALSE(Manager::IsInitialized());
    EXPECT_EQ(Logged(log), tasks.size());
}

TEST_F(FileListManagerTest, FinalizeWithALivingFileListKeepsTheManagerUp) {
    Initialize();
    ASSERT_TRUE(Manager::RetainFileList());
    Manager::Finalize();
    EXPECT_TRUE(Manager::IsInitialized());
    // The cache still works, and the parent destroyed later reaches a living cache.
    Widget* parent = new quv::ui::Plane(scene, nullptr);
    Manager::PushCacheItem(1, Item(parent));
    Manager::ReleaseFileList();
    Manager::Finalize();
    EXPECT_FALSE(Manager::IsInitialized());
    parent->DestroyWidget();
    RunFrame();
}

TEST_F(FileListManagerTest, PushHidesAndPopShowsAtTheOrigin) {
    Initialize();
    ListItem* item = Item(scene);
    item->SetPos(quv::math::v4(30, -40, 0, 0));
    Manager::PushCacheItem(5, item);
    EXPECT_EQ(item->m_show_alpha, 0.0f);
    EXPECT_EQ(Manager::PopCacheItem(6, scene), nullptr);  // other type
    ASSERT_EQ(Manager::PopCacheItem(5, scene), item);
    EXPECT_EQ(item->m_show_alpha, 1.0f);
    const quv::math::v4 pos = item->GetPos(0, nullptr, quv::math::v4(0, 0, 0, 0));
    EXPECT_EQ(pos.extract_x(), 0.0f);
    EXPECT_EQ(pos.extract_y(), 0.0f);
    EXPECT_EQ(Manager::PopCacheItem(5, scene), nullptr);
}

// The cache itself, apart from the manager, so that its lifetime can be cut short.
class ItemCacheTest : public FileListManagerTest {};

TEST_F(ItemCacheTest, ItemsComeBackLastInFirstOutPerParentAndType) {
    ItemCache cache;
    EXPECT_EQ(cache.Pop(1, scene), nullptr);
    // An empty pop leaves an empty list behind for (parent, type).
    ASSERT_EQ(cache.GetCacheMap().count(scene), 1u);
    EXPECT_EQ(cache.GetCacheMap().at(scene)->count(1), 1u);

    Widget* other = new quv::ui::Plane(scene, nullptr);
    ListItem* a[3] = {Item(scene), Item(scene), Item(scene)};
    ListItem* b = Item(other);
    for (ListItem* i : a) cache.Push(1, i);
    cache.Push(1, b);
    EXPECT_EQ(cache.Pop(1, scene), a[2]);
    EXPECT_EQ(cache.Pop(1, scene), a[1]);
    EXPECT_EQ(cache.Pop(1, scene), a[0]);
    EXPECT_EQ(cache.Pop(1, scene), nullptr);
    EXPECT_EQ(cache.Pop(1, other), b);
}

TEST_F(ItemCacheTest, DestroyingAParentDropsOnlyItsLists) {
    ItemCache cache;
    Widget* doomed = new quv::ui::Plane(scene, nullptr);
    Widget* kept = new quv::ui::Plane(scene, nullptr);
    cache.Push(2, Item(doomed));
    cache.Push(3, Item(doomed));
    ListItem* survivor = Item(kept);
    cache.Push(2, survivor);
    doomed->DestroyWidget();
    RunFrame();
    EXPECT_EQ(cache.GetCacheMap().count(doomed), 0u);
    EXPECT_EQ(cache.Pop(2, kept), survivor);
}

TEST_F(ItemCacheTest, AnItemDestroyedWhileCachedIsNotHandedOut) {
    ItemCache cache;
    ListItem* first = Item(scene);
    ListItem* doomed = Item(scene);
    cache.Push(4, first);
    cache.Push(4, doomed);
    doomed->DestroyWidget();
    RunFrame();
    EXPECT_EQ(cache.Pop(4, scene), first);
    EXPECT_EQ(cache.Pop(4, scene), nullptr);
    // Taken out of the cache, the item no longer reports to it.
    first->DestroyWidget();
    RunFrame();
}

TEST_F(ItemCacheTest, WidgetsOutlivingTheCacheNoLongerCallIt) {
    auto callbacksTo = [](const Widget* widget, const void* cache) {
        return std::count_if(widget->m_list_delete_cb.begin(), widget->m_list_delete_cb.end(),
                             [cache](const Widget::DeleteCBInfo& cb) { return cb.data == cache; });
    };
    Widget* parent = new quv::ui::Plane(scene, nullptr);
    ListItem* items[2] = {Item(parent), Item(parent)};
    std::optional<ItemCache> cache(std::in_place);
    const void* at = &*cache;
    for (ListItem* item : items) cache->Push(1, item);
    EXPECT_EQ(callbacksTo(parent, at), 1);
    for (ListItem* item : items) EXPECT_EQ(callbacksTo(item, at), 1);
    cache.reset();
    // The ended cache took its callbacks back from the parent and the items it held.
    EXPECT_EQ(callbacksTo(parent, at), 0);
    for (ListItem* item : items) EXPECT_EQ(callbacksTo(item, at), 0);
    parent->DestroyWidget();
    RunFrame();
}

}  // namespace
