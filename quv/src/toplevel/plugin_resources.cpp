// What a plugin serves from its resource: strings, textures and sounds with the common
// resource's fallbacks, textures added from files, the locale, and listings of what it holds.
#include <strings.h>
#include <cstring>
#include <new>

#include "misc/allocator/heap_allocator.h"
#include "misc/compress/decompress.h"
#include "resource/cxml/library/cxml_util.h"
#include "resource/resource/library/resource_obj.h"
#include "toplevel/plugin.h"
#include "toplevel/plugin_host.h"
#include "widget/core/widget.h"
#include "widget/w_scene.h"

namespace quv {
namespace {

// A block from the first heap given, else from the global heap.
struct Block {
    void* addr = nullptr;
    // Null means the block came from the global heap; Free uses this to return the block to where
    // it was taken.
    memory::HeapAllocator* heap = nullptr;
};

// The heap is chosen by which pointer is set, not by free room: if the chosen one fails, no other
// is tried and addr is null.
Block Allocate(size_t size, memory::HeapAllocator* first, memory::HeapAllocator* second) {
    Block b;
    b.heap = first ? first : second;
    b.addr = b.heap ? b.heap->kiv_quv_malloc(size) : ::operator new(size, std::nothrow);
    return b;
}

void Free(const Block& b) {
    if (!b.addr) return;
    if (b.heap)
        b.heap->kiv_quv_free(b.addr);
    else
        ::operator delete(b.addr);
}

// The image kind of a path's suffix (the four characters from its last "."), or -1.
int32_t SuffixKind(const char* path) {
    // The position in this list is the result, so ".png" is 0 and ".gxt" is 7. The loop bound
    // below must match its length.
    static const char* const kSuffixes[] = {".png", ".jpg", ".tif", ".gif",
                                            ".bmp", ".gim", ".dds", ".gxt"};
    const char* dot = std::strrchr(path, '.');
    // Suffixes of another length are refused before comparing: "a.jpeg" gives -1, while "a.PNG"
    // gives 0 because case is ignored.
    if (!dot || std::strlen(dot) != 4) return -1;
    for (int32_t kind = 0; kind < 8; ++kind)
        if (strncasecmp(dot, kSuffixes[kind], 4) == 0) return kind;
    return -1;
}

}  // namespace

const char16_t* Plugin::GetString(const IDParam& id) const {
    const char16_t* text = nullptr;
    uint32_t length = 0;
    // A null text counts as a miss even when the lookup reports success.
    if (rscobj && rscobj->GetString(id.GetIDHash(), &text, &length) == 0 && text) return text;
    // The common resource ends the chain with an empty string; it has no further fallback to ask.
    if (IsCommonResource()) return u"";
    return PluginHost::GetCommonString(id);
}

void Plugin::SetNodeEntity_Surface(uint32_t value, graph::Surface* surface) {
    // The new reference is taken before the old one is released. If the same surface is filed
    // again and the table holds its last reference, the other order would destroy it first.
    if (surface) surface->AddRef();
    graph::Surface*& entry = surface_table[value];
    if (entry) entry->Release();
    entry = surface;
}

// The pointer is borrowed and no reference is added; GetTexture wraps it in a SurfacePtr before
// handing it out.
graph::Surface* Plugin::GetNodeEntity_Surface(uint32_t value) const {
    const auto found = surface_table.find(value);
    return found != surface_table.end() ? found->second : nullptr;
}

const Plugin::AddTextureInfo* Plugin::GetNodeEntity_AddTexture(const IDParam& id) const {
    const auto found = add_texture_table.find(id.GetIDHash());
    return found != add_texture_table.end() ? &found->second : nullptr;
}

void Plugin::SetNodeEntity_AddTexture(const IDParam& id, const AddTextureInfo& info) {
    add_texture_table[id.GetIDHash()] = info;
}

void Plugin::ReleaseSurfaces() {
    for (auto& [value, surface] : surface_table) {
        if (surface) surface->Release();
        // Entries stay in the table as null, which lookups read as no kept surface, so a second
        // call releases nothing twice.
        surface = nullptr;
    }
}

graph::SurfacePtr Plugin::GetTexture(const IDParam& id) {
    // Kept surfaces come first, including those filed by AddResourceTexture, so an added texture
    // takes precedence over a resource element with the same id.
    if (graph::Surface* kept = GetNodeEntity_Surface(id.GetIDHash()))
        return graph::SurfacePtr(kept);
    if (rscobj) {
        const cxml::Element element = cxml::util::FindChildElement(
            rscobj->GetTableElement(resource::TableType_Texture), "texture", "id", id.GetIDHash());
        if (element) return GetTexture(element);
    }
    if (IsCommonResource()) return graph::SurfacePtr();
    return PluginHost::GetCommonTexture(id);
}

// Gets a texture's raw bytes in one of two ways. From a loaded buffer, `owned` stays null and the
// caller has nothing to free. From the file, the bytes are read into a new block, returned in
// `owned` as well, which the caller must pass to FreeTextureBytes.
bool Plugin::TextureBytes(const cxml::Element& node, const void** addr, size_t* size,
                          void** owned) const {
    *owned = nullptr;
    uint32_t type = 0;
    if (resource_data || texture_table_loaded) {
        void* data = nullptr;
        if (rscobj->GetTextureFromBuffer(node, &data, size, &type) != 0 || !data) return false;
        *addr = data;
        return true;
    }
    cxml::File file;
    if (rscobj->GetTextureFromFile(node, &file, size, &type) != 0 || *size == 0) return false;
    // FreeTextureBytes works out the heap again from the same expression, as only the address is
    // handed out. The two must stay alike, and the heaps must not change in between.
    const Block block = Allocate(*size, decode_heap ? decode_heap : private_heap, nullptr);
    if (!block.addr) return false;
    bool reopened = false;
    // A closed resource file is opened by name for this read and closed again after it; one that
    // was already open is left open.
    if (!rscobj->rscfp || !rscobj->rscfp->IsOpened()) {
        rscobj->rscfp = resource::OpenResourceFile(rscobj->GetFileName());
        reopened = static_cast<bool>(rscobj->rscfp);
    }
    const bool read = rscobj->rscfp && file.Load(rscobj->rscfp, block.addr, *size) >= 0;
    if (reopened) rscobj->rscfp->Close();
    if (!read) {
        // A failed read is not decoded: what the buffer holds is no image.
        Free(block);
        return false;
    }
    *addr = block.addr;
    *owned = block.addr;
    return true;
}

// Null, as left by the in-memory case, is accepted and ignored.
void Plugin::FreeTextureBytes(void* owned) const {
    Free({owned, decode_heap ? decode_heap : private_heap});
}

graph::SurfacePtr Plugin::GetTexture(const cxml::Element& node) {
    const char* element_name = node.GetName();
    if (!rscobj || !element_name || std::strcmp(element_name, "texture") != 0)
        return graph::SurfacePtr();
    uint32_t value = 0;
    cxml::util::GetIDHash(node, "id", &value);
    if (graph::Surface* kept = GetNodeEntity_Surface(value)) return graph::SurfacePtr(kept);
    const void* bytes = nullptr;
    size_t size = 0;
    void* owned = nullptr;
    if (!TextureBytes(node, &bytes, &size, &owned)) return graph::SurfacePtr();
    const char* compress = nullptr;
    uint32_t compress_len = 0;
    // Only the exact value "on" marks compressed data; "ON" or "true" is read as uncompressed.
    const bool compressed =
        cxml::util::GetString(node, "compress", &compress, &compress_len) == 0 && compress &&
        compress_len == 2 && std::strncmp(compress, "on", 2) == 0;
    int32_t origsize = 0;
    if (compressed) cxml::util::GetInt(node, "origsize", &origsize);
    // A missing or non-positive origsize is passed as 0, which LoadTexture refuses for compressed
    // data, since it could not size the output buffer.
    graph::SurfacePtr surface =
        LoadTexture(bytes, size, 0, compressed, compressed && origsize > 0 ? size_t(origsize) : 0);
    FreeTextureBytes(owned);
    if (!surface) return surface;
    // Without this option nothing is filed, so the next request for the same element reads and
    // decodes it again.
    if (option & Option_RememberSurface) SetNodeEntity_Surface(value, surface.get());
    return surface;
}

graph::SurfacePtr Plugin::LoadTexture(const void* addr, size_t size, uint32_t, bool is_compressed,
                                      size_t origsize) {
    graph::Surface::LoadOption load_option;
    load_option.decode_heap = decode_heap;
    if (!is_compressed)
        return graph::Surface::Load(surface_pool, const_cast<void*>(addr), (long long)size,
                                    &load_option);
    // origsize is the room set aside for the decompressed image, so it must be known before
    // decompressing.
    if (origsize == 0) return graph::SurfacePtr();
    const Block block = Allocate(origsize, decode_heap, nullptr);
    if (!block.addr) return graph::SurfacePtr();
    const int length = compress::Decompress(block.addr, unsigned(origsize), addr, unsigned(size),
                                            compress::DecompressType_Zlib);
    // A failed decompression gives a negative code, never a length.
    graph::SurfacePtr surface;
    // The length that was actually decompressed is passed on, not origsize, so unused room at the
    // end of the block is not taken for image data.
    if (length > 0) surface = graph::Surface::Load(surface_pool, block.addr, length, &load_option);
    Free(block);
    return surface;
}

// Returns 0 when the plugin's own resource has the sound. Otherwise the common resource is asked
// with the same outputs and its result is returned; the common plugin returns its own failure
// instead.
int32_t Plugin::GetSound(const IDParam& id, void** addr1, size_t* size1, void** addr2,
                         size_t* size2, uint32_t* type) const {
    const int32_t result =
        rscobj ? rscobj->GetSoundFromBuffer(id.GetIDHash(), addr1, size1, addr2, size2, type) : -1;
    if (result == 0 || IsCommonResource()) return result;
    return PluginHost::GetCommonSound(id, addr1, size1, addr2, size2, type);
}

void Plugin::SetLocale(Locale new_locale) {
    if (!rscobj) return;
    // A negative locale means "the host's": it is resolved here, to Locale_JP when there is no
    // host, so that `locale` holds the resolved value.
    if (static_cast<int32_t>(new_locale) < 0) {
        const PluginHost* host = PluginHost::Current();
        new_locale = host ? host->GetLocale() : Locale_JP;
    }
    locale = new_locale;
    rscobj->SetLocale(new_locale);
}

// Loads an image file as a texture of this plugin under the given id. Returns 0 only once the
// surface is loaded and filed; an unknown suffix, an empty file, a short read or a failed load
// gives -1 and files nothing.
int32_t Plugin::AddResourceTexture(const IDParam& id, const char* path, const char* src) {
    if (!path || !src) return -1;
    const int32_t kind = SuffixKind(path);
    if (kind < 0) return -1;
    quv::FilePtr file = resource::OpenResourceFile(path);
    if (!file) return -1;
    const int64_t size = file->GetFileSize();
    int32_t result = -1;
    if (size > 0) {
        const Block block = Allocate(size_t(size), private_heap, nullptr);
        const bool read = block.addr && file->Read(block.addr, size_t(size)) == size;
        file->Close();
        if (read) {
            if (graph::SurfacePtr surface =
                    LoadTexture(block.addr, size_t(size), uint32_t(kind), false, 0)) {
                // The table takes its own reference, so the surface outlives the local SurfacePtr.
                // It is filed whether or not Option_RememberSurface is set.
                SetNodeEntity_Surface(id.GetIDHash(), surface.get());
                // Keeps the id with its text, from which GetResourceTextures lists the texture
                // without needing a debug symbol.
                SetNodeEntity_AddTexture(id, {id, src, uint32_t(kind)});
                result = 0;
            }
        }
        Free(block);
    }
    return result;
}

// An id counts as registered if the resource knows it by text or by hash, if an open page or a
// widget within one bears it, or if it names a style or an added texture.
bool Plugin::IsRegisteredID(const IDParam& id) const {
    if (rscobj &&
        (rscobj->IsRegisteredID(id.GetID().c_str(), 0) || rscobj->IsRegisteredID(id.GetIDHash())))
        return true;
    for (const auto& [value, page] : widget_table) {
        // Closed pages remain in the table as null.
        if (!page) continue;
        if (page->m_name.GetIDHash() == id.GetIDHash() || page->FindChild(id, 0) != nullptr)
            return true;
    }
    return style_param_manager.FindParam(id) != nullptr || GetNodeEntity_AddTexture(id) != nullptr;
}

// Turns a hash back into its text. Callers must have checked rscobj first. On failure `text` is
// left as it was and the non-zero code is returned.
int32_t Plugin::DebugSymbolText(uint32_t value, quv::string* text) const {
    std::string found;
    const int32_t r =
        rscobj->GetStringFromDebugSymbol(value, resource::DebugSymbolTarget_IDName, found);
    if (r == 0) *text = found;
    return r;
}

// Lists the pages of the resource that have a debug symbol, then the open pages made by code. The
// result is the code of the last symbol lookup: if the second of two pages has no symbol, the
// first is still listed and that code is returned.
int32_t Plugin::GetResourcePages(std::vector<quv::string>* page_ids) const {
    if (!page_ids) return -1;
    int32_t last = 0;
    if (rscobj) {
        const cxml::Element table = rscobj->GetTableElement(resource::TableType_Page);
        for (cxml::Element e = table ? table.GetFirstChild() : cxml::Element(); e;
             e = e.GetNextSibling()) {
            uint32_t value = 0;
            if (cxml::util::GetIDHash(e, "id", &value) != 0) continue;
            quv::string text;
            last = DebugSymbolText(value, &text);
            if (last == 0) page_ids->push_back(text);
        }
    }
    for (const auto& [text, page] : create_page_table)
        if (page) page_ids->push_back(text);
    return last;
}

int32_t Plugin::GetOpenedPages(std::vector<quv::string>* page_ids) const {
    if (!page_ids) return -1;
    int32_t last = 0;
    const PluginHost* host = PluginHost::Current();
    if (host && host->GetEnvironmentInstance() && rscobj) {
        const uint32_t mark = IDParam::ID2IDHash(name);
        for (ui::Widget* w : host->GetEnvironmentInstance()->GetScenes()) {
            if (!w || !w->IsInherit(ui::Scene::TypeName())) continue;
            // The environment holds scenes of other plugins too; only those marked with this
            // plugin's name hash are taken.
            if (static_cast<ui::Scene*>(w)->GetNotation() != mark) continue;
            quv::string text;
            last = DebugSymbolText(w->m_name.GetIDHash(), &text);
            if (last == 0) page_ids->push_back(text);
        }
    }
    for (const auto& [text, page] : create_page_table)
        if (page) page_ids->push_back(text);
    return last;
}

int32_t Plugin::GetResourceStyles(const char* widget_type,
                                  std::vector<quv::string>* style_ids) const {
    if (!style_ids) return -1;
    int32_t last = 0;
    const quv::string wanted = widget_type ? StyleTypeName(widget_type) : quv::string();
    for (auto it = style_param_manager.Begin(); it != style_param_manager.End(); it++) {
        // The walk covers styles of every type, so a given widget type keeps only ids that are
        // also found under that type's name. A null widget_type keeps them all.
        if (widget_type && !style_param_manager.FindParam(wanted.c_str(), it.GetId())) continue;
        if (!rscobj) continue;
        quv::string text;
        last = DebugSymbolText(it.GetId().GetIDHash(), &text);
        if (last == 0) style_ids->push_back(text);
    }
    return last;
}

// Lists the textures held at the moment, not all that the resource contains: an element appears
// only once its surface has been remembered, and no longer after ReleaseSurfaces.
int32_t Plugin::GetResourceTextures(std::vector<quv::string>* texture_ids) const {
    if (!texture_ids) return -1;
    int32_t last = 0;
    for (const auto& [value, surface] : surface_table) {
        if (!surface) continue;
        if (const AddTextureInfo* added = GetNodeEntity_AddTexture(IDParam(value))) {
            texture_ids->push_back(added->id.GetID());
        } else if (rscobj) {
            quv::string text;
            last = DebugSymbolText(value, &text);
            if (last == 0) texture_ids->push_back(text);
        }
    }
    return last;
}

}  // namespace quv
