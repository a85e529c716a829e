// Reading font descriptions into the writer's records, and the damage they ask for.
#include "font_description.h"

#include <map>
#include <sstream>

namespace pgfgen {

namespace {

// Each line of the description is split into a directive and its values, and the results gather in
// one Font that is written only after the last line. Hex and Number convert single words, Fields
// collects key=value words into a map, and ImageFrom turns such a map into a bitmap. Shadows and
// damage wait in side containers: shadows join their glyphs before writing, damage changes the
// bytes afterwards. A bad line ends the reading at once, with its number in the message.
struct Parser {
    std::string* error;
    int line = 0;

    // Returns false so that a caller can store the message and report failure in one return
    // statement.
    bool Fail(const std::string& what) {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
};

bool Hex(const std::string& text, uint32_t* value) {
    try {
        // The count of characters read must match the whole word, so "41G" is refused although its
        // first two digits parse. An empty or out-of-range word throws and also ends as false. The
        // value may already be overwritten when the result is false.
        size_t used;
        *value = static_cast<uint32_t>(std::stoul(text, &used, 16));
        return used == text.size();
    } catch (...) {
        return false;
    }
}

bool Number(const std::string& text, int32_t* value) {
    try {
        size_t used;
        *value = std::stoi(text, &used, 10);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// key=value words after the code.
bool Fields(std::istringstream& in, std::map<std::string, std::string>* out) {
    std::string word;
    while (in >> word) {
        // Only the first '=' splits a word, so the value may contain others. A key given twice
        // keeps its last value, and a word without '=' fails the directive.
        size_t eq = word.find('=');
        if (eq == std::string::npos) return false;
        (*out)[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return true;
}

bool ImageFrom(const std::map<std::string, std::string>& f, Image* image, Parser& p) {
    int32_t v;
    // A missing key and a value that is not a decimal number both yield the fallback.
    auto number = [&](const char* key, int32_t fallback) {
        auto it = f.find(key);
        if (it == f.end()) return fallback;
        return Number(it->second, &v) ? v : fallback;
    };
    image->width = static_cast<uint32_t>(number("w", 0));
    image->height = static_cast<uint32_t>(number("h", 0));
    image->left = number("left", 0);
    image->top = number("top", 0);
    image->compressMode = number("mode", 0);
    auto pixels = f.find("pixels");
    std::string hex = pixels == f.end() ? "" : pixels->second;
    // One digit stands for one pixel, so w=3 h=2 needs exactly six digits. With w, h and pixels
    // all left out, 0 equals 0 and the image is simply empty.
    if (hex.size() != image->width * image->height)
        return p.Fail("pixels must give w x h hexadecimal levels");
    for (char c : hex) {
        uint32_t level;
        if (!Hex(std::string(1, c), &level)) return p.Fail("pixels must be hexadecimal");
        image->pixels.push_back(static_cast<uint8_t>(level));
    }
    return true;
}

}  // namespace

std::vector<uint8_t> WriteDescribedFont(const std::string& description, std::string* error) {
    Font font;
    std::vector<std::pair<std::string, std::vector<uint32_t>>> damage;
    // Keyed by code and joined to the glyphs after the last line, so a shadow may be described
    // before or after its glyph.
    std::map<uint16_t, Image> shadows;
    Parser p{error};
    auto fail = [&](const std::string& what) {
        p.Fail(what);
        return std::vector<uint8_t>();
    };
    std::istringstream lines(description);
    std::string text;
    while (std::getline(lines, text)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the
        // description's own lines, starting at 1.
        ++p.line;
        if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream in(text);
        std::string word;
        if (!(in >> word)) continue;
        std::string a, b;
        uint32_t x = 0, y = 0;
        int32_t n = 0;
        if (word == "version" || word == "size" || word == "boundary" || word == "padding" ||
            word == "palettes" || word == "maxjamo") {
            if (!(in >> a) || !Number(a, &n)) return fail(word + " needs a number");
            if (word == "version") font.version = static_cast<uint16_t>(n);
            if (word == "size") font.charSizeH64 = font.charSizeV64 = static_cast<uint32_t>(n);
            if (word == "boundary") font.blockBoundary = static_cast<uint16_t>(n);
            if (word == "padding") font.padding = static_cast<uint8_t>(n);
            if (word == "palettes") font.paletteMask = static_cast<uint32_t>(n);
            if (word == "maxjamo") font.numMaxJamoPair = static_cast<uint16_t>(n);
        } else if (word == "range" || word == "packing" || word == "jamo") {
            // The second value is hexadecimal for a range but a decimal count for packing and
            // jamo: "packing 20 20" covers twenty codes, 0x20 to 0x33.
            if (!(in >> a >> b) || !Hex(a, &x) || !(word == "range" ? Hex(b, &y) : Number(b, &n)))
                return fail(word + " needs two values");
            if (word == "range") {
                font.startCode = static_cast<uint16_t>(x);
                font.endCode = static_cast<uint16_t>(y);
            } else {
                Region r{static_cast<uint16_t>(x), static_cast<uint16_t>(n)};
                (word == "packing" ? font.packing : font.jamo).push_back(r);
            }
        } else if (word == "shadowowner") {
            if (!(in >> a) || !Hex(a, &x)) return fail("shadowowner needs a code");
            font.shadowOwners.push_back(static_cast<uint16_t>(x));
        } else if (word == "glyph" || word == "composed" || word == "shadow") {
            std::map<std::string, std::string> f;
            if (!(in >> a) || !Hex(a, &x) || !Fields(in, &f))
                return fail(word + " needs a code and key=value fields");
            if (word == "shadow") {
                // ImageFrom has already stored the message with its line number, so only the empty
                // result is returned here.
                if (!ImageFrom(f, &shadows[static_cast<uint16_t>(x)], p)) return {};
                continue;
            }
            Glyph g;
            g.code = static_cast<uint16_t>(x);
            if (word == "composed") {
                uint32_t w = 0, h = 0;
                int32_t v;
                if (f.count("w") && Number(f["w"], &v)) w = static_cast<uint32_t>(v);
                if (f.count("h") && Number(f["h"], &v)) h = static_cast<uint32_t>(v);
                // The composed glyph has no pixels of its own, but ImageFrom insists on w x h
                // digits. Zeros satisfy it, eight of them for w=4 h=2, and replace any pixels
                // given on the line.
                f["pixels"] = std::string(w * h, '0');
                std::istringstream parts(f["parts"]);
                std::string part;
                while (std::getline(parts, part, ','))
                    if (Hex(part, &y)) g.components.push_back(static_cast<uint16_t>(y));
                if (g.components.empty()) return fail("composed needs parts");
            }
            if (!ImageFrom(f, &g.image, p)) return {};
            auto value = [&](const char* key, int32_t fallback) {
                int32_t v;
                return f.count(key) && Number(f[key], &v) ? v : fallback;
            };
            // Metrics are in 64ths of a pixel while the image box is in whole pixels, so w=10
            // gives a width of 640. Only the first element of each bearing is derived here; the
            // second keeps the Glyph's default.
            g.rect[0] = static_cast<int32_t>(g.image.width * 64);
            g.rect[1] = static_cast<int32_t>(g.image.height * 64);
            g.bearingX[0] = g.image.left * 64;
            g.bearingY[0] = g.image.top * 64;
            // Without an explicit advance the glyph advances by exactly its bitmap width.
            g.advance[0] = value("advance", static_cast<int32_t>(g.image.width * 64));
            g.advance[1] = value("vadvance", 0);
            g.kinsokuL = static_cast<uint32_t>(value("kinsokul", 0));
            g.kinsokuR = static_cast<uint32_t>(value("kinsokur", 0));
            g.category = static_cast<uint32_t>(value("category", 0));
            g.shadowIndex = static_cast<uint32_t>(value("shadowindex", 0));
            font.glyphs.push_back(std::move(g));
        } else if (word == "damage") {
            std::vector<uint32_t> args;
            if (!(in >> a)) return fail("damage needs a kind");
            while (in >> b) {
                if (!Hex(b, &x)) return fail("damage values are hexadecimal");
                args.push_back(x);
            }
            // The argument counts are settled here because the loop that applies the damage
            // indexes args[0] and args[1] without looking at the size.
            if ((a == "truncate" && args.size() != 1) || (a == "byte" && args.size() != 2) ||
                (a != "truncate" && a != "byte"))
                return fail("damage truncate N or damage byte OFFSET VALUE");
            damage.emplace_back(a, args);
        } else {
            return fail("unknown directive " + word);
        }
    }
    for (Glyph& g : font.glyphs) {
        // A shadow whose code matches no glyph is left out of the font without an error.
        auto s = shadows.find(g.code);
        if (s == shadows.end()) continue;
        g.hasShadow = true;
        g.shadow = s->second;
    }
    std::vector<uint8_t> bytes;
    // Write throws when a glyph record outgrows its size field. That message carries no line
    // number, since it arises after all lines are read.
    try {
        bytes = Write(font).bytes;
    } catch (const std::exception& e) {
        *error = e.what();
        return {};
    }
    // Damage is applied in the order described, so a truncation limits the byte changes after it.
    // Offsets at or past the current end are ignored: after "truncate 10" sixteen bytes remain,
    // and "byte 10 FF" changes nothing.
    for (const auto& [kind, args] : damage) {
        if (kind == "truncate" && args[0] < bytes.size()) bytes.resize(args[0]);
        if (kind == "byte" && args[0] < bytes.size())
            bytes[args[0]] = static_cast<uint8_t>(args[1]);
    }
    return bytes;
}

}  // namespace pgfgen
