// Test doubles of the UI toolkit: a shared event log, recording listeners, awarenesses,
// renderers with their factory, resources with their factory, and a fixture whose pool
// statistics must come back to where they started.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/GadgetEventListener.h"
#include "UiSystem/source/UiManager.h"

namespace ui_test {

// The function-local static gives one log to the whole test program, so entries of different fakes
// stand in the order their calls came. UiFixture::SetUp empties it; a test without that fixture
// has to clear it itself.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Puts one space between entries and none at the ends: the entries "a:x" and "b:y" give "a:x b:y",
// and an empty log gives "".
inline std::string Joined() {
    std::string all;
    for (const std::string& line : Log()) all += (all.empty() ? "" : " ") + line;
    return all;
}

// Logs "name:event" for every event offered and consumes the events it is told to.
class RecordingListener : public UiSystem::IGadgetEventListener {
public:
    // The set holds EventType values as ints. With the default empty set the listener refuses what
    // it is offered, yet still logs it.
    explicit RecordingListener(std::string name, std::set<int> consumes = {})
        : m_name(std::move(name)), m_consumes(std::move(consumes)) {}
    void AddSubject(UiSystem::IGadget*) override {}
    bool OnEvent(UiSystem::IGadget*, UiSystem::EventType event) override {
        // The event indexes the name table directly, so it must be a real entry of that table.
        Log().push_back(m_name + ":" + UiSystem::kSzEventNames[event]);
        return m_consumes.count(event) != 0;
    }
    // Frees nothing: the test that created the listener owns it and must keep it alive while
    // gadgets can still call it.
    void Release() override {}

private:
    std::string m_name;
    std::set<int> m_consumes;
};

// Counts alerts and keeps the last header it was handed.
class RecordingAwareness : public UiSystem::IDataAwareness {
public:
    explicit RecordingAwareness(std::string name = "") : m_name(std::move(name)) {}
    bool IsListening() const override { return listening; }
    // Forced alerts count in both counters. The header is kept as a pointer, not copied, so a test
    // may look into it only while the sender's header lives. An awareness without a name stays out
    // of the log.
    void OnAlert(const UiSystem::DataHeader* header, bool force) override {
        ++alerts;
        forced += force ? 1 : 0;
        last = header;
        if (!m_name.empty()) Log().push_back(m_name + ":alert");
    }
    bool listening = true;
    int alerts = 0;
    int forced = 0;
    const UiSystem::DataHeader* last = nullptr;

private:
    std::string m_name;
};

// A renderer that logs its calls; CanRender follows the base unless forced.
class TestRenderer : public UiSystem::GadgetRendererBase {
public:
    // Adopted plugs belong to the renderer and are released here; without this their blocks would
    // miss from the pool balance that UiFixture checks.
    ~TestRenderer() override {
        for (UiSystem::DataPlugHelper* plug : plugs) UiSystem::ReleaseDataPlugHelper(plug);
    }
    bool IsListening() const override { return true; }
    void OnAlert(const UiSystem::DataHeader*, bool) override { ++alerts; }
    bool Parse(UiSystem::UiAttributeParser*) override {
        ++parses;
        return true;
    }
    bool PostParse() override {
        Log().push_back(std::string("post ") + GetId());
        return true;
    }
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override { plugs.push_back(plug); }
    bool Update() override {
        Log().push_back(std::string("update ") + GetId());
        return updateResult;
    }
    // The "+" sets this apart in the log from a plain Update, and the context is kept so that a
    // test can check which one was passed down.
    bool UpdateWithRendererContext(UiSystem::IGadgetRendererContext* c) override {
        Log().push_back(std::string("update+ ") + GetId());
        seenContext = c;
        return updateResult;
    }
    // A negative canRender asks the base, 0 forces no and another value forces yes.
    bool CanRender() const override {
        return canRender < 0 ? GadgetRendererBase::CanRender() : canRender != 0;
    }
    bool Render() const override {
        // Tested before the logging, so a pruned renderer leaves no "render" entry. With
        // pruneHidden off, the call is logged even when CanRender says no.
        if (pruneHidden && !CanRender()) return false;
        Log().push_back(std::string("render ") + GetId());
        return renderResult;
    }
    void TriggerAnimation(void*, void*, void*) override {}
    void CancelAnimation(void*) override {}
    bool IsAnimating(void*) const override { return false; }
    float GetAnimationProgress(void*) const override { return 0; }
    UiSystem::IGadgetRendererContext* GetRendererContext() override { return context; }
    void Notify() override { ++notifies; }

    int canRender = -1;
    bool pruneHidden = false;  // draw nothing, children included, while the gadget is hidden
    bool updateResult = true;
    bool renderResult = true;
    int parses = 0, alerts = 0, notifies = 0;
    UiSystem::IGadgetRendererContext* context = nullptr;
    UiSystem::IGadgetRendererContext* seenContext = nullptr;
    std::vector<UiSystem::DataPlugHelper*> plugs;
};

// Makes TestRenderers of the types "test" and "box"; counts the live ones.
class TestRendererFactory : public UiSystem::IGadgetRendererFactory {
public:
    // A null type counts as the empty string and is refused like an unknown one, before live is
    // raised, so refusals don't upset the balance.
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(const char* type) const override {
        const std::string t = type ? type : "";
        if (t != "test" && t != "box") return nullptr;
        ++live;
        auto* renderer = new TestRenderer;
        // Copied at creation: set the factory's flag before parsing, as renderers that already
        // exist don't follow it.
        renderer->pruneHidden = pruneHidden;
        return renderer;
    }
    void DestroyGadgetRenderer(UiSystem::IGadgetRenderer* renderer) const override {
        --live;
        delete renderer;
    }
    void UpdateAnimations() const override { Log().push_back("animations"); }
    // Mutable because the factory's create and destroy methods are const. It must be back at 0
    // after UiManager::Shutdown.
    mutable int live = 0;
    bool pruneHidden = false;
};

class TestResource : public UiResources::IResource {
public:
    explicit TestResource(std::string path) : path(std::move(path)) {}
    bool Load() override {
        ++loads;
        return true;
    }
    void Flush() override {}
    // Hands out the resource itself, so a test can cast the pointer back to TestResource and read
    // its path and load count.
    void* Get() override { return this; }
    std::string path;
    int loads = 0;
};

// Creates TestResources; the type "broken" creates nothing.
class TestResourceManager : public UiResources::IManager {
public:
    // The type must not be null, since it is turned into a string unchecked. A refused "broken"
    // leaves live as it was.
    UiResources::IResource* CreateResource(const char* type, const char* path) override {
        if (std::string(type) == "broken") return nullptr;
        ++live;
        return new TestResource(path);
    }
    void DropResource(UiResources::IResource* resource) override {
        --live;
        delete resource;
    }
    int live = 0;
};

class TestResourceFactory : public UiResources::IFactory {
public:
    // Counts managers handed out and not yet released; UiFixture expects 0 once the UI has shut
    // down.
    UiResources::IManager* CreateManager() const override {
        ++managers;
        return new TestResourceManager;
    }
    void ReleaseManager(UiResources::IManager* manager) const override {
        --managers;
        delete manager;
    }
    mutable int managers = 0;
};

// A UI manager on the default pool; every test must give back all it took from the pool, and
// give back nothing the pool did not hand out.
class UiFixture : public ::testing::Test {
protected:
    // The order matters: the recorder is in place and the baseline taken before Initialise, so the
    // manager's own blocks count among those that must come back.
    void SetUp() override {
        Log().clear();
        PoolErrors().clear();
        m_callbackBefore = Pool()->GetMemoryErrorCallback();
        Pool()->SetMemoryErrorCallback(RecordPoolError);
        m_netBefore = Pool()->GetNetAllocatedCount();
        ui.Initialise(pool, &resources, UiSystem::kControlModelFocus);
    }
    void TearDown() override {
        // Shutdown comes first because it gives back what the checks below count, and while the
        // recorder is still installed, so that errors raised during it are caught too.
        ui.Shutdown();
        Pool()->SetMemoryErrorCallback(m_callbackBefore);
        EXPECT_EQ(Pool()->GetNetAllocatedCount(), m_netBefore) << "blocks left in the UI pool";
        for (const std::string& error : PoolErrors()) ADD_FAILURE() << "UI pool: " << error;
        EXPECT_EQ(renderers.live, 0);
        EXPECT_EQ(resources.managers, 0);
    }
    // Static because the pool's callback is a plain function without a fixture to write to.
    static std::vector<std::string>& PoolErrors() {
        static std::vector<std::string> errors;
        return errors;
    }
    // Only notes the error and lets the pool carry on; the test fails later, in TearDown, with one
    // failure for each recorded text.
    static Memory::MemoryErrorResponse RecordPoolError(Memory::MemorySeverity,
                                                       Memory::MemoryErrorReason,
                                                       const Memory::MemoryInformation&, int,
                                                       const char* text) {
        PoolErrors().push_back(text ? text : "");
        return Memory::kMemoryErrorResponseNone;
    }
    Memory::MemoryPool* Pool() const { return pool.GetPool(); }
    // The parser takes a mutable, terminated buffer, but the size passed leaves out the
    // terminator: "<a/>" makes 5 bytes and passes 4. The buffer dies on return, so nothing parsed
    // may keep pointing into it.
    int Parse(const std::string& xml) {
        std::vector<char> buffer(xml.begin(), xml.end());
        buffer.push_back(0);
        return ui.Parse(buffer.data(), static_cast<unsigned>(xml.size()), &renderers, nullptr);
    }
    UiSystem::GadgetBase* G(const char* id) { return ui.FindGadget(id); }
    // Unchecked: the gadget must exist, the index must be in range and the renderer must come from
    // TestRendererFactory.
    TestRenderer* R(const char* gadgetId, unsigned index = 0) {
        return static_cast<TestRenderer*>(G(gadgetId)->Renderers()[index]);
    }

    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    TestRendererFactory renderers;
    TestResourceFactory resources;
    // Declared after the pool and both factories, so it is destroyed before them.
    UiSystem::UiManager ui;

private:
    unsigned m_netBefore = 0;
    Memory::MemoryErrorCallback m_callbackBefore = nullptr;
};

}  // namespace ui_test
