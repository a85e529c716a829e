// Fuzz target of the debug overlay's layout parser and the word tokenizer: any bytes must give
// a parse or a fault, never a crash, an out-of-bounds read or a hang, and what parses must
// write back as a file that parses to the same windows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/tokenizer.h"
#include "debug_gui/debug_gui_layout.h"

namespace {

using quv::graph::debug_gui::FormatLayout;
using quv::graph::debug_gui::ParseLayout;

void Tokenize(const std::string& text, uint8_t mode) {
    quv::common::Tokenizer tok(text);
    tok.addSeparatorChars(" ,=\t\n\r");
    if (mode & 1) tok.addToken("/>");
    if (mode & 2) tok.addToken("<group");
    // Every step moves on or ends the scan, so the text bounds the steps.
    for (size_t steps = 0; !tok.isDone(); ++steps) {
        if (steps > 2 * text.size() + 2) std::abort();
        ++tok;
        if (mode & 4 && tok == "label") tok.nextString();
        (void)tok.word();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Tokenize(text, size ? data[0] : 0);
    const auto parse = ParseLayout(text);
    if (!parse.m_ok) {
        if (!parse.m_records.empty() || parse.m_fault_line == 0) std::abort();
        return 0;
    }
    const auto again = ParseLayout(FormatLayout(parse.m_records));
    if (!again.m_ok || again.m_records.size() != parse.m_records.size()) std::abort();
    for (size_t i = 0; i < again.m_records.size(); ++i) {
        if (again.m_records[i].m_name != parse.m_records[i].m_name ||
            again.m_records[i].m_collapsed != parse.m_records[i].m_collapsed) {
            std::abort();
        }
    }
    return 0;
}
