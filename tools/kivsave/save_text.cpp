// Save images from text and back.
#include "save_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kivsave {

namespace {

// Converts between directive lines and save images. BuildFromText collects the values of all lines
// into local variables and calls the builder for the kind only at the end, so directives may come
// in any order and a bad line leaves the output untouched. DumpToText checks an image's length
// before reading its words and prints directives in the same form. Number accepts a word only if
// strtoll consumes all of it; base 0 makes "0x10" 16 and "010" 8.
bool Number(const std::string& word, int64_t& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 0);
    return *end == '\0';
}

}  // namespace

bool BuildFromText(const std::string& kind, const std::string& text, Bytes& out,
                   std::string& error) {
    std::vector<std::pair<uint32_t, int32_t>> pairs;
    std::vector<int32_t> values;
    std::vector<SysmType> types;
    std::vector<BinMetaEntry> entries;
    // These defaults stand when the text has no such directive, so an empty text still builds an
    // image. The -1 lets BuildBinMeta count the entries itself.
    int64_t mark = 7, id = 0, version = 1, count = -1;
    uint32_t sizes[5] = {};

    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut is made at the first '#' anywhere in the line, so a name or URL cannot contain
        // one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        int64_t a = 0, b = 0;
        bool ok = false;
        // Each branch tests the kind as well as the directive, so a directive of another kind, or
        // one with the wrong number of words, leaves ok false and is reported below.
        if (kind == "options" && w.size() == 2 && Number(w[1], b)) {
            // A word that starts with "0x" but is not a whole number, such as "0xyz", is hashed as
            // a name.
            const bool hex = w[0].rfind("0x", 0) == 0 && Number(w[0], a);
            pairs.push_back({hex ? uint32_t(a) : KeyOf(w[0]), int32_t(b)});
            ok = true;
        } else if (kind == "rel1" && w[0] == "mark" && w.size() == 2) {
            ok = Number(w[1], mark);
        } else if (kind == "rel1" && w[0] == "values") {
            ok = true;
            // Values are appended, so several "values" lines add up to one list, whereas a second
            // "mark" replaces the first.
            for (size_t i = 1; i < w.size() && ok; ++i)
                if ((ok = Number(w[i], a))) values.push_back(int32_t(a));
        } else if (kind == "sysm" && w[0] == "id" && w.size() == 2) {
            ok = Number(w[1], id);
        } else if (kind == "sysm" && w[0] == "type" && (w.size() == 3 || w.size() == 4)) {
            ok = Number(w[2], a) && (w.size() == 3 || Number(w[3], b));
            // Only the low 8 bits of FILL are kept, so 0x1FF fills with 0xFF; without FILL the
            // block is zero.
            if (ok) types.push_back({w[1], uint32_t(a), uint8_t(w.size() == 4 ? b : 0)});
        } else if ((kind == "header" || kind == "binmeta") && w[0] == "version" && w.size() == 2) {
            ok = Number(w[1], version);
        } else if (kind == "header" && w[0] == "sizes" && w.size() == 6) {
            ok = true;
            for (int i = 0; i < 5 && ok; ++i)
                if ((ok = Number(w[i + 1], a))) sizes[i] = uint32_t(a);
        } else if (kind == "binmeta" && w[0] == "count" && w.size() == 2) {
            ok = Number(w[1], count);
        } else if (kind == "binmeta" && w[0] == "entry" && w.size() == 3) {
            ok = Number(w[2], a);
            if (ok) entries.push_back({w[1], uint32_t(a)});
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\" as " + kind;
            return false;
        }
    }
    if (kind == "options")
        out = BuildOptions(pairs);
    else if (kind == "rel1")
        out = BuildRel1(uint32_t(mark), values);
    else if (kind == "sysm")
        out = BuildSysm(uint32_t(id), types);
    else if (kind == "header")
        out = BuildHeader(uint32_t(version), sizes);
    else if (kind == "binmeta")
        out = BuildBinMeta(uint32_t(version), entries, count);
    else {
        // Reached only when the text has no directives; otherwise an unknown kind already fails at
        // its first directive line.
        error = "unknown kind \"" + kind + "\" (options, rel1, sysm, header, binmeta)";
        return false;
    }
    return true;
}

bool DumpToText(const std::string& kind, const Bytes& bytes, std::string& out) {
    std::ostringstream text;
    char line[96];
    if (kind == "options") {
        // A key of 0 marks the start of the zero padding and ends the list. The length test must
        // come first, as it guards both reads of the pair.
        for (size_t at = 0; at + 8 <= bytes.size() && ReadWord(&bytes[at]); at += 8) {
            std::snprintf(line, sizeof line, "0x%08X %d\n", ReadWord(&bytes[at]),
                          int32_t(ReadWord(&bytes[at + 4])));
            text << line;
        }
    } else if (kind == "rel1") {
        // The mark and eleven values take 12 words, or 48 bytes; the rest of the file is neither
        // needed nor shown.
        if (bytes.size() < 48) return false;
        text << "mark " << ReadWord(bytes.data()) << "\nvalues";
        for (int i = 1; i <= 11; ++i) text << ' ' << int32_t(ReadWord(&bytes[4 * i]));
        text << '\n';
    } else if (kind == "sysm") {
        if (bytes.size() < 8) return false;
        const uint32_t count = ReadWord(&bytes[4]);
        // The 64-bit product keeps a huge count from wrapping: 0x15555556 * 12 would be 8 in 32
        // bits and pass for a tiny image. Only the table is checked, since the blocks are not
        // read; a dump therefore carries no fill values.
        if (bytes.size() < 8 + 12ull * count) return false;
        std::snprintf(line, sizeof line, "id 0x%08X\n", ReadWord(bytes.data()));
        text << line;
        for (uint32_t i = 0; i < count; ++i) {
            // A stored name may fill all 8 bytes without a NUL, so its length is bounded by the
            // field.
            const uint8_t* entry = &bytes[8 + 12 * i];
            text << "type "
                 << std::string(reinterpret_cast<const char*>(entry),
                                strnlen(reinterpret_cast<const char*>(entry), 8))
                 << ' ' << ReadWord(entry + 8) << '\n';
        }
    } else if (kind == "header") {
        if (bytes.size() < kHeaderSize) return false;
        text << "version " << ReadWord(bytes.data()) << "\nsizes";
        for (int i = 1; i <= 5; ++i) text << ' ' << ReadWord(&bytes[4 * i]);
        text << '\n';
    } else if (kind == "binmeta") {
        if (bytes.size() < 8) return false;
        text << "version " << ReadWord(bytes.data()) << "\ncount " << ReadWord(&bytes[4]) << '\n';
        // Entries are read to the end of the image and not up to the stored count, so a count that
        // disagrees with them stays visible in the text.
        for (size_t at = 8; at + 4 < bytes.size();) {
            const uint32_t size = ReadWord(&bytes[at]);
            at += 4;
            std::string url;
            while (at < bytes.size() && bytes[at]) url.push_back(char(bytes[at++]));
            text << "entry " << url << ' ' << size << '\n';
            // Here at stands on the NUL, and this moves to the next multiple of 4 after it: from
            // 15 to 16, from 16 to 20. It mirrors the padding BuildBinMeta writes.
            at = (at + 4) / 4 * 4;
        }
    } else {
        return false;
    }
    out = text.str();
    return true;
}

}  // namespace kivsave
