// The gadget interface and GadgetBase: keys, state word, abilities, listeners, renderers, plugs
// and the event hand-off every state change and input travels through.
#pragma once

#include <cstdint>

#include "Fp/FpXml/FpXmlParser.h"
#include "UiSystem/source/HashedString.h"
#include "UiSystem/source/UiEvents.h"
#include "UiSystem/source/UiMemory.h"
#include "UiSystem/source/UiResources.h"

namespace UiSystem {

using UiAttributeParser = FpXmlParser;

// Defines the contract for nodes of the UI tree and the base class that stores their state, lists
// and parent link. Parsing, input and event handling are virtual, so a gadget type overrides a
// step and falls back on the base for the rest. Ids, types and data plugs are matched by hashed
// key, abilities by runtime type. Initialise sets the keys and resets the state word, so it comes
// before id lookups and state changes.
class IGadgetEventListener;
class IGadgetRenderer;
class IGadgetAbility;
class DataPlugHelper;
struct RuntimeType;

using InputActions = Vector<InputAction*, UiPoolFinder>;

// Independent bits of one state word: visible and focused together are 0x05, and clearing focus
// leaves 0x01.
enum GadgetStateBits : uint32_t {
    kStateVisible = 0x01,
    kStateActive = 0x02,
    kStateFocused = 0x04,
    kStateSelected = 0x08,
    kStateNannied = 0x10,
    kStateContextual = 0x20,
};

class IGadget {
public:
    virtual ~IGadget() = default;
    virtual uint32_t GetUid() const = 0;
    // Gives write access to the state word itself; a change made through it sends no event.
    virtual uint32_t* GetState() = 0;
    virtual bool HasId(const char* id) const = 0;
    virtual bool IsType(const char* type) const = 0;
    virtual void AddListener(IGadgetEventListener* listener) = 0;
    virtual void RemoveListener(IGadgetEventListener* listener) = 0;
    // Returns true when the event was handled and should go no further. The source tells a gadget
    // where the event came from, which decides how focus is routed.
    virtual bool HandoffEvent(IGadget* source, EventType event) = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsSelected() const = 0;
    virtual bool IsFocused() const = 0;
};

// Owns its data plugs and managed listeners, which the destructor releases.
class GadgetBase : public IGadget {
public:
    GadgetBase() = default;
    ~GadgetBase() override;
    // A copy would hold the same plug handles and release them a second time.
    GadgetBase(const GadgetBase&) = delete;
    GadgetBase& operator=(const GadgetBase&) = delete;

    uint32_t GetUid() const override { return m_uid; }
    uint32_t* GetState() override { return &m_state; }
    // Compares hashes, not text, so two ids with the same hash count as equal.
    bool HasId(const char* id) const override { return HashedString::KeyOf(id) == m_idKey; }
    bool IsType(const char* type) const override { return HashedString::KeyOf(type) == m_typeKey; }
    void AddListener(IGadgetEventListener* listener) override { m_listeners.PushBack(listener); }
    // Removes one entry, so a listener added twice stays registered once. The listener itself is
    // not freed.
    void RemoveListener(IGadgetEventListener* listener) override {
        m_listeners.EraseFirst(listener);
    }
    bool HandoffEvent(IGadget* source, EventType event) override;
    bool IsActive() const override;
    bool IsVisible() const override;
    bool IsSelected() const override;
    bool IsFocused() const override;

    virtual void SetUserState(uint32_t state) { m_userState = state; }
    virtual void HandleInput(InputActions& actions);
    virtual void Initialise(const char* id, const char* type);
    virtual bool Parse(UiAttributeParser* parser);
    virtual bool PostParse() { return true; }
    virtual bool Update() { return true; }
    virtual void SetIsContextual(bool contextual);
    virtual bool IsContextual() const { return (m_state & kStateContextual) != 0; }
    virtual void SetInCurrentUiContext(bool inContext);
    virtual bool IsInCurrentUiContext() const { return m_inCurrentUiContext; }

    IGadgetAbility* FindAbilityInterface(const RuntimeType* type) const;
    // Returns null when the gadget lacks the ability. The cast relies on FindAbilityInterface
    // having matched the exact runtime type.
    template <class Ability>
    Ability* Find() const {
        return static_cast<Ability*>(FindAbilityInterface(&Ability::ms_Type));
    }
    void AddAbility(IGadgetAbility* ability) { m_abilities.PushBack(ability); }
    Vector<IGadgetAbility*>& Abilities() { return m_abilities; }
    // Hands the plug over to the gadget, whose destructor releases it; the caller must not release
    // it as well.
    void AddDataPlug(DataPlugHelper* plug) { m_dataPlugs.PushBack(plug); }
    DataPlugHelper* FindDataPlug(HashedString key) const;
    const Vector<DataPlugHelper*>& DataPlugs() const { return m_dataPlugs; }
    void AddRenderer(IGadgetRenderer* renderer) { m_renderers.PushBack(renderer); }
    // Starts the (empty) listener and renderer lists on storage for one of each that the
    // gadget's builder keeps beside the gadget; a second one moves a list into the pool.
    void UseListStorage(IGadgetEventListener** listener, IGadgetRenderer** renderer) {
        m_listeners.UseStorage(listener, 1);
        m_renderers.UseStorage(renderer, 1);
    }
    const Vector<IGadgetRenderer*>& Renderers() const { return m_renderers; }
    void NotifyRenderers() const;
    UiResources::IResource* FindResource(const char* id) const;
    void SetIsNannied(bool nannied);
    bool IsNannied() const { return (m_state & kStateNannied) != 0; }
    // Returns the first listener added that is still registered, or null when there is none.
    IGadgetEventListener* GetListener() const {
        return m_listeners.Empty() ? nullptr : m_listeners[0];
    }
    GadgetBase* GetParent() const { return m_parent; }
    // Sets the upward link alone and does not add this gadget to the parent's group. Resource
    // lookup, nannied focus and activation all climb through it.
    void SetParent(GadgetBase* parent) { m_parent = parent; }
    uint32_t GetIdKey() const { return m_idKey; }
    uint32_t GetTypeKey() const { return m_typeKey; }
    uint32_t GetUserState() const { return m_userState; }

    // The last uid given out; Initialise increments it first, so counting from 0 the first gadget
    // gets 1.
    static uint32_t ms_uid;

private:
    // Returns true only when a follow-up show or hide event was handled; the other state changes
    // return false, so the event stays open to others.
    bool HandleOwnEvent(IGadget* self, EventType event);

    uint32_t m_uid = 0;
    uint32_t m_idKey = 0;
    uint32_t m_typeKey = 0;
    // Contextual until Initialise resets the word to 0.
    uint32_t m_state = kStateContextual;
    uint32_t m_userState = 0;
    Vector<IGadgetAbility*> m_abilities;
    Vector<IGadgetEventListener*> m_listeners;
    Vector<IGadgetRenderer*> m_renderers;
    GadgetBase* m_parent = nullptr;
    // Order matters: MultistateValueGadget drives the plug at index 0.
    Vector<DataPlugHelper*> m_dataPlugs;
    // Starts true, so a gadget accepts events before a context has been set.
    bool m_inCurrentUiContext = true;
};

}  // namespace UiSystem
