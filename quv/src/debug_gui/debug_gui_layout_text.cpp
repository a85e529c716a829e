// The layout file's text: written from the windows' records, and parsed whole before use.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "common/string_format.h"
#include "common/tokenizer.h"
#include "debug_gui/debug_gui_layout.h"

namespace quv::graph::debug_gui {

namespace {

quv::string Quoted(const quv::string& text) {
    return "\"" + text + "\"";
}

// Six significant digits as C's "%g" gives them (1234567 is "1.23457e+06"); the framework's own
// formatter writes %g in fixed point, so only zeros, infinities and NaN go through ToString.
quv::string OffsetText(float value) {
    if (value == 0.0f || !std::isfinite(value)) return common::ToString(value, false, true, true);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// The value of a whole finite number written in decimal, as the saved offsets are. The value is
// the one that was checked: another reading of the same digits (a zero with a huge exponent
// overflowing to NaN, say) could differ from it.
std::optional<float> WholeNumber(const quv::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    // strtod also takes hexadecimal, "inf" and "nan"; the file holds only decimal digits.
    if (text.find_first_of("xXiInN") != quv::string::npos) return std::nullopt;
    if (!std::isfinite(value) || std::floor(value) != value || std::fabs(value) > 3.0e38) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

class LayoutParser {
public:
    explicit LayoutParser(const quv::string& text) : text_(text), tok_(text) {
        tok_.addSeparatorChars(" ,=\t\n\r");
    }

    LayoutParse run() {
        const size_t nul = text_.find('\0');
        if (nul != quv::string::npos) return fail(nul, "NUL byte in the file");
        bool opened = false;
        bool closed = false;
        while (!tok_.isDone()) {
            ++tok_;
            if (tok_ == "<session>") opened = true;
            if (tok_ == "</session>") closed = true;
            if (tok_ != "<group") continue;
            if (result_.m_records.size() == kMaxLayoutGroups) {
                return fail(tok_.location()._pos, "more than 1000 groups");
            }
            if (!read_group()) return result_;
        }
        if (!opened) return fail(text_.size(), "no <session>");
        if (!closed) return fail(text_.size(), "no </session>");
        result_.m_ok = true;
        return std::move(result_);
    }

private:
    // Reads the attributes of one "<group" up to its "/>".
    bool read_group() {
        const size_t start = tok_.location()._pos;
        LayoutRecord record;
        bool named = false;
        while (true) {
            ++tok_;
            if (tok_.isDone()) {
                fail(start, "<group without />");
                return false;
            }
            if (tok_ == "/>") break;
            if (tok_ == "label") {
                if (!quoted(&record.m_name)) return false;
                if (record.m_name.size() > kMaxLayoutLabel) {
                    fail(tok_.location()._pos, "label longer than 255 bytes");
                    return false;
                }
                named = !record.m_name.empty();
            } else if (tok_ == "dx" || tok_ == "dy") {
                const bool is_x = tok_ == "dx";
                quv::string number;
                if (!quoted(&number)) return false;
                const std::optional<float> value = WholeNumber(number);
                if (!value) {
                    fail(tok_.location()._pos,
                         is_x ? "dx is not a whole number" : "dy is not a whole number");
                    return false;
                }
                (is_x ? record.m_dx : record.m_dy) = *value;
            } else if (tok_ == "collapsed") {
                quv::string flag;
                if (!quoted(&flag)) return false;
                record.m_collapsed = flag == "true";
            }
        }
        if (named) result_.m_records.push_back(std::move(record));
        return true;
    }

    bool quoted(quv::string* out) {
        const size_t at = tok_.location()._pos;
        tok_.nextString();
        if (tok_.isDone()) {
            fail(at, "unclosed quote");
            return false;
        }
        *out = tok_.word();
        return true;
    }

    LayoutParse fail(size_t pos, const char* fault) {
        result_.m_ok = false;
        result_.m_fault = fault;
        result_.m_fault_line =
            1 + static_cast<unsigned>(
                    std::count(text_.begin(), text_.begin() + std::min(pos, text_.size()), '\n'));
        result_.m_records.clear();
        return result_;
    }

    const quv::string& text_;
    common::Tokenizer tok_;
    LayoutParse result_;
};

}  // namespace

quv::string FormatLayout(const std::vector<LayoutRecord>& records) {
    quv::string text = "<!-- local debug_gui:: settings -->\n\n<session>\n";
    for (const LayoutRecord& r : records) {
        text += "\t<group";
        text += " label=" + Quoted(r.m_name);
        text += " dx=" + Quoted(OffsetText(r.m_dx));
        text += " dy=" + Quoted(OffsetText(r.m_dy));
        text += " collapsed=" + Quoted(r.m_collapsed ? "true" : "false");
        text += " />\n";
    }
    text += "</session>\n";
    return text;
}

LayoutParse ParseLayout(const quv::string& text) {
    return LayoutParser(text).run();
}

}  // namespace quv::graph::debug_gui
