// The reader's XML reader against pugixml: preprocess (parse) in place and walk every element
// and attribute of a 1 MiB generated UI description.
#include <benchmark/benchmark.h>

#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Fp/FpXml/FpXmlParser.h"
#include "ratio_reporter.h"

namespace {

// Compares parsing a generated document in place and then visiting all of its elements, with
// FpXmlParser and with pugixml. The text grows by whole gadget blocks until it reaches 1 MiB, so
// it ends slightly above that and stays well formed. Each pass copies it afresh, since parsing
// alters the buffer, and the copy is timed on both sides. The walks add up the lengths of tag
// names, attribute values and text, which forces each of them to be read.
const std::string& Description() {
    static const std::string text = [] {
        std::string s = "<?xml version=\"1.0\"?>\n<ui>\n";
        for (int gadget = 0; s.size() < (1u << 20); ++gadget) {
            s += "  <gadget name=\"menu_" + std::to_string(gadget) +
                 "\" type=\"carousel\" x=\"12\" y=\"40\" width=\"456\" height=\"200\">\n";
            for (int i = 0; i < 6; ++i)
                s += "    <renderer kind=\"text\" colour=\"0xFF80C0FF\" size=\"16.5\">Item &amp; " +
                     std::to_string(i) + "</renderer>\n";
            s += "    <listener event=\"select\" target=\"detail\"/>\n  </gadget>\n";
        }
        return s + "</ui>\n";
    }();
    return text;
}

// Walks depth first without recursion, using the parser's own position. Each child found is
// measured and then entered; when a level has no more children the walk steps out and goes on with
// the next sibling. depth counts the levels entered, so the walk ends at its starting element
// instead of climbing above it.
size_t WalkOurs(FpXmlParser& parser) {
    size_t sum = 0;
    int depth = 0;
    for (;;) {
        if (parser.FindNextChildElement(nullptr)) {
            sum += std::strlen(parser.GetChildTagName());
            while (parser.FindChildAttribute(nullptr))
                sum += std::strlen(parser.GetChildAttributeValue());
            if (const char* text = parser.GetChildDataText()) sum += std::strlen(text);
            parser.IntoElement();
            ++depth;
        } else if (depth > 0 && parser.OutOfElement()) {
            --depth;
        } else {
            return sum;
        }
    }
}

size_t WalkPugi(const pugi::xml_node& node) {
    size_t sum = 0;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        sum += std::strlen(child.name());
        for (const pugi::xml_attribute& a : child.attributes()) sum += std::strlen(a.value());
        // Only text that comes first in the element counts. A renderer holding "Item & 0" adds 8
        // for its name, 4 + 10 + 4 for its attributes and 8 for the unescaped text, 34 in all.
        if (child.first_child().type() == pugi::node_pcdata)
            sum += std::strlen(child.child_value());
        sum += WalkPugi(child);
    }
    return sum;
}

void Xml_ours(benchmark::State& state) {
    const std::string& text = Description();
    std::vector<char> buffer(text.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        FpXmlParser parser;
        if (!parser.SetXmlData(buffer.data(), unsigned(buffer.size()), false))
            state.SkipWithError("parse");
        // Places the parser on ui before the walk, the same element WalkPugi starts from.
        parser.FindElement("ui");
        benchmark::DoNotOptimize(WalkOurs(parser));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void Xml_reference(benchmark::State& state) {
    const std::string& text = Description();
    std::vector<char> buffer(text.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        pugi::xml_document document;
        if (!document.load_buffer_inplace(buffer.data(), buffer.size()))
            state.SkipWithError("parse");
        benchmark::DoNotOptimize(WalkPugi(document.child("ui")));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(Xml_ours)->Name("XmlPreprocessAndWalk_1MiB/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Xml_reference)
    ->Name("XmlPreprocessAndWalk_1MiB/reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
