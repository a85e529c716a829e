// The data bag's socket list, registrations, alerts and the text copy rule.
#include "UiSystem/source/DataBag.h"

namespace UiSystem {

// Keeps named values in a linked list and passes each change to the awarenesses chained on the
// value's node. Insert makes the bag the awareness of every record it links, so a plug that writes
// to a socket comes back through OnAlert, which finds the node by key and alerts its chain. That
// loop ends in the plugs, which ignore an unforced alert when their copy already equals the
// socket. The text helpers manage the separate buffers that string values own.
void AssignText(Memory::MemoryPoolID pool, String& target, const String& source) {
    if (!source.Begin() || !source.Begin()[0]) return;
    const unsigned bytes = source.CountBytes();
    // The extra byte is the terminator: a text of 4 bytes needs a capacity of 5.
    if (!target.Begin() || target.GetCapacity() < bytes + 1) {
        char* buffer = static_cast<char*>(PoolAllocate(pool, bytes + 1));
        // The old buffer is freed only after this check, so a failed allocation leaves the
        // target's text intact.
        if (!buffer) return;
        buffer[0] = 0;
        FreeText(pool, target);
        target = String(buffer, bytes + 1);
    }
    target.SetTo(source);
}

void FreeText(Memory::MemoryPoolID pool, String& text) {
    PoolFree(pool, text.Begin());
    text = String();
}

void DataBag::Insert(DataHeader* record, const char* name, DataType type) {
    Node* node = PoolNew<Node>(m_pool);
    if (!node) return;
    record->key = HashedString::KeyOf(name);
    record->type = type;
    record->awareness = this;
    *node = Node{m_sockets, record, nullptr};
    // With a duplicate name the newer node is found first and hides the older one from lookups,
    // registrations and alerts.
    m_sockets = node;
}

DataBag::Node* DataBag::FindBlockNode(HashedString key) const {
    for (Node* node = m_sockets; node; node = node->next)
        if (node->record->key == key.GetKey()) return node;
    return nullptr;
}

DataHeader* DataBag::Find(const char* name) const {
    Node* node = FindBlockNode(name);
    return node ? node->record : nullptr;
}

// Does not look for duplicates: an awareness registered twice is alerted twice and needs two
// unregistrations.
bool DataBag::RegisterAwareness(const char* name, IDataAwareness* awareness) {
    Node* node = name ? FindBlockNode(name) : nullptr;
    if (!node) return false;
    AwarenessLink* link = PoolNew<AwarenessLink>(m_pool);
    if (!link) return false;
    *link = AwarenessLink{node->awarenesses, awareness};
    node->awarenesses = link;
    return true;
}

bool DataBag::UnregisterAwareness(HashedString key, IDataAwareness* awareness) {
    Node* node = FindBlockNode(key);
    if (!node) return false;
    // Walks the address of each link pointer, so the head and later links are unlinked the same
    // way.
    for (AwarenessLink** link = &node->awarenesses; *link; link = &(*link)->next) {
        if ((*link)->awareness != awareness) continue;
        AwarenessLink* gone = *link;
        *link = gone->next;
        PoolFree(m_pool, gone);
        return true;
    }
    return false;
}

void DataBag::OnAlert(const DataHeader* record, bool force) {
    Node* node = FindBlockNode(HashedString::FromKey(record->key));
    if (!node) return;
    for (AwarenessLink* link = node->awarenesses; link;) {
        // Read before the call, because the awareness may unregister itself and free this link.
        AwarenessLink* next = link->next;
        // A forced alert reaches every awareness, so that even a plug that keeps a value of its
        // own has its owner redraw it.
        if (force || link->awareness->IsListening()) link->awareness->OnAlert(record, force);
        link = next;
    }
}

void DataBag::BrutalNotify() {
    for (Node* node = m_sockets; node; node = node->next)
        if (node->record->awareness) node->record->awareness->OnAlert(node->record, true);
}

DataHeader* DataBag::GetNextHeader() {
    if (!m_cursor) return nullptr;
    DataHeader* record = m_cursor->record;
    // The bag has one cursor, so a nested walk would disturb the outer one.
    m_cursor = m_cursor->next;
    return record;
}

void DataBag::Reset() {
    while (Node* node = m_sockets) {
        m_sockets = node->next;
        while (AwarenessLink* link = node->awarenesses) {
            node->awarenesses = link->next;
            PoolFree(m_pool, link);
        }
        DataHeader* record = node->record;
        // The text goes first, since the pointer to its buffer lies inside the record freed next.
        if (record->type == kDataTypeString) FreeText(record->pool, SocketValue<String>(record));
        PoolFree(record->pool, record);
        PoolFree(m_pool, node);
    }
    m_cursor = nullptr;
}

}  // namespace UiSystem
