// The UI manager: set-up and shutdown, input routing, the frame's update and render, contexts.
#include "UiSystem/source/UiManager.h"

namespace UiSystem {

// The context at index 0 of m_contexts, or null while none is stacked. SwitchContext and
// CancelContext keep the two in step, so code that changes one must change the other.
UiContext* UiManager::ms_currentContext = nullptr;

// The parser is stored before the gadget is set, because SetRendererGadget needs it to look up the
// node.
void UiPointer::Initialise(UiParser* parser, IGadget* gadget) {
    m_parser = parser;
    m_gadget = nullptr;
    m_node = nullptr;
    if (gadget) SetRendererGadget(gadget);
}

// The gadget must not be null. The node found here is the one Render draws a second time, and it
// stays null when there is no parser yet or the gadget has no renderer.
void UiPointer::SetRendererGadget(IGadget* gadget) {
    m_gadget = gadget;
    auto* base = static_cast<GadgetBase*>(gadget);
    m_node = nullptr;
    // The gadget's first renderer stands for the pointer. A null start node makes the search cover
    // the renderer trees from their roots.
    if (m_parser && !base->Renderers().Empty())
        m_node = m_parser->TraverseRenderers(UiParser::kTaskFindNode, nullptr, nullptr,
                                             base->Renderers()[0]);
    gadget->HandoffEvent(nullptr, kShow);
}

// Sets up the parts in order of need: the pool handle first, since the vectors take their storage
// from it, and the factory before the root gadget it creates. A manager that still has a root is
// shut down first, so calling this twice does not leave the old tree behind.
int UiManager::Initialise(Memory::MemoryPoolID pool, UiResources::IFactory* resourceFactory,
                          ControlModel model) {
    if (m_root) Shutdown();
    m_controlModel = model;
    m_pool = pool;
    UiPoolFinder::s_pool = pool;
    m_resourceFactory = resourceFactory;
    m_contexts.Free();
    m_parser.Initialise(pool, resourceFactory, &m_dataBag, &m_factory);
    m_factory.Initialise(pool, &m_parser);
    m_dataBag.Initialise(pool);
    m_pointer.Initialise(&m_parser, nullptr);
    m_suspended = false;
    ms_currentContext = nullptr;
    // The root is not entered in the parser's gadget table here, which is why Shutdown drops it
    // separately and names its type again.
    m_root = m_factory.CreateGadget("ui_root", "view");
    return 0;
}

int UiManager::Parse(char* buffer, unsigned size, const IGadgetRendererFactory* rendererFactory,
                     IGadget* root) {
    // The renderer factory has to be in place before the parse, because a layout with renderers is
    // refused without one. It stays set even when the root is then rejected.
    m_parser.SetRendererFactory(rendererFactory);
    // A caller's root replaces the manager's own for this parse. Either one must be able to hold
    // children, or SetRootNode's error is returned and nothing is read.
    if (const int r = m_parser.SetRootNode(root ? static_cast<GadgetBase*>(root) : m_root))
        return r;
    return m_parser.Parse(buffer, size);
}

// In the pointer model the actions first move the pointer and pick the gadget under it. In both
// models they end at the focus gadget of the current context, and without such a gadget they are
// dropped.
void UiManager::HandleInput(InputActions& actions) {
    if (m_suspended) return;
    if (m_controlModel == kControlModelPointer) {
        float x = 0, y = 0;
        int axes = 0;
        for (const InputAction* action : actions) {
            if (action->action == kActionCodeAxisX) {
                x = action->value;
                ++axes;
            } else if (action->action == kActionCodeAxisY) {
                y = action->value;
                ++axes;
            }
        }
        // The pointer moves only when two axis actions came in this batch. With one axis missing,
        // its 0 would throw the pointer to the edge, so the last position is kept and hit-tested
        // instead.
        if (axes == 2) m_pointer.SetPosition(x, y, 0);
        GadgetBase* under = m_parser.FindGadgetByRendererHotspot(&m_pointer, nullptr);
        // With no gadget under the pointer, even the present focus gadget gets no input in this
        // call.
        if (!under) return;
        under->HandoffEvent(nullptr, kFocus);
    } else if (m_controlModel != kControlModelFocus) {
        return;
    }
    if (GadgetBase* focus = GetPrimaryFocusGadget()) focus->HandleInput(actions);
}

void UiManager::Update(IGadgetRendererContext* context) {
    if (m_suspended) return;
    // Gadgets are updated before animations and renderers, so the renderers work from this frame's
    // gadget state.
    m_parser.TraverseGadgets();
    if (const IGadgetRendererFactory* factory = m_parser.GetRendererFactory())
        factory->UpdateAnimations();
    m_parser.TraverseRenderers(UiParser::kTaskUpdate, nullptr, context, nullptr);
}

// Suspension is not tested here: a suspended UI stands still but is still drawn. The pointer's
// node is rendered once more after the whole tree, which puts it on top of what was drawn before.
void UiManager::Render() {
    m_parser.TraverseRenderers(UiParser::kTaskRender, nullptr, nullptr, nullptr);
    if (m_controlModel == kControlModelPointer && m_pointer.GetRendererNode())
        m_parser.TraverseRenderers(UiParser::kTaskRender, m_pointer.GetRendererNode(), nullptr,
                                   nullptr);
}

DataPlugHelper* UiManager::CreateDataPlug(Memory::MemoryPoolID pool, const char* socket,
                                          void* initialValue, IDataAwareness* awareness) {
    // The socket must already be in the data bag, normally from the layout's sockets element. An
    // unknown name gives null and creates nothing.
    DataHeader* header = m_dataBag.Find(socket);
    return header ? UiParser::CreateDataPlug(pool, socket, header, initialValue, awareness)
                  : nullptr;
}

DataPlugHelper* UiManager::CreateDataPlug(Memory::MemoryPoolID pool, DataHeader* socket,
                                          void* initialValue, IDataAwareness* awareness) {
    return UiParser::CreateDataPlug(pool, nullptr, socket, initialValue, awareness);
}

UiContext* UiManager::CreateContext(const char* rootId, const char* focusId) {
    GadgetBase* root = FindGadget(rootId);
    if (!root) return nullptr;
    // A missing or unknown focus id falls back to the root, so the default focus is not null.
    // CancelContext relies on that when it asks the default focus for its parent.
    GadgetBase* focus = focusId ? FindGadget(focusId) : nullptr;
    return PoolNew<UiContext>(m_pool, root, focus ? focus : root);
}

// The counterpart of CreateContext. It frees the context object and leaves its gadgets in the
// tree, but cancelling a stacked one sends them events, so they must still exist at this point.
void UiManager::DropContext(UiContext* context) {
    if (!context) return;
    // A context still on the stack is taken off first, so that nothing points at freed memory.
    if (IsStacked(context)) CancelContext(context);
    PoolDelete(m_pool, context);
}

// The gadget that carries the "in current context" flag: the root's parent, or the root itself
// when it has none. Setting and clearing both go through here, so they meet the same gadget as
// long as the root is not moved to another parent.
GadgetBase* UiManager::ContextScope(const UiContext* context) {
    GadgetBase* root = context->GetRoot();
    return root->GetParent() ? root->GetParent() : root;
}

bool UiManager::SwitchContext(UiContext* context) {
    // A context may be stacked once only. CancelContext removes a single entry, so a duplicate
    // would stay behind after it.
    if (!context || IsStacked(context)) return false;
    if (ms_currentContext) ContextScope(ms_currentContext)->SetInCurrentUiContext(false);
    if (m_contexts.Empty()) {
        if (!m_contexts.PushBack(context)) return false;
    } else {
        if (!m_contexts.PushBack(m_contexts[m_contexts.Size() - 1])) return false;
        // Moves the entries back by one, starting at the end so that none is overwritten before it
        // has been moved. With A and B stacked and C coming in, the slots become A, A, B and then
        // C, A, B.
        for (unsigned i = m_contexts.Size() - 1; i > 0; --i) m_contexts[i] = m_contexts[i - 1];
        m_contexts[0] = context;
    }
    ms_currentContext = context;
    // The focus returns to the default whenever a context is switched to, whatever it was the last
    // time.
    context->SetPrimaryFocusGadget(context->GetDefaultFocus());
    // Set after the previous context's flag was cleared. When both contexts share one scope
    // gadget, the other order would leave it switched off.
    ContextScope(context)->SetInCurrentUiContext(true);
    if (GadgetBase* focus = context->GetPrimaryFocusGadget()) {
        focus->HandoffEvent(nullptr, kShow);
        focus->HandoffEvent(nullptr, kFocus);
    }
    return true;
}

bool UiManager::CancelContext(UiContext* context) {
    // The context need not be the front one: one from the middle of the stack can be cancelled
    // too, and the front then stays current.
    if (!context || !m_contexts.EraseFirst(context)) return false;
    if (GadgetBase* focus = context->GetPrimaryFocusGadget()) focus->HandoffEvent(nullptr, kBlur);
    if (GadgetBase* parent = context->GetDefaultFocus()->GetParent()) {
        parent->HandoffEvent(nullptr, kDeactivate);
        parent->HandoffEvent(nullptr, kHide);
    }
    // Cleared before the new front is marked, because the two may share a scope gadget. The
    // context uncovered this way keeps the focus it had and is sent no show or focus event.
    ContextScope(context)->SetInCurrentUiContext(false);
    if (m_contexts.Empty()) {
        ms_currentContext = nullptr;
    } else {
        ms_currentContext = m_contexts[0];
        ContextScope(ms_currentContext)->SetInCurrentUiContext(true);
    }
    return true;
}

// The gadgets go first, while the parser's table still lists them with the types DropGadget needs;
// m_parser.Shutdown frees that table. Clearing m_root tells a later Initialise that there is
// nothing left to shut down.
int UiManager::Shutdown() {
    // Frees the list of contexts, not the contexts themselves.
    m_contexts.Free();
    // A parse that failed leaves declared gadgets that never reached the tree: drop each such
    // subtree too, so that nothing of it outlives the pool's tables.
    const auto& entries = m_parser.GetGadgetTable().Entries();
    for (unsigned i = 0; i < entries.Size(); ++i)
        if (!entries[i]->gadget->GetParent() && entries[i]->gadget != m_root)
            m_factory.DropGadget(entries[i]->gadget, entries[i]->type);
    if (m_root) m_factory.DropGadget(m_root, "view");
    m_root = nullptr;
    m_parser.Shutdown();
    m_factory.Shutdown();
    m_resourceFactory = nullptr;
    ms_currentContext = nullptr;
    return 0;
}

// The quick way out: the pool is emptied in one go and no gadget is dropped one by one. The
// members must then forget their storage, since freeing it would hand the pool blocks it no longer
// knows. Initialise is needed before the next use.
void UiManager::Reset() {
    if (Memory::MemoryPool* pool = m_pool.GetPool()) pool->Reset(false);
    // Everything below pointed into the pool: forget it and return to the constructed state.
    m_contexts.Forget();
    m_parser.Forget();
    m_factory.Forget();
    m_dataBag.Forget();
    m_pointer = UiPointer();
    m_root = nullptr;
    m_resourceFactory = nullptr;
    m_suspended = false;
    ms_currentContext = nullptr;
}

}  // namespace UiSystem
