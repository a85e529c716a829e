/*
 * Serializes a tree of elements into one binary document: a header, the tree table, then the side
 * tables that hold strings, arrays, IDs and files. WriteCxml runs two passes over the nodes:
 * Layout assigns each element its offset, then WriteTree fills in the records, while EncodeAttr
 * moves attribute values into a shared Tables object and keeps only offsets or indices. The tree
 * must stay unchanged between the passes, since offsets are looked up by node address. The header
 * goes in last, once table positions are known. ApplyDamage then works on such finished bytes, not
 * on the node tree.
 */
#include "cxml_writer.h"

#include <cstring>
#include <map>

namespace kiv::rcc {
namespace {

using namespace quv::cxml;

// Used both for table starts in the document and for file starts within the file table; an
// embedded file is aligned in the document only because both hold.
constexpr size_t kAlign = 16;

// Adds zero bytes up to the next multiple: 20 bytes become 32 with align 16, while 32 stay 32.
void Pad(Bytes& b, size_t align) {
    while (b.size() % align) b.push_back(0);
}

// Overwrites bytes that must already exist; the buffer does not grow. The type of v sets how many
// bytes change, and memcpy allows a position that is not aligned for T.
template <typename T>
void Put(Bytes& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof(v));
}

// Copies the value's memory as it is, so numbers land in the host's byte order and T must be
// trivially copyable.
template <typename T>
void Append(Bytes& b, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + sizeof(v));
}

// The side tables, filled while the tree is written.
class Tables {
public:
    // Equal strings share one entry, whose byte offset is the table size before insertion. Adding
    // "ab", "c", "ab" returns 0, 3, 0, as each entry ends with a zero byte.
    int32_t String(const std::string& s) {
        auto [it, added] = strings_.emplace(s, static_cast<int32_t>(string_.size()));
        if (added) {
            string_.insert(string_.end(), s.begin(), s.end());
            string_.push_back(0);
        }
        return it->second;
    }
    // Returns an offset in 16-bit units, not bytes: u"ab" followed by u"c" gives 0 and 3. Repeated
    // texts are stored again.
    int32_t WString(const std::u16string& s) {
        const auto offset = static_cast<int32_t>(wstring_.size() / 2);
        for (char16_t c : s) Append(wstring_, c);
        Append(wstring_, char16_t{0});
        return offset;
    }
    int32_t Hash(uint32_t v) {
        const auto index = static_cast<int32_t>(hash_.size() / 4);
        Append(hash_, v);
        return index;
    }
    // Returns the index of the first element, not a byte offset. An empty list adds nothing and
    // yields the current end, so the count stored beside it must be used.
    int32_t Ints(const std::vector<int32_t>& v) {
        const auto index = static_cast<int32_t>(ints_.size() / 4);
        for (int32_t x : v) Append(ints_, x);
        return index;
    }
    int32_t Floats(const std::vector<float>& v) {
        const auto index = static_cast<int32_t>(floats_.size() / 4);
        for (float x : v) Append(floats_, x);
        return index;
    }
    int32_t File(const Bytes& v) {
        // Padding comes before the offset is taken, so the offset points at the file's first byte
        // and not at the filler.
        Pad(file_, kAlign);
        const auto offset = static_cast<int32_t>(file_.size());
        file_.insert(file_.end(), v.begin(), v.end());
        return offset;
    }
    // The ID entry of a text; entity is set when the element that carries it is known.
    int32_t ID(const std::string& text, int32_t entity) {
        // An entry is a 32-bit element offset, the text and a zero byte. Whichever of ID or IDRef
        // comes first creates it with -1, and both get the same position, so references may
        // precede their target. A reference to "a" first stores -1; an element at offset 200 with
        // ID "a" later changes it to 200. Without such an element it stays -1, and with several
        // the last one written wins.
        auto it = ids_.find(text);
        if (it == ids_.end()) {
            it = ids_.emplace(text, static_cast<int32_t>(id_.size())).first;
            Append(id_, int32_t{-1});
            id_.insert(id_.end(), text.begin(), text.end());
            id_.push_back(0);
        }
        // Entries vary in length with their text, so this position may be unaligned: "a" takes 6
        // bytes and the next entry starts at 6.
        if (entity >= 0) Put(id_, it->second, entity);
        return it->second;
    }
    // Works like ID, but with fixed-size records keyed by the hash. Put writes over the start of
    // the record, so the element offset must remain the first member of IDHashBin.
    int32_t IDHash(uint32_t hash, int32_t entity) {
        auto it = idhashes_.find(hash);
        if (it == idhashes_.end()) {
            it = idhashes_.emplace(hash, static_cast<int32_t>(idhash_.size())).first;
            Append(idhash_, IDHashBin{-1, hash});
        }
        if (entity >= 0) Put(idhash_, it->second, entity);
        return it->second;
    }
    // Valid from index 1 on; slot 0 is null because WriteCxml keeps the tree itself. The order
    // must match the offset and size arrays there, or tables would be filed under the wrong header
    // fields.
    const Bytes& Table(int index) const {
        const Bytes* all[] = {nullptr, &id_,   &idhash_, &string_, &wstring_,
                              &hash_,  &ints_, &floats_, &file_};
        return *all[index];
    }

private:
    Bytes id_, idhash_, string_, wstring_, hash_, ints_, floats_, file_;
    std::map<std::string, int32_t> strings_, ids_;
    std::map<uint32_t, int32_t> idhashes_;
};

// An element's attributes follow it directly, so its size depends on their number. Layout and
// WriteTree must agree on this arrangement.
int32_t RecordSize(const CxmlNode& n) {
    return static_cast<int32_t>(sizeof(ElementBin) + sizeof(AttributeBin) * n.attrs.size());
}

// Pre-order offsets of every element, so that links can be written in one pass.
void Layout(const CxmlNode& n, int32_t& next, std::map<const CxmlNode*, int32_t>& at) {
    // Each node takes its offset before its children advance `next`, so the root is at 0 and its
    // first child at RecordSize(root). When the walk ends, `next` is the size of the whole tree
    // table.
    at[&n] = next;
    next += RecordSize(n);
    for (const CxmlNode& c : n.children) Layout(c, next, at);
}

// `self` is the tree offset of the element that owns the attribute; only the ID kinds use it.
AttributeBin EncodeAttr(const CxmlAttr& a, int32_t self, Tables& t) {
    AttributeBin bin{};
    bin.name = t.String(a.name);
    bin.type = a.type;
    switch (a.type) {
        case AttributeType_Int:
            bin.i = a.i;
            break;
        case AttributeType_Float:
            bin.f = a.f;
            break;
        case AttributeType_String:
            // The size leaves out the terminating zero that the table adds: "ab" is stored as 3
            // bytes with size 2.
            bin.s = {t.String(a.text), static_cast<uint32_t>(a.text.size())};
            break;
        case AttributeType_WString:
            // The offset counts 16-bit units while the size counts bytes, again without the
            // terminator: u"ab" has size 4.
            bin.ws = {t.WString(a.wtext), static_cast<uint32_t>(a.wtext.size() * 2)};
            break;
        case AttributeType_Hash:
            bin.h.offset = t.Hash(a.hash);
            break;
        case AttributeType_IntArray:
            bin.ia = {t.Ints(a.ints), static_cast<uint32_t>(a.ints.size())};
            break;
        case AttributeType_FloatArray:
            bin.fa = {t.Floats(a.floats), static_cast<uint32_t>(a.floats.size())};
            break;
        case AttributeType_File:
            bin.file = {t.File(a.file), static_cast<uint32_t>(a.file.size())};
            break;
        case AttributeType_ID:
            bin.id = t.ID(a.text, self);
            break;
        case AttributeType_IDRef:
            // Passing -1 finds or creates the entry without claiming it, so a reference cannot
            // overwrite the offset set by the element that carries the ID.
            bin.idref = t.ID(a.text, -1);
            break;
        case AttributeType_IDHash:
            bin.idhash = t.IDHash(a.hash, self);
            break;
        case AttributeType_IDHashRef:
            bin.idhashref = t.IDHash(a.hash, -1);
            break;
        default:
            break;
    }
    return bin;
}

// Links are offsets from the start of the tree table, with -1 for none. The tree buffer must
// already have its full size, because records are copied into place and never appended.
void WriteTree(const CxmlNode& n, int32_t parent, int32_t prev, int32_t next,
               const std::map<const CxmlNode*, int32_t>& at, Tables& t, Bytes& tree) {
    const int32_t self = at.at(&n);
    ElementBin bin{};
    // Names and values enter the tables in this order: element, attributes, then children.
    // Changing it would move entries and alter the output bytes.
    bin.name = t.String(n.name);
    bin.attr_num = static_cast<uint32_t>(n.attrs.size());
    bin.parent = parent;
    bin.prev = prev;
    bin.next = next;
    bin.first_child = n.children.empty() ? -1 : at.at(&n.children.front());
    bin.last_child = n.children.empty() ? -1 : at.at(&n.children.back());
    std::memcpy(tree.data() + self, &bin, sizeof(bin));
    for (size_t i = 0; i < n.attrs.size(); ++i) {
        const AttributeBin a = EncodeAttr(n.attrs[i], self, t);
        std::memcpy(tree.data() + self + sizeof(ElementBin) + i * sizeof(AttributeBin), &a,
                    sizeof(a));
    }
    for (size_t i = 0; i < n.children.size(); ++i) {
        // Siblings to the right have no record yet, but Layout has already fixed their offsets.
        // With three children, the middle one gets the first as prev and the third as next.
        const int32_t p = i == 0 ? -1 : at.at(&n.children[i - 1]);
        const int32_t x = i + 1 == n.children.size() ? -1 : at.at(&n.children[i + 1]);
        WriteTree(n.children[i], self, p, x, at, t, tree);
    }
}

CxmlAttr Make(std::string name, AttributeType type) {
    CxmlAttr a;
    a.name = std::move(name);
    a.type = type;
    return a;
}

}  // namespace

// This and the makers below set only the name, the type and the member that EncodeAttr reads for
// that type; the other members keep their defaults.
CxmlAttr CxmlAttr::Int(std::string name, int32_t v) {
    CxmlAttr a = Make(std::move(name), AttributeType_Int);
    a.i = v;
    return a;
}
CxmlAttr CxmlAttr::Float(std::string name, float v) {
    CxmlAttr a = Make(std::move(name), AttributeType_Float);
    a.f = v;
    return a;
}
CxmlAttr CxmlAttr::String(std::string name, std::string v) {
    CxmlAttr a = Make(std::move(name), AttributeType_String);
    a.text = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::WString(std::string name, std::u16string v) {
    CxmlAttr a = Make(std::move(name), AttributeType_WString);
    a.wtext = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::Hash(std::string name, uint32_t v) {
    CxmlAttr a = Make(std::move(name), AttributeType_Hash);
    a.hash = v;
    return a;
}
CxmlAttr CxmlAttr::IntArray(std::string name, std::vector<int32_t> v) {
    CxmlAttr a = Make(std::move(name), AttributeType_IntArray);
    a.ints = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::FloatArray(std::string name, std::vector<float> v) {
    CxmlAttr a = Make(std::move(name), AttributeType_FloatArray);
    a.floats = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::File(std::string name, Bytes v) {
    CxmlAttr a = Make(std::move(name), AttributeType_File);
    a.file = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::ID(std::string name, std::string v) {
    CxmlAttr a = Make(std::move(name), AttributeType_ID);
    a.text = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::IDRef(std::string name, std::string v) {
    CxmlAttr a = Make(std::move(name), AttributeType_IDRef);
    a.text = std::move(v);
    return a;
}
CxmlAttr CxmlAttr::IDHash(std::string name, uint32_t v) {
    CxmlAttr a = Make(std::move(name), AttributeType_IDHash);
    a.hash = v;
    return a;
}
CxmlAttr CxmlAttr::IDHashRef(std::string name, uint32_t v) {
    CxmlAttr a = Make(std::move(name), AttributeType_IDHashRef);
    a.hash = v;
    return a;
}

Bytes WriteCxml(const CxmlNode& root) {
    std::map<const CxmlNode*, int32_t> at;
    int32_t tree_size = 0;
    Layout(root, tree_size, at);
    Bytes tree(static_cast<size_t>(tree_size));
    Tables tables;
    WriteTree(root, -1, -1, -1, at, tables, tree);

    Header header;
    // Reserves the header's space so that table offsets count from the start of the document.
    Bytes out(sizeof(Header));
    int32_t* offsets[] = {
        &header.tree_offset,          &header.idtable_offset,         &header.idhashtable_offset,
        &header.stringtable_offset,   &header.wstringtable_offset,    &header.hashtable_offset,
        &header.intarraytable_offset, &header.floatarraytable_offset, &header.filetable_offset};
    uint32_t* sizes[] = {
        &header.tree_size,          &header.idtable_size,         &header.idhashtable_size,
        &header.stringtable_size,   &header.wstringtable_size,    &header.hashtable_size,
        &header.intarraytable_size, &header.floatarraytable_size, &header.filetable_size};
    // Padding also runs before empty tables, which then get offset 0 and size 0. A table ending at
    // byte 180 makes the next one start at 192.
    for (int i = 0; i < kTableCount; ++i) {
        const Bytes& table = i == 0 ? tree : tables.Table(i);
        Pad(out, kAlign);
        *offsets[i] = table.empty() ? 0 : static_cast<int32_t>(out.size());
        *sizes[i] = static_cast<uint32_t>(table.size());
        out.insert(out.end(), table.begin(), table.end());
    }
    std::memcpy(out.data(), &header, sizeof(header));
    return out;
}

// An unknown name leaves *damage untouched.
bool ParseDamage(const std::string& name, Damage* damage) {
    static const std::map<std::string, Damage> names = {
        {"none", Damage::None},
        {"version", Damage::Version},
        {"truncate", Damage::Truncate},
        {"string-terminator", Damage::StringTerminator},
        {"sibling-cycle", Damage::SiblingCycle},
        {"tree-past-end", Damage::TreePastEnd},
        {"tree-one-byte-over", Damage::TreeOneByteOver},
        {"intarray-odd", Damage::IntArrayOdd},
    };
    const auto it = names.find(name);
    if (it == names.end()) return false;
    *damage = it->second;
    return true;
}

// Edits a local copy of the header. Cases that break have it written back at the end, while those
// that return have changed the document directly or nothing at all. The document must hold at
// least a whole header.
void ApplyDamage(Bytes& doc, Damage damage) {
    Header h;
    std::memcpy(&h, doc.data(), sizeof(h));
    switch (damage) {
        case Damage::None:
            return;
        case Damage::Version:
            h.version = 0x111;
            break;
        case Damage::Truncate:
            doc.resize(sizeof(Header) - 1);
            // Returning matters here: copying the full header back would run one byte past the
            // shortened buffer.
            return;
        case Damage::StringTerminator:
            if (h.stringtable_size) doc[h.stringtable_offset + h.stringtable_size - 1] = 'x';
            return;
        case Damage::SiblingCycle: {
            ElementBin root;
            std::memcpy(&root, doc.data() + h.tree_offset, sizeof(root));
            // Links are relative to the tree table, hence the added tree_offset. An only child
            // ends up linked to itself, and a root without children is left as it was.
            if (root.last_child >= 0)
                Put(doc, h.tree_offset + root.last_child + offsetof(ElementBin, next),
                    root.first_child);
            return;
        }
        case Damage::TreePastEnd:
            h.tree_offset = static_cast<int32_t>(doc.size());
            break;
        case Damage::TreeOneByteOver:
            // With 400 bytes and the tree at 80 the size becomes 321, so the table would end at
            // 401.
            h.tree_size = static_cast<uint32_t>(doc.size() - h.tree_offset + 1);
            break;
        case Damage::IntArrayOdd:
            // Only the size field changes, for example from 8 to 10; no bytes are added to the
            // table.
            h.intarraytable_size += 2;
            break;
    }
    std::memcpy(doc.data(), &h, sizeof(h));
}

}  // namespace kiv::rcc
