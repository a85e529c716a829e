// The UI description parser: the layout's passes, its tables and the tree traversals.
#include "UiSystem/source/UiParser.h"

#include <cstring>

#include "Fp/FwBaseAssert.h"
#include "UiSystem/source/GadgetEventListener.h"

namespace UiSystem {

namespace {

// A null text matches nothing, so an absent attribute can be passed straight in. Comparing the
// first characters saves the full comparison in the common case of a mismatch.
bool Is(const char* text, const char* expected) {
    return text && text[0] == expected[0] && std::strcmp(text, expected) == 0;
}

// Leaves 39 characters for a name; ReadPlug refuses longer ones.
constexpr unsigned kSocketNameSize = 40;  // with the terminating zero
constexpr unsigned kPlugTextSize = 255;
// The screen that ReadBounds scales canvas coordinates to.
constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;

}  // namespace

// ---- Tables ------------------------------------------------------------------------------------

uint32_t UiParser::GadgetTable::GadgetHash(const GadgetBase* gadget) {
    // The low bits of a product depend only on the low bits of its factors, and alignment makes
    // those alike for many pointers. Taking the upper half gives slot numbers that vary with the
    // whole address.
    const uint64_t bits = reinterpret_cast<uintptr_t>(gadget) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(bits >> 32);
}

// Builds both indices anew from m_entries. The slot count must be a power of two, because the mask
// depends on it, and larger than the number of entries, because a probe ends only at an empty
// slot. The new indices are filled on the side, so a failed Reserve returns before the live ones
// are touched.
bool UiParser::GadgetTable::Rehash(unsigned slots) {
    Vector<uint32_t> byId, byGadget;
    if (!byId.Reserve(slots) || !byGadget.Reserve(slots)) return false;
    for (unsigned i = 0; i < slots; ++i) {
        // Zero marks an empty slot, so a used slot holds the entry's position plus one.
        byId.PushBack(0);
        byGadget.PushBack(0);
    }
    const unsigned mask = slots - 1;
    for (unsigned i = 0; i < m_entries.Size(); ++i) {
        // Linear probing with wrap-around. With 16 slots the mask is 15, so a key of 0x25 starts
        // at slot 5, moves to 6 if that is taken, and goes from 15 on to 0.
        unsigned s = m_entries[i]->idKey & mask;
        while (byId[s]) s = (s + 1) & mask;
        byId[s] = i + 1;
        s = GadgetHash(m_entries[i]->gadget) & mask;
        while (byGadget[s]) s = (s + 1) & mask;
        byGadget[s] = i + 1;
    }
    m_byId.Free();
    m_byGadget.Free();
    for (unsigned i = 0; i < slots; ++i) {
        m_byId.PushBack(byId[i]);
        m_byGadget.PushBack(byGadget[i]);
    }
    return true;
}

// Copies both texts, so the caller's may go away, but does not take over the gadget: on false the
// caller still has to drop it. Ids are not checked for duplicates here; DeclareGadget does that
// first.
bool UiParser::GadgetTable::Add(const char* id, const char* type, GadgetBase* gadget) {
    if (!id || !type) return false;
    // The entry and the copies of its two texts share one block.
    const size_t idSize = std::strlen(id) + 1, typeSize = std::strlen(type) + 1;
    // For the id "ok" and the type "view" the texts take 3 + 5 = 8 bytes behind the entry. One
    // PoolFree of the entry therefore releases the texts as well.
    void* block = PoolAllocate(m_pool, unsigned(sizeof(Entry) + idSize + typeSize));
    if (!block) return false;
    char* idCopy = static_cast<char*>(block) + sizeof(Entry);
    char* typeCopy = idCopy + idSize;
    std::memcpy(idCopy, id, idSize);
    std::memcpy(typeCopy, type, typeSize);
    auto* entry =
        new (block) Entry{idCopy, typeCopy, gadget->GetUid(), HashedString::KeyOf(id), gadget};
    // The entry joins the array before the indices are touched, because Rehash indexes whatever is
    // in the array, the new entry included.
    if (m_entries.PushBack(entry)) {
        // Keep the indices at most half full.
        unsigned slots = m_byId.Size();
        // The first entry finds no slots and gets 16. The eighth still fits, as 8 * 2 is not above
        // 16; the ninth makes 18 and doubles the slots to 32.
        if (m_entries.Size() * 2 > slots) {
            unsigned grown = slots ? slots : 16;
            while (m_entries.Size() * 2 > grown) grown *= 2;
            if (Rehash(grown)) return true;
            // Takes the entry off again, so that the array holds nothing the indices do not know,
            // and falls through to the release of the block.
            m_entries.Erase(m_entries.Size() - 1);
        } else {
            const unsigned mask = slots - 1;
            unsigned s = entry->idKey & mask;
            while (m_byId[s]) s = (s + 1) & mask;
            // The entry is already in the array, so the size equals its position plus one, the
            // form in which slots are stored.
            m_byId[s] = m_entries.Size();
            s = GadgetHash(gadget) & mask;
            while (m_byGadget[s]) s = (s + 1) & mask;
            m_byGadget[s] = m_entries.Size();
            return true;
        }
    }
    PoolFree(m_pool, entry);
    return false;
}

const UiParser::GadgetTable::Entry* UiParser::GadgetTable::FindById(const char* id,
                                                                    uint32_t key) const {
    // The probe sequence holds entries in insertion order, so the first match is the oldest.
    const unsigned mask = m_byId.Size() - 1;
    // Ends at an empty slot, which exists because the index is kept at most half full. The index
    // must not be empty itself, since the mask would then be meaningless; FindGadgetById tests for
    // that.
    for (unsigned s = key & mask; m_byId[s]; s = (s + 1) & mask) {
        const Entry* entry = m_entries[m_byId[s] - 1];
        // The keys are compared first because it is cheap. The texts must still be compared, since
        // different ids can share a key.
        if (entry->idKey == key && Is(entry->id, id)) return entry;
    }
    return nullptr;
}

GadgetBase* UiParser::GadgetTable::FindGadgetById(const char* id) const {
    if (m_byId.Empty()) return nullptr;
    const char* text = id ? id : "";
    const Entry* entry = FindById(text, HashedString::KeyOf(text));
    return entry ? entry->gadget : nullptr;
}

// Searches the second index, by address. The text returned belongs to the entry and is valid until
// the table's Shutdown; a gadget that was not added gives null.
const char* UiParser::GadgetTable::FindGadgetType(const GadgetBase* gadget) const {
    if (m_byGadget.Empty()) return nullptr;
    const unsigned mask = m_byGadget.Size() - 1;
    for (unsigned s = GadgetHash(gadget) & mask; m_byGadget[s]; s = (s + 1) & mask) {
        const Entry* entry = m_entries[m_byGadget[s] - 1];
        if (entry->gadget == gadget) return entry->type;
    }
    return nullptr;
}

// Releases the entries but not the gadgets they point to, which are the factory's to drop. Each
// block goes back to m_pool, so this has to run before the table is given another pool.
void UiParser::GadgetTable::Shutdown() {
    for (Entry* entry : m_entries) PoolFree(m_pool, entry);
    m_entries.Free();
    m_byId.Free();
    m_byGadget.Free();
}

// Copies the name and keeps the source as a plain pointer, which must stay valid while the table
// is used. A null name or an exhausted pool leaves the table as it was, without telling the
// caller.
void UiParser::DataSourceTable::Add(const char* name, UiData::IDataSource* source) {
    auto* entry = PoolNew<Entry>(m_pool);
    if (!entry) return;
    *entry = Entry{PoolStrDup(m_pool, name), source};
    if (entry->name && m_entries.PushBack(entry)) return;
    // The name may be null here, when its copy was what failed; PoolFree ignores null.
    PoolFree(m_pool, entry->name);
    PoolFree(m_pool, entry);
}

// A linear search that returns the first match. RegisterDataSource turns away a name that is
// already present, so there is no second one to miss.
UiData::IDataSource* UiParser::DataSourceTable::FindDataSourceById(const char* name) const {
    for (const Entry* entry : m_entries)
        if (Is(entry->name, name ? name : "")) return entry->source;
    return nullptr;
}

void UiParser::DataSourceTable::Shutdown() {
    for (Entry* entry : m_entries) {
        PoolFree(m_pool, entry->name);
        PoolFree(m_pool, entry);
    }
    m_entries.Free();
}

// ---- Set-up ------------------------------------------------------------------------------------

int UiParser::Initialise(Memory::MemoryPoolID pool, const UiResources::IFactory* resourceFactory,
                         DataBag* bag, UiFactory* factory) {
    // The tables are emptied while they still know their old pool, so their blocks go back to
    // where they came from.
    m_gadgets.Shutdown();
    m_dataSources.Shutdown();
    m_pool = pool;
    m_resourceFactory = resourceFactory;
    m_dataBag = bag;
    m_factory = factory;
    m_gadgets.Initialise(pool);
    m_dataSources.Initialise(pool);
    // Zero stands for "not given", which ReadGlobal and ReadBounds both test for.
    m_canvasWidth = m_canvasHeight = m_viewportWidth = m_viewportHeight = 0;
    return 0;
}

int UiParser::SetRootNode(const GadgetBase* root) {
    // The gadgets at the top of the layout are added to this root as children, so it must have the
    // group ability. A refused root leaves the earlier one in place.
    if (!root || !root->Find<IGroupAbility>()) return kUiParseRootNotGroup;
    m_root = const_cast<GadgetBase*>(root);
    return 0;
}

// The first source registered under a name stays. Sources belong between Initialise, which empties
// the table, and Parse, which fails on a gadget whose datasource is unknown.
void UiParser::RegisterDataSource(const char* name, UiData::IDataSource* source) {
    if (m_dataSources.FindDataSourceById(name)) return;
    m_dataSources.Add(name, source);
}

// Null means that the attribute is absent. The search also moves the attribute cursor, and the
// GetAttributeValue calls read whatever was found last, so their order matters.
const char* UiParser::Attribute(const char* name) {
    return FindAttribute(name) ? GetAttributeValue() : nullptr;
}

// Rewinds the child cursor after looking. The caller's next FindNextChildElement therefore starts
// from the first child again.
bool UiParser::HasChildElement() {
    const bool has = FindNextChildElement(nullptr);
    ResetChildPos();
    return has;
}

// Leaves the cursor on the first child. That is why its callers use do-while loops: they handle
// this child before asking for the next.
bool UiParser::FirstChildElement() {
    // Without a child cursor the next child is the first one: a single search does.
    if (!GetChildContext(0)) return FindNextChildElement(nullptr);
    return HasChildElement() && FindNextChildElement(nullptr);
}

// ---- Layout ------------------------------------------------------------------------------------

int UiParser::Parse(char* buffer, unsigned size) {
    if (!buffer) return kUiParseNoBuffer;
    if (!SetXmlData(buffer, size, false)) return kUiParseBadXml;
    if (!FindElement("uisystem")) return kUiParseNoUiSystem;
    // PostProcess runs only after a complete layout. Gadgets declared before a failure stay in the
    // table and are left for UiManager::Shutdown to drop.
    const int result = Layout();
    if (result == 0) PostProcess();
    return result;
}

// Reads the parts in a fixed order: global and sockets, both optional, then the gadgets, the
// renderers, and the gadgets again. The first pass creates the gadgets by id; the second fills
// them in. A listener or renderer can thus name a gadget that stands further down in the text, and
// the gadgets have their renderers by the time they are defined.
int UiParser::Layout() {
    ResetChildPos();
    if (!FindNextChildElement(nullptr)) return kUiParseEmptyElement;
    // Tells whether the cursor stands on an element that may be the sockets. Once global has been
    // read, that depends on whether another element follows.
    bool current = true;
    if (Is(GetChildTagName(), "global")) {
        if (const int r = ReadGlobal()) return r;
        current = FindNextChildElement(nullptr);
    }
    if (current && Is(GetChildTagName(), "sockets"))
        if (const int r = ReadSockets()) return r;
    if (const int r = ParseGadgets("declare")) return r;
    // The renderers are read only when they stand right after the gadgets.
    if (FindNextChildElement(nullptr) && Is(GetChildTagName(), "renderers"))
        if (const int r = ParseRenderers()) return r;
    // Goes through the same gadgets element a second time, which works because ParseGadgets
    // rewinds the cursor at its start.
    return ParseGadgets("define");
}

// Reads the canvas size, in which the layout's coordinates are given, and the viewport size. A
// global element without children is an error.
int UiParser::ReadGlobal() {
    IntoElement();
    const bool any = HasChildElement();
    // Each element sets its own size and, while still 0, the other element's size.
    auto readSize = [this](const char* element, float& width, float& height, float& otherWidth,
                           float& otherHeight) {
        // Rewinding before each search lets canvas and viewport stand in either order.
        ResetChildPos();
        if (!FindNextChildElement(element)) return;
        IntoElement();
        if (FindAttribute("w")) {
            width = GetAttributeValueFloat(0);
            if (otherWidth == 0) otherWidth = width;
        }
        if (FindAttribute("h")) {
            height = GetAttributeValueFloat(0);
            if (otherHeight == 0) otherHeight = height;
        }
        OutOfElement();
    };
    // With only a canvas of w="960", the viewport width becomes 960 too. If a viewport of w="480"
    // is also given, it replaces that 960, and the canvas keeps its own value because it is no
    // longer 0.
    if (any) {
        readSize("canvas", m_canvasWidth, m_canvasHeight, m_viewportWidth, m_viewportHeight);
        readSize("viewport", m_viewportWidth, m_viewportHeight, m_canvasWidth, m_canvasHeight);
    }
    // Each IntoElement is paired with an OutOfElement before returning, or the caller's search
    // would go on at the wrong level.
    OutOfElement();
    return any ? 0 : kUiParseEmptyElement;
}

int UiParser::ReadSockets() {
    IntoElement();
    // An empty sockets element is an error and skips the loop. A socket without an id or type only
    // sets the result: the sockets after it are still read, and Layout stops with the code
    // afterwards.
    int result = HasChildElement() ? 0 : kUiParseEmptyElement;
    while (result != kUiParseEmptyElement && FindNextChildElement("socket")) {
        IntoElement();
        const char* id = Attribute("id");
        const char* type = Attribute("type");
        // Stays null for a type that is not known, and such a socket is passed over without an
        // error.
        DataHeader* record = nullptr;
        DataType kind = kDataTypeNone;
        Memory::MemoryPoolID pool = m_dataBag->GetPool();
        if (!id || !type) {
            result = kUiParseMissingAttribute;
        } else if (Is(type, "int")) {
            record = PoolNew<SocketRecord<int>>(pool);
            kind = kDataTypeInt;
        } else if (Is(type, "float")) {
            record = PoolNew<SocketRecord<float>>(pool);
            kind = kDataTypeFloat;
        } else if (Is(type, "string")) {
            record = PoolNew<SocketRecord<String>>(pool);
            kind = kDataTypeString;
        }
        if (record) {
            record->pool = pool;
            m_dataBag->Insert(record, id, kind);
        }
        OutOfElement();
    }
    OutOfElement();
    return result;
}

// A pass name other than "declare" selects the defining pass. Both passes stop at the first
// top-level gadget that returns an error, and the cursor is brought back out in that case too.
int UiParser::ParseGadgets(const char* pass) {
    const bool declare = Is(pass, "declare");
    ResetChildPos();
    if (!FindNextChildElement("gadgets")) return kUiParseNoGadgets;
    IntoElement();
    int result = HasChildElement() ? 0 : kUiParseEmptyElement;
    while (result == 0 && FindNextChildElement("gadget")) {
        IntoElement();
        // The defining pass hangs the gadgets at the top under m_root, so SetRootNode has to come
        // before Parse.
        result = declare ? DeclareGadget() : DefineGadget(m_root, false);
        OutOfElement();
    }
    OutOfElement();
    return result;
}

// Creates the gadget of the current element and, by recursion, those nested in it, and enters them
// in the table. It links nothing: children reach their parents in DefineGadget.
int UiParser::DeclareGadget() {
    const char* id = Attribute("id");
    const char* type = Attribute("type");
    if (!id || !type) return kUiParseMissingAttribute;
    // One table serves the whole layout, so an id must be unique across it and not just among the
    // children of one parent.
    if (m_gadgets.FindGadgetById(id)) return kUiParseDuplicateGadgetId;
    GadgetBase* gadget = m_factory->CreateGadget(id, type);
    if (!gadget) {
        FwBasePrintf("UiParser: gadget \"%s\" has the unknown type \"%s\"\n", id, type);
        return kUiParseUnknownGadgetType;
    }
    gadget->Initialise(id, type);
    if (!m_gadgets.Add(id, type, gadget)) {
        // The gadget is not in the table, so the shutdown loop would not find it; it has to be
        // dropped here.
        m_factory->DropGadget(gadget, type);
        return kUiParseNoMemory;
    }
    const bool group = gadget->Find<IGroupAbility>() != nullptr;
    while (FindNextChildElement("gadget")) {
        // Tested before the child is entered, so there is no level to step out of on this return.
        if (!group) return kUiParseChildWithoutGroup;
        IntoElement();
        const int result = DeclareGadget();
        OutOfElement();
        if (result) return result;
    }
    return 0;
}

// Fills in a gadget made by the declaring pass: flags and data source, its own attributes, its
// place under the parent, and then its child elements. It must be called with the cursor inside
// the gadget's element.
int UiParser::DefineGadget(GadgetBase* parent, bool nannied) {
    const char* id = Attribute("id");
    if (!id || !Attribute("type")) return kUiParseMissingAttribute;
    GadgetBase* gadget = m_gadgets.FindGadgetById(id);
    if (!gadget) return kUiParseUnknownGadgetId;
    // Contextual unless the attribute says "no"; an absent attribute counts as yes.
    gadget->SetIsContextual(!Is(Attribute("contextual"), "no"));
    gadget->SetIsNannied(nannied);
    // The nanny attribute acts one level down: with nanny="yes" this gadget's direct children are
    // marked as nannied, while its own mark comes from its parent.
    const bool nannyForChildren = Is(Attribute("nanny"), "yes");
    if (FindAttribute("datasource")) {
        UiData::IDataSource* source = m_dataSources.FindDataSourceById(GetAttributeValue());
        // An unknown source name is an error, whereas a known source on a gadget without the data
        // ability is simply not bound.
        if (!source) return kUiParseUnknownDataSource;
        if (auto* data = gadget->Find<IDataAbility>()) data->Bind(source);
    }
    // Called before a child element is entered, while the cursor still stands on this gadget's own
    // attributes.
    gadget->Parse(this);
    if (parent) {
        if (auto* group = parent->Find<IGroupAbility>()) group->Add(gadget);
        gadget->SetParent(parent);
    }
    if (!FirstChildElement()) return 0;
    int result = 0;
    do {
        // The tag is taken before stepping in, because afterwards the child cursor belongs to the
        // level below.
        const char* tag = GetChildTagName();
        IntoElement();
        if (Is(tag, "resource")) {
            auto* resources = gadget->Find<IResourceAbility>();
            if (!resources) {
                result = kUiParseResourceWithoutAbility;
            } else {
                // The first resource sets the ability up, and later ones share that set-up.
                if (!resources->IsSetUp()) resources->Setup(m_resourceFactory);
                ReadResource(resources);
            }
        } else if (Is(tag, "listener")) {
            ReadListener(gadget);
        } else if (Is(tag, "plug")) {
            // A plug that could not be made, for instance because its socket is unknown, is left
            // out and the gadget is read on.
            if (DataPlugHelper* plug = ReadPlug(nullptr)) gadget->AddDataPlug(plug);
        } else if (Is(tag, "gadget")) {
            if (!gadget->Find<IGroupAbility>())
                result = kUiParseChildWithoutGroup;
            else
                DefineGadget(gadget, nannyForChildren);
        }
        OutOfElement();
    } while (result == 0 && FindNextChildElement(nullptr));
    // Runs after the child elements, so nested gadgets are already attached. It is reached as well
    // when a child element ended the loop with an error.
    gadget->PostParse();
    return result;
}

int UiParser::ReadResource(IResourceAbility* resources) {
    const char* id = Attribute("id");
    const char* type = Attribute("type");
    const char* path = Attribute("path");
    if (!id || !type || !path) return kUiParseMissingAttribute;
    UiResources::IManager* manager = resources->GetManager();
    // The resource stays null when there is no manager to make it. The record is added under its
    // key even so.
    UiResources::IResource* resource = manager ? manager->CreateResource(type, path) : nullptr;
    if (resource) resource->Load();
    TaggedResource record{HashedString::KeyOf(id), resource};
    resources->Add(&record);
    return 0;
}

// Turns the event elements into rules of one shared listener, which is created at the first event.
// A bad rule is reported and left out while the rest are still read, so the result tells only how
// the last event went.
int UiParser::ReadListener(GadgetBase* gadget) {
    GadgetEventListener* listener = nullptr;
    int result = -1;
    bool any = false;
    while (FindNextChildElement("event")) {
        IntoElement();
        if (!listener) listener = PoolNew<GadgetEventListener>(m_pool, true);
        EventListenerRule* rule = listener ? listener->NewRule() : nullptr;
        if (!rule) {
            OutOfElement();
            result = kUiParseNoMemory;
            break;
        }
        result = 0;
        const char* target = Attribute("target");
        const char* source = Attribute("source");
        rule->eventType = GetEventTypeFromName(Attribute("type"));
        rule->action = GetEventTypeFromName(Attribute("action"));
        rule->consume = Is(Attribute("consume"), "yes");
        // An event or action name that is not known makes the rule unusable, and the gadget
        // lookups below are then skipped.
        if (rule->eventType == kUnknownEvent || rule->action == kUnknownEvent) {
            result = kUiParseUnknownEvent;
        } else if (target && !Is(target, "kOthers") && !Is(target, "kAll") &&
                   !Is(target, "kSource") && !(rule->target = m_gadgets.FindGadgetById(target))) {
            result = kUiParseUnknownGadgetId;
        } else if (source && !Is(source, "kAny") &&
                   !(rule->source = m_gadgets.FindGadgetById(source))) {
            result = kUiParseUnknownGadgetId;
        }
        // The three special names select a mode and need no gadget. Anything else, including an
        // absent target, counts as named.
        rule->targetMode = Is(target, "kOthers")   ? kTargetOthers
                           : Is(target, "kAll")    ? kTargetAll
                           : Is(target, "kSource") ? kTargetSource
                                                   : kTargetNamed;
        // A rule tied to one source gadget gets 0. An absent source or "kAny" leaves the pointer
        // null and gives 1.
        rule->sourceMode = rule->source ? 0 : 1;
        if (result == 0) {
            listener->AddRule(rule);
            any = true;
        } else {
            const char* ruleType = Attribute("type");
            FwBasePrintf("UiParser: listener rule \"%s\" left out (0x%08X)\n",
                         ruleType ? ruleType : "", static_cast<unsigned>(result));
        }
        OutOfElement();
    }
    // The gadget receives the listener only if at least one rule was accepted. Otherwise it is
    // deleted here, and PoolDelete also takes the null of an element without events.
    if (any)
        gadget->AddListener(listener);
    else
        PoolDelete(m_pool, listener);
    return result;
}

// Connects a plug to a socket that the layout has declared, optionally with a first value.
// Renderers pass themselves as owner, gadgets pass null. The result is null when the socket
// attribute is absent, too long or unknown.
DataPlugHelper* UiParser::ReadPlug(IDataAwareness* owner) {
    const char* socketName = Attribute("socket");
    // The count includes the terminating zero: a name of 39 characters makes 40 and passes, one of
    // 40 is refused.
    if (!socketName || std::strlen(socketName) + 1 > kSocketNameSize) return nullptr;
    DataHeader* socket = m_dataBag->Find(socketName);
    if (!socket) return nullptr;
    const char* text = Attribute("value");
    DataPlugHelper* plug = nullptr;
    if (!text) {
        plug = CreateDataPlug(m_pool, socketName, socket, nullptr, owner);
    } else {
        int intValue = 0;
        float floatValue = 0;
        char buffer[kPlugTextSize] = {};
        String textValue(buffer, kPlugTextSize);
        // Points at one of the locals above, so it is valid only inside this block.
        void* initial = nullptr;
        // The numeric readers below take the attribute found last, so "value" has to be the
        // current one.
        FindAttribute("value");
        // The socket decides how the text is read: "12" becomes a number for an int or float
        // socket and stays text for the others.
        switch (socket->type) {
            case kDataTypeInt:
                intValue = GetAttributeValueS32(0);
                initial = &intValue;
                break;
            case kDataTypeFloat:
                floatValue = GetAttributeValueFloat(0);
                initial = &floatValue;
                break;
            default:
                textValue.SetTo(text);
                initial = &textValue;
                break;
        }
        plug = CreateDataPlug(m_pool, socketName, socket, initial, owner);
        if (plug) plug->Commit();
    }
    if (plug && Is(Attribute("subscribe"), "yes")) {
        plug->Commit();
        plug->Subscribe();
    }
    return plug;
}

// ---- Renderers ---------------------------------------------------------------------------------

int UiParser::ParseRenderers() {
    // Without a factory no renderer could be made, so the layout is refused before the element is
    // entered.
    if (!m_rendererFactory) return kUiParseNoRendererFactory;
    IntoElement();
    if (!HasChildElement()) {
        OutOfElement();
        return kUiParseEmptyElement;
    }
    while (FindNextChildElement("renderer")) {
        IntoElement();
        // A renderer that fails is reported by ReadRenderer, and the following ones are still
        // read. One bad renderer does not make the layout fail.
        ReadRenderer(m_rendererRoots);
        OutOfElement();
    }
    OutOfElement();
    return 0;
}

// Creates a node and its renderer, links both to the gadget and then reads the child elements,
// nested renderers included. Until the node is in the list, a failure undoes what was made; after
// that the node stays in the tree.
int UiParser::ReadRenderer(RendererNodes& into) {
    const char* id = Attribute("id");
    const char* type = Attribute("type");
    const char* gadgetId = Attribute("gadgetid");
    int result = 0;
    GadgetBase* gadget = nullptr;
    if (!id || !type || !gadgetId)
        result = kUiParseMissingAttribute;
    else if (!(gadget = m_gadgets.FindGadgetById(gadgetId)))
        result = kUiParseUnknownGadgetId;
    RendererNode* node = result ? nullptr : PoolNew<RendererNode>(m_pool);
    if (!result && !node) result = kUiParseNoMemory;
    GadgetRendererBase* renderer = nullptr;
    if (node) {
        IGadgetRenderer* made = m_rendererFactory->CreateGadgetRenderer(type);
        // A cast of null gives null, so one test covers both a type the factory does not know and
        // a renderer of another class. Only in the second case is there an object to give back.
        renderer = dynamic_cast<GadgetRendererBase*>(made);
        if (!renderer) {
            if (made) m_rendererFactory->DestroyGadgetRenderer(made);
            PoolDelete(m_pool, node);
            node = nullptr;
            result = kUiParseUnknownRendererType;
        }
    }
    // The list holds pointers, so its growth does not move the nodes. That matters because
    // renderers keep the addresses of their node's children and bounds.
    if (node && !into.PushBack(node)) {
        m_rendererFactory->DestroyGadgetRenderer(renderer);
        PoolDelete(m_pool, node);
        node = nullptr;
        result = kUiParseNoMemory;
    }
    if (!node) {
        FwBasePrintf("UiParser: renderer \"%s\" left out (0x%08X)\n", id ? id : "",
                     static_cast<unsigned>(result));
        return result;
    }
    node->renderer = renderer;
    renderer->SetNames(id, type);
    renderer->SetGadget(gadget);
    renderer->SetChildNodes(&node->children);
    gadget->AddRenderer(renderer);
    if (!FirstChildElement()) {
        FwBasePrintf("UiParser: renderer \"%s\" has no elements\n", id);
        return kUiParseEmptyRenderer;
    }
    // Remembers that a bounds element was read successfully. A later one that fails does not undo
    // this.
    bool boundsRead = false;
    do {
        const char* tag = GetChildTagName();
        IntoElement();
        if (Is(tag, "bounds")) {
            // In a bounds element x and y are the centre, so no corner offset is applied.
            boundsRead = ReadBounds(node, false) == 0 || boundsRead;
        } else if (Is(tag, "init")) {
            // An init element may carry the bounds itself, but a bounds element that came earlier
            // takes precedence. Here x and y are the top left corner unless cp="yes".
            if (!boundsRead) ReadBounds(node, true);
            renderer->Parse(this);
        } else if (Is(tag, "plug")) {
            if (DataPlugHelper* plug = ReadPlug(renderer)) renderer->AdoptDataPlug(plug);
        } else if (Is(tag, "renderer")) {
            // Nested renderers go into this node's list. The traversals reach them through this
            // node, after its own renderer.
            ReadRenderer(node->children);
        }
        OutOfElement();
    } while (FindNextChildElement(nullptr));
    return 0;
}

// Reads position and size from the current element, scales them to the screen and stores them in
// the node. x and y are required; without a size the bounds are 50 by 30.
int UiParser::ReadBounds(RendererNode* node, bool cornerOrigin) {
    if (!FindAttribute("x")) return kUiParseMissingAttribute;
    float x = GetAttributeValueFloat(0);
    if (!FindAttribute("y")) return kUiParseMissingAttribute;
    float y = GetAttributeValueFloat(0);
    const char* mode = Attribute("mode");
    if (!mode) mode = "kAbs";
    float w = 50, h = 30;
    // The search stops at the first name present, so the value read is that of "w" or, failing
    // that, of "width".
    if (FindAttribute("w") || FindAttribute("width")) w = GetAttributeValueFloat(w);
    if (FindAttribute("h") || FindAttribute("height")) h = GetAttributeValueFloat(h);
    // Without a canvas the screen size stands in, so that canvas values are kept as they are.
    auto canvas = [](float given, float screen, const char* what) {
        if (given != 0) return given;
        FwBasePrintf("UiParser: no canvas %s given, taking %g\n", what, screen);
        return screen;
    };
    // Values up to 1 are taken unchanged and larger ones are scaled. On a canvas 960 wide, x = 480
    // becomes 480 / 960 * 480 = 240, and the default width of 50 becomes 25. Without a canvas, 480
    // stays 480.
    if (x > 1.0f) x = x / canvas(m_canvasWidth, kScreenWidth, "width") * kScreenWidth;
    if (w > 1.0f) w = w / canvas(m_canvasWidth, kScreenWidth, "width") * kScreenWidth;
    if (y > 1.0f) y = y / canvas(m_canvasHeight, kScreenHeight, "height") * kScreenHeight;
    if (h > 1.0f) h = h / canvas(m_canvasHeight, kScreenHeight, "height") * kScreenHeight;
    int32_t flags = kBoundsParsed;
    // Bounds with a zero side get neither the hotspot nor the coldspot flag, so they cannot take
    // part in hit-testing.
    const bool sized = w != 0 && h != 0;
    // The mode is searched as text, so it can hold several names. If both spots are named, the
    // hotspot wins.
    const bool hot = sized && std::strstr(mode, "kHotspot");
    if (sized) flags |= kBoundsSized;
    if (hot) flags |= kBoundsHotspot;
    if (sized && !hot && std::strstr(mode, "kColdspot")) flags |= kBoundsColdspot;
    // Turns a corner into the centre that is stored: x = 100 with w = 50 gives 125, and y = 100
    // with h = 30 gives 115. The scaling comes first, so position and size are in the same units
    // here.
    if (cornerOrigin && !Is(Attribute("cp"), "yes")) {
        x += w / 2;
        y += h / 2;
    }
    // The node holds the bounds: a later element of the renderer reads them again in place.
    auto* renderer = static_cast<GadgetRendererBase*>(node->renderer);
    // Bounds the renderer had from elsewhere are returned to the pool. The node's own must not be,
    // since they are part of the node's block.
    if (renderer->GetBounds() != &node->bounds) {
        PoolFree(m_pool, renderer->GetBounds());
        renderer->SetBounds(&node->bounds);
    }
    node->bounds = RendererBounds();
    node->bounds.Init(x, y, 0, w, h, 0, flags);
    return 0;
}

// ---- Traversals --------------------------------------------------------------------------------

void UiParser::TraverseGadgets() {
    // Updates what lies below the root; the root's own Update is not called. Before a root is set
    // there is nothing to do.
    if (!m_root) return;
    if (auto* group = m_root->Find<IGroupAbility>())
        for (unsigned i = 0; i < group->GetChildCount(); ++i)
            TraverseGadget(static_cast<GadgetBase*>(group->GetChild(i)));
}

void UiParser::TraverseGadget(GadgetBase* gadget) {
    // A gadget whose Update returns false keeps its whole subtree from being updated in this pass.
    if (!gadget->Update()) return;
    if (auto* group = gadget->Find<IGroupAbility>())
        for (unsigned i = 0; i < group->GetChildCount(); ++i)
            TraverseGadget(static_cast<GadgetBase*>(group->GetChild(i)));
}

// Applies the task to the node first and then to its children, so parents are drawn before what
// lies on them. The return value means something only for kTaskFindNode; in the other tasks null
// is the normal end.
RendererNode* UiParser::TraverseRendererNode(TraversalTask task, RendererNode* node,
                                             IGadgetRendererContext* context,
                                             IGadgetRenderer* renderer) {
    IGadgetRenderer* own = node->renderer;
    switch (task) {
        case kTaskFindNode:
            if (own == renderer) return node;
            break;
        case kTaskRender:
            // A renderer that returns false hides its children as well. The update below follows
            // the same rule.
            if (!own->Render()) return nullptr;
            break;
        case kTaskUpdate:
            // Top-level renderers get the context given to Update, which may be null, and then
            // take the plain update.
            if (!(context ? own->UpdateWithRendererContext(context) : own->Update()))
                return nullptr;
            break;
        case kTaskPostParse:
            own->PostParse();
            break;
        default:
            break;
    }
    // Children work in the context of their parent's renderer, not in the one passed in. It is
    // fetched after the task has run, so an update can still change it.
    IGadgetRendererContext* childContext = own->GetRendererContext();
    for (unsigned i = 0; i < node->children.Size(); ++i) {
        RendererNode* found = TraverseRendererNode(task, node->children[i], childContext, renderer);
        if (task == kTaskFindNode && found) return found;
    }
    return nullptr;
}

RendererNode* UiParser::TraverseRenderers(TraversalTask task, RendererNode* node,
                                          IGadgetRendererContext* context,
                                          IGadgetRenderer* renderer) {
    // With a node, the work is confined to that subtree, as when the pointer is drawn. Without
    // one, the roots are taken in layout order, so later ones are drawn over earlier ones.
    if (node) return TraverseRendererNode(task, node, context, renderer);
    for (unsigned i = 0; i < m_rendererRoots.Size(); ++i) {
        RendererNode* found = TraverseRendererNode(task, m_rendererRoots[i], context, renderer);
        if (task == kTaskFindNode && found) return found;
    }
    return nullptr;
}

// Finds the renderer that answers for a point, going down the tree depth first. Spots count only
// if their gadget is in the current context, which keeps the layers beneath it from being hit.
GadgetRendererBase* UiParser::FindHotspot(RendererNode* node, float x, float y, float z,
                                          IGadgetRendererContext* context) {
    auto* renderer = static_cast<GadgetRendererBase*>(node->renderer);
    const RendererBounds* bounds = renderer->GetBounds();
    // Bounds also limit the children: a child that reaches outside its parent, or whose parent has
    // no bounds or cannot render, is not found.
    if (!renderer->CanRender() || !bounds || !bounds->Contains(x, y, z)) return nullptr;
    const bool inContext = renderer->GetGadget()->IsInCurrentUiContext();
    // A coldspot ends the search at once, before its children are looked at.
    if (bounds->IsColdspot() && inContext) return renderer;
    // A hotspot is held back while the children are searched, so a button inside a hot panel is
    // found before the panel.
    GadgetRendererBase* fallback = bounds->IsHotspot() && inContext ? renderer : nullptr;
    IGadgetRendererContext* childContext = renderer->GetRendererContext();
    for (unsigned i = 0; i < node->children.Size(); ++i)
        if (GadgetRendererBase* hit = FindHotspot(node->children[i], x, y, z, childContext))
            return hit;
    (void)context;
    return fallback;
}

GadgetBase* UiParser::FindGadgetByRendererHotspot(UiPointer* pointer,
                                                  IGadgetRendererContext* context) {
    float x, y, z;
    pointer->GetPosition(x, y, z);
    // The first root with a hit decides. If the hit is a coldspot the answer is null, so a
    // coldspot shields hotspots in the roots that follow.
    for (unsigned i = 0; i < m_rendererRoots.Size(); ++i)
        if (GadgetRendererBase* hit = FindHotspot(m_rendererRoots[i], x, y, z, context))
            return hit->GetBounds()->IsColdspot() ? nullptr : hit->GetGadget();
    return nullptr;
}

// Works from the leaves up, since the child list is stored inside the node.
void UiParser::DropNode(RendererNode* node) {
    DropRenderers(node->children);
    auto* renderer = static_cast<GadgetRendererBase*>(node->renderer);
    RendererBounds* bounds = renderer->GetBounds();
    // The bounds are usually part of the node, so the renderer is parted from them before it is
    // destroyed.
    renderer->SetBounds(nullptr);
    if (m_rendererFactory) m_rendererFactory->DestroyGadgetRenderer(renderer);
    // Only bounds allocated on their own are freed here; the node's go with its block.
    if (bounds != &node->bounds) PoolFree(m_pool, bounds);
    PoolDelete(m_pool, node);
}

void UiParser::DropRenderers(RendererNodes& nodes) {
    for (unsigned i = 0; i < nodes.Size(); ++i) DropNode(nodes[i]);
    nodes.Free();
}

// The gadgets must have been dropped already, because the table that knows their types goes here.
// The renderers are dropped before the data bag is reset, as their plugs refer to its sockets. A
// second call finds empty tables and no bag.
void UiParser::Shutdown() {
    m_dataSources.Shutdown();
    m_gadgets.Shutdown();
    DropRenderers(m_rendererRoots);
    if (m_dataBag) m_dataBag->Reset();
    m_dataBag = nullptr;
    m_factory = nullptr;
    m_root = nullptr;
}

// For use after the pool itself was reset: nothing is freed or destroyed, since the blocks no
// longer exist. Unlike Shutdown it also clears both factories and the sizes, so Initialise and a
// new renderer factory are needed again.
void UiParser::Forget() {
    m_dataSources.Forget();
    m_gadgets.Forget();
    m_rendererRoots.Forget();
    m_dataBag = nullptr;
    m_factory = nullptr;
    m_root = nullptr;
    m_resourceFactory = nullptr;
    m_rendererFactory = nullptr;
    m_canvasWidth = m_canvasHeight = m_viewportWidth = m_viewportHeight = 0;
}

}  // namespace UiSystem
