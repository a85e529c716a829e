// The UI manager: pool, factory, parser, data bag, gadget root and context stack; routes each
// frame's input, updates and renders. UiContext is one modal layer with its own focus.
#pragma once

#include "UiSystem/source/UiParser.h"

namespace UiSystem {

// Selects the path in HandleInput: straight to the focus gadget, or by way of the pointer's hit
// test. A value outside these two makes HandleInput ignore the actions.
enum ControlModel : int32_t {
    kControlModelFocus = 0,
    kControlModelPointer = 1,
};

// Refers to gadgets without owning them, so they must outlive the context while it is used.
// UiManager::CreateContext makes one in the pool, and it takes effect only once SwitchContext puts
// it on the stack.
class UiContext {
public:
    UiContext(GadgetBase* root, GadgetBase* defaultFocus)
        : m_root(root), m_defaultFocus(defaultFocus) {}
    void SetPrimaryFocusGadget(GadgetBase* gadget) { m_primaryFocus = gadget; }
    GadgetBase* GetRoot() const { return m_root; }
    GadgetBase* GetDefaultFocus() const { return m_defaultFocus; }
    GadgetBase* GetPrimaryFocusGadget() const { return m_primaryFocus; }

private:
    GadgetBase* m_root;
    // Takes the focus on each switch to this context. CancelContext dereferences it without a
    // test, so it must not be null.
    GadgetBase* m_defaultFocus;
    // Null until the first SwitchContext. It is kept while other contexts lie on top, so the focus
    // is found again when they are cancelled.
    GadgetBase* m_primaryFocus = nullptr;
};

// Call Initialise, then Parse, then HandleInput, Update and Render for each frame, and finish with
// Shutdown or Reset. The parts are joined by plain pointers that Initialise hands out, so none of
// them is ready for use before it.
class UiManager {
public:
    UiManager() = default;
    // Does not call Shutdown. m_root is a plain pointer, so the gadget tree has to be released
    // beforehand.
    ~UiManager() = default;
    // Copying is ruled out because the parser, the factory and the pointer hold addresses of this
    // object's own members.
    UiManager(const UiManager&) = delete;
    UiManager& operator=(const UiManager&) = delete;

    int Initialise(Memory::MemoryPoolID pool, UiResources::IFactory* resourceFactory,
                   ControlModel model);
    int Parse(char* buffer, unsigned size, const IGadgetRendererFactory* rendererFactory,
              IGadget* root);
    void HandleInput(InputActions& actions);
    void Update(IGadgetRendererContext* context);
    void Render();
    // The flag stops HandleInput and Update but not Render.
    void Suspend() { m_suspended = true; }
    void Resume() { m_suspended = false; }
    bool IsSuspended() const { return m_suspended; }
    // Finds gadgets declared by a layout. The result is null for an unknown id.
    GadgetBase* FindGadget(const char* id) const { return m_parser.LookupGadget(id); }
    DataPlugHelper* CreateDataPlug(Memory::MemoryPoolID pool, const char* socket,
                                   void* initialValue, IDataAwareness* awareness);
    DataPlugHelper* CreateDataPlug(Memory::MemoryPoolID pool, DataHeader* socket,
                                   void* initialValue, IDataAwareness* awareness);
    void ReleaseDataPlug(DataPlugHelper* plug) { ReleaseDataPlugHelper(plug); }
    bool RegisterDataPlugAwareness(const char* socket, IDataAwareness* awareness) {
        return m_dataBag.RegisterAwareness(socket, awareness);
    }
    void AddGadgetEventListener(IGadgetEventListener*) {}
    void RemoveGadgetEventListener(IGadgetEventListener*) {}
    UiContext* CreateContext(const char* rootId, const char* focusId);
    void DropContext(UiContext* context);
    bool SwitchContext(UiContext* context);
    bool CancelContext(UiContext* context);
    // Static, like the context it reads, so code without a manager at hand can ask for the focus.
    // Null when no context is stacked or the current one has no focus.
    static GadgetBase* GetPrimaryFocusGadget() {
        return ms_currentContext ? ms_currentContext->GetPrimaryFocusGadget() : nullptr;
    }
    int Shutdown();
    void Reset();

    void SetControlModel(ControlModel model) { m_controlModel = model; }
    ControlModel GetControlModel() const { return m_controlModel; }
    UiPointer& GetPointer() { return m_pointer; }
    UiFactory& GetFactory() { return m_factory; }
    UiParser& GetParser() { return m_parser; }
    DataBag& GetDataBag() { return m_dataBag; }
    GadgetBase* GetRoot() const { return m_root; }
    // The cast only matches the vector's element type: the context is compared by address and not
    // changed.
    bool IsStacked(const UiContext* context) const {
        return m_contexts.IndexOf(const_cast<UiContext*>(context)) >= 0;
    }

    // Shared by all managers in the program, so two of them with contexts at the same time would
    // overwrite each other's current context.
    static UiContext* ms_currentContext;

private:
    static GadgetBase* ContextScope(const UiContext* context);

    Memory::MemoryPoolID m_pool;
    UiResources::IFactory* m_resourceFactory = nullptr;
    ControlModel m_controlModel = kControlModelFocus;
    UiPointer m_pointer;
    UiFactory m_factory;
    UiParser m_parser;
    DataBag m_dataBag;
    // Made by Initialise and dropped by Shutdown. A non-null value also serves as the sign that
    // the manager is initialised.
    GadgetBase* m_root = nullptr;
    bool m_suspended = false;
    Vector<UiContext*> m_contexts;  // front (index 0) is the current context
};

}  // namespace UiSystem
