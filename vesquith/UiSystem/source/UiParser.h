// The UI description parser: sockets, gadget declaration and definition, the renderer tree,
// its gadget and data-source tables and the traversals over both trees.
#pragma once

#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "UiSystem/source/Renderer.h"
#include "UiSystem/source/UiFactory.h"
#include "UiSystem/source/UiPointer.h"

namespace UiSystem {

// Result codes of Parse and its passes.
enum UiParseResult : int32_t {
    // Zero means success. The failure codes all have the top bit set, so the cast to int32_t makes
    // them negative: 0x80000101 becomes -2147483391. Callers can therefore test the sign, and a
    // new failure code must keep that bit.
    kUiParseOk = 0,
    kUiParseNoMemory = int32_t(0x80000101),
    kUiParseRootNotGroup = int32_t(0x80000102),
    kUiParseEmptyElement = int32_t(0x80000201),
    kUiParseNoBuffer = int32_t(0x80000202),
    kUiParseBadXml = int32_t(0x80000203),
    kUiParseNoUiSystem = int32_t(0x80000204),
    kUiParseNoGadgets = int32_t(0x80000205),
    kUiParseUnknownGadgetType = int32_t(0x80000206),
    kUiParseMissingAttribute = int32_t(0x80000207),
    kUiParseUnknownGadgetId = int32_t(0x80000208),
    kUiParseDuplicateGadgetId = int32_t(0x80000209),
    kUiParseUnknownDataSource = int32_t(0x8000020B),
    kUiParseResourceWithoutAbility = int32_t(0x80000211),
    kUiParseChildWithoutGroup = int32_t(0x80000212),
    kUiParseUnknownEvent = int32_t(0x80000213),
    kUiParseNoRendererFactory = int32_t(0x80000221),
    kUiParseUnknownRendererType = int32_t(0x80000222),
    kUiParseEmptyRenderer = int32_t(0x80000223),
};

// The gadget table, data-source table and renderer roots are members, so what one pass records is
// there for the next to look up. The factories, bag and root are plain pointers that start null;
// holding them here does not keep the objects behind them alive.
class UiParser : public FpXmlParser {
public:
    // Selects the job of a renderer walk. The traversal functions take the same parameters for
    // each task, so a task may receive arguments that mean nothing to it.
    enum TraversalTask : int32_t {
        kTaskPostParse = 0,
        kTaskUpdate = 1,
        kTaskRender = 2,
        kTaskFindNode = 4,
    };

    // The entry list is the master copy and both indices refer to it by position: entry 4 is
    // recorded as 5. Removing or reordering entries would make the indices name the wrong gadgets
    // unless they were rebuilt.
    class GadgetTable {
    public:
        struct Entry {
            char* id;
            char* type;
            uint32_t uid;
            // Two different ids can share a 32-bit key, so equal keys alone do not prove a match.
            // FindById therefore takes the text as well as the key.
            uint32_t idKey;  // HashedString::KeyOf(id)
            GadgetBase* gadget;
        };
        void Initialise(Memory::MemoryPoolID pool) { m_pool = pool; }
        bool Add(const char* id, const char* type, GadgetBase* gadget);
        GadgetBase* FindGadgetById(const char* id) const;
        const char* FindGadgetType(const GadgetBase* gadget) const;
        const Vector<Entry*>& Entries() const { return m_entries; }
        void Shutdown();
        // The three vectors have to be forgotten together, since an index that survived would hold
        // positions in an entry list that is now empty.
        void Forget() {
            m_entries.Forget();
            m_byId.Forget();
            m_byGadget.Forget();
        }

    private:
        // Open-addressed indices of the entries (position + 1, 0 for a free slot) by id key and
        // by gadget address; lookups walk a probe sequence instead of the whole table.
        static uint32_t GadgetHash(const GadgetBase* gadget);
        // In an open-addressed index the slot count decides where a probe sequence runs, so a new
        // count means placing the entries again, not just enlarging the vector.
        bool Rehash(unsigned slots);
        const Entry* FindById(const char* id, uint32_t key) const;

        Memory::MemoryPoolID m_pool;
        Vector<Entry*> m_entries;
        Vector<uint32_t> m_byId;
        Vector<uint32_t> m_byGadget;
    };

    // Unlike GadgetTable this keeps no index, so a lookup by name has only the entry list to
    // search.
    class DataSourceTable {
    public:
        struct Entry {
            char* name;
            UiData::IDataSource* source;
        };
        void Initialise(Memory::MemoryPoolID pool) { m_pool = pool; }
        void Add(const char* name, UiData::IDataSource* source);
        UiData::IDataSource* FindDataSourceById(const char* name) const;
        void Shutdown();
        void Forget() { m_entries.Forget(); }

    private:
        Memory::MemoryPoolID m_pool;
        Vector<Entry*> m_entries;
    };

    int Initialise(Memory::MemoryPoolID pool, const UiResources::IFactory* resourceFactory,
                   DataBag* bag, UiFactory* factory);
    // Initialise has no parameter for this factory and the member starts null, so it must be
    // supplied separately. Only the pointer is stored; the factory has to live as long as the
    // parser uses it.
    void SetRendererFactory(const IGadgetRendererFactory* factory) { m_rendererFactory = factory; }
    const IGadgetRendererFactory* GetRendererFactory() const { return m_rendererFactory; }
    int SetRootNode(const GadgetBase* root);
    // The buffer is taken as writable characters, so pass memory that may be modified, not a
    // string literal.
    int Parse(char* buffer, unsigned size);
    void RegisterDataSource(const char* name, UiData::IDataSource* source);
    GadgetBase* LookupGadget(const char* id) const { return m_gadgets.FindGadgetById(id); }
    const GadgetTable& GetGadgetTable() const { return m_gadgets; }
    static DataPlugHelper* CreateDataPlug(Memory::MemoryPoolID pool, const char* name,
                                          DataHeader* socket, void* initialValue,
                                          IDataAwareness* owner) {
        return CreateDataPlugHelper(pool, name, socket, initialValue, owner);
    }
    int ParseGadgets(const char* pass);
    int ParseRenderers();
    // Node, context and renderer are all null here, so the handling of kTaskPostParse must not
    // depend on any of them.
    void PostProcess() { TraverseRenderers(kTaskPostParse, nullptr, nullptr, nullptr); }
    void TraverseGadgets();
    RendererNode* TraverseRendererNode(TraversalTask task, RendererNode* node,
                                       IGadgetRendererContext* context, IGadgetRenderer* renderer);
    RendererNode* TraverseRenderers(TraversalTask task, RendererNode* node,
                                    IGadgetRendererContext* context, IGadgetRenderer* renderer);
    GadgetBase* FindGadgetByRendererHotspot(UiPointer* pointer, IGadgetRendererContext* context);
    void DropRenderers(RendererNodes& nodes);
    // Hands out the parser's own list by reference, so changes made by the caller change the tree
    // that later walks see.
    RendererNodes& GetRendererRoots() { return m_rendererRoots; }
    void Shutdown();
    // Returns to the freshly constructed state without freeing (after the pool was reset).
    void Forget();

    // The four sizes start at 0, so code that divides by one must allow for a parser that has not
    // read a layout yet.
    float GetCanvasWidth() const { return m_canvasWidth; }
    float GetCanvasHeight() const { return m_canvasHeight; }
    float GetViewportWidth() const { return m_viewportWidth; }
    float GetViewportHeight() const { return m_viewportHeight; }

private:
    int Layout();
    int ReadGlobal();
    int ReadSockets();
    int DeclareGadget();
    int DefineGadget(GadgetBase* parent, bool nannied);
    int ReadRenderer(RendererNodes& into);
    int ReadBounds(RendererNode* node, bool cornerOrigin);
    int ReadListener(GadgetBase* gadget);
    int ReadResource(IResourceAbility* resources);
    DataPlugHelper* ReadPlug(IDataAwareness* owner);
    bool HasChildElement();
    // Moves to the first child element; false, with no child cursor, when HasChildElement is.
    bool FirstChildElement();
    const char* Attribute(const char* name);
    void TraverseGadget(GadgetBase* gadget);
    GadgetRendererBase* FindHotspot(RendererNode* node, float x, float y, float z,
                                    IGadgetRendererContext* context);
    void DropNode(RendererNode* node);

    Memory::MemoryPoolID m_pool;
    const UiResources::IFactory* m_resourceFactory = nullptr;
    DataBag* m_dataBag = nullptr;
    UiFactory* m_factory = nullptr;
    GadgetBase* m_root = nullptr;
    GadgetTable m_gadgets;
    DataSourceTable m_dataSources;
    const IGadgetRendererFactory* m_rendererFactory = nullptr;
    RendererNodes m_rendererRoots;
    float m_canvasWidth = 0, m_canvasHeight = 0, m_viewportWidth = 0, m_viewportHeight = 0;
};

}  // namespace UiSystem
