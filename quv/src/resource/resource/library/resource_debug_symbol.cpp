// The debug name file beside a resource: identifier hashes mapped back to their texts.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "resource/io/heap_seam.h"
#include "resource/resource/library/resource_obj.h"

namespace quv::resource {
namespace {

constexpr size_t kKeyDigits = 8;
constexpr size_t kKeyStart = 4;
constexpr size_t kValueStart = 16;
constexpr size_t kValueMax = 511;  // the value text holds 512 bytes with its terminator

// Stores the entry of one line (without its LF); lines too short to hold a key are skipped.
void ReadEntryLine(std::string_view line, std::map<uint32_t, std::string>& map) {
    if (line.empty() || line[0] != 'k' || line.size() < kKeyStart + kKeyDigits) return;
    char key[kKeyDigits + 1] = {};
    std::memcpy(key, line.data() + kKeyStart, kKeyDigits);
    const auto hash = static_cast<uint32_t>(std::strtoul(key, nullptr, 16));
    std::string_view value;
    if (line.size() > kValueStart) {
        value = line.substr(kValueStart);
        // The CR before the LF is not part of the value.
        if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    }
    map[hash] = std::string(value.substr(0, kValueMax));
}

}  // namespace

int32_t ResourceObj::LoadDebugSymbol(const char* name) {
    std::string path = name ? name : "";
    if (path.size() < 3) return kErrorFile;
    path.replace(path.size() - 3, 3, "rcd");
    const bool system_device = path.rfind("vs0:", 0) == 0;
    quv::FilePtr fp = OpenResourceFile(path.c_str());
    if (!fp) return system_device ? 0 : kErrorFile;
    const int64_t size = fp->GetFileSize();
    if (size < 0) return kErrorFile;
    char* buf = static_cast<char*>(rsc_io::HeapRealloc(rscallocator, nullptr, size));
    if (buf == nullptr) return system_device ? 0 : kErrorNoMemory;
    if (fp->Read(buf, static_cast<size_t>(size)) != size) {
        rsc_io::HeapFree(rscallocator, buf);
        return kErrorFile;
    }
    std::string_view text(buf, static_cast<size_t>(size));
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        ReadEntryLine(text.substr(0, lf), rscd_mapdata);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    rsc_io::HeapFree(rscallocator, buf);
    fp->Close();
    return 0;
}

int32_t ResourceObj::GetStringFromDebugSymbol(uint32_t idhash, DebugSymbolTarget target,
                                              std::string& str) const {
    static constexpr std::string_view kPrefixes[] = {"id:", "src:", "type:"};
    if (rscd_mapdata.empty() || target < DebugSymbolTarget_IDName ||
        target > DebugSymbolTarget_FileType)
        return -1;
    const auto it = rscd_mapdata.find(idhash);
    if (it == rscd_mapdata.end()) return -1;
    const std::string_view prefix = kPrefixes[target];
    std::string_view rest = it->second;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view field = rest.substr(0, comma);
        if (field.substr(0, prefix.size()) == prefix) {
            str = std::string(field.substr(prefix.size()));
            return 0;
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return -1;
}

}  // namespace quv::resource
