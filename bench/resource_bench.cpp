// Opening a 1 MiB resource and walking every element and attribute: the CXML reader over the
// compiled file against pugixml parsing the same tree written as XML text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "cxml_writer.h"
#include "ratio_reporter.h"
#include "resource/cxml/library/cxml_document.h"
#include "resource/cxml/library/cxml_element.h"

namespace {

using kiv::rcc::CxmlAttr;
using kiv::rcc::CxmlNode;

// The same page tree as a CXML document and as XML text, grown until the CXML form holds
// about 1 MiB.
struct Sample {
    kiv::rcc::Bytes cxml;
    std::string xml;
};

// Built once, on the first call, and read-only afterwards. Both benchmarks fetch it before their
// loops, so building it is not timed. The tree has 140 pages of 40 widgets, which with the two
// outer elements makes 5,742 elements.
const Sample& GetSample() {
    static const Sample sample = [] {
        Sample s;
        CxmlNode root("resource");
        // Nodes are filled in place through the references that Add returns. Each reference is
        // finished with before its parent is given another child, so none has to survive a later
        // Add to the same parent.
        CxmlNode& pages = root.Add(CxmlNode("pagetable"));
        std::string xml = "<resource><pagetable>";
        int n = 0;
        for (int page = 0; page < 140; ++page) {
            CxmlNode& p = pages.Add(CxmlNode("page"));
            // Page hashes run from 0x1000 to 0x108B and widget hashes start at 0x100000, so the
            // two ranges never meet. The XML carries readable names instead.
            p.attrs = {CxmlAttr::IDHash("id", 0x1000 + page)};
            xml += "<page id=\"page_" + std::to_string(page) + "\">";
            // n is not reset per page, so ids and labels are unique in the whole document: page 1
            // starts at w_40 and the last widget is w_5599.
            for (int w = 0; w < 40; ++w, ++n) {
                CxmlNode& e = p.Add(CxmlNode(w % 2 ? "button" : "plane"));
                const std::string label = "label_" + std::to_string(n);
                // These six attributes must stay in step with the format string below, or the two
                // readers would no longer walk the same tree.
                e.attrs = {CxmlAttr::IDHash("id", 0x100000 + n),
                           CxmlAttr::FloatArray("pos", {float(w), float(page), 0.0f}),
                           CxmlAttr::FloatArray("size", {120.0f, 48.0f, 0.0f}),
                           CxmlAttr::FloatArray("color", {1.0f, 0.5f, 0.25f, 1.0f}),
                           CxmlAttr::Int("blend", 1),
                           CxmlAttr::String("label", label)};
                char line[256];
                // The longest line, a button with a four-digit n and a three-digit page, takes
                // about 145 characters, so nothing is cut off at 256.
                std::snprintf(line, sizeof(line),
                              "<%s id=\"w_%d\" pos=\"%d.000, %d.000, 0.000\" size=\"120.000, "
                              "48.000, 0.000\" color=\"1.000, 0.500, 0.250, 1.000\" blend=\"1\" "
                              "label=\"%s\"/>",
                              w % 2 ? "button" : "plane", n, w, page, label.c_str());
                xml += line;
            }
            xml += "</page>";
        }
        xml += "</pagetable></resource>";
        s.cxml = kiv::rcc::WriteCxml(root);
        s.xml = std::move(xml);
        return s;
    }();
    return sample;
}

// Walks depth first with a stack of its own instead of recursion. The sum has no meaning beyond
// making every name and value count towards the result, so that the reads cannot be dropped. A
// document that does not open gives 0.
uint64_t WalkCxml(const kiv::rcc::Bytes& bytes) {
    quv::cxml::Document doc;
    if (doc.CreateFromBuffer(bytes.data(), bytes.size(), false) != 0) return 0;
    uint64_t sum = 0;
    std::vector<quv::cxml::Element> stack{doc.GetDocumentElement()};
    while (!stack.empty()) {
        const quv::cxml::Element e = stack.back();
        stack.pop_back();
        sum += static_cast<unsigned char>(e.GetName()[0]);
        const uint32_t attrs = e.NumAttribute();
        for (uint32_t i = 0; i < attrs; ++i) {
            quv::cxml::Attribute a;
            e.GetAttribute(static_cast<int32_t>(i), &a);
            sum += static_cast<unsigned char>(a.GetName()[0]);
            const float* f;
            const char* s;
            uint32_t n, h;
            int32_t v;
            // Each value is fetched by the getter of its stored type and added only if the getter
            // returns 0.
            switch (a.GetType()) {
                case quv::cxml::AttributeType_FloatArray:
                    // Adds the first element and the count: a size of 120, 48, 0 adds 120 + 3 =
                    // 123.
                    if (a.GetFloatArray(&f, &n) == 0) sum += static_cast<uint64_t>(f[0]) + n;
                    break;
                case quv::cxml::AttributeType_String:
                    if (a.GetString(&s, &n) == 0) sum += n;
                    break;
                case quv::cxml::AttributeType_Int:
                    if (a.GetInt(&v) == 0) sum += v;
                    break;
                case quv::cxml::AttributeType_IDHash:
                    if (a.GetIDHash(&h) == 0) sum += h;
                    break;
                default:
                    break;
            }
        }
        // Children are pushed last to first, so the first one is popped next and the walk follows
        // document order: a, b, c are pushed as c, b, a.
        for (auto c = e.GetLastChild(); c; c = c.GetPreviousSibling()) stack.push_back(c);
    }
    return sum;
}

// The same walk in the same order as WalkCxml. Here values stay text: only the first character of
// each is read, and no number is converted, so the reference is not charged for that.
uint64_t WalkXml(const std::string& text) {
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, which leaves the shared sample unchanged for the next
    // iteration.
    if (!doc.load_buffer(text.data(), text.size())) return 0;
    uint64_t sum = 0;
    std::vector<pugi::xml_node> stack{doc.document_element()};
    while (!stack.empty()) {
        const pugi::xml_node e = stack.back();
        stack.pop_back();
        sum += static_cast<unsigned char>(e.name()[0]);
        for (const pugi::xml_attribute a : e.attributes()) {
            sum += static_cast<unsigned char>(a.name()[0]);
            sum += static_cast<unsigned char>(a.value()[0]);
        }
        for (pugi::xml_node c = e.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
    return sum;
}

void BM_CxmlOpenAndWalk(benchmark::State& state) {
    const Sample& sample = GetSample();
    // The document is created and destroyed inside the call, so opening it is timed together with
    // the walk.
    for (auto _ : state) benchmark::DoNotOptimize(WalkCxml(sample.cxml));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample.cxml.size()));
}
BENCHMARK(BM_CxmlOpenAndWalk)->Name("open_and_walk_1mib/ours")->Unit(benchmark::kMicrosecond);

void BM_PugixmlParseAndWalk(benchmark::State& state) {
    const Sample& sample = GetSample();
    for (auto _ : state) benchmark::DoNotOptimize(WalkXml(sample.xml));
    // Each side counts the bytes of its own format, so the throughput figures describe different
    // inputs. The printed ratio comes from the times alone.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sample.xml.size()));
}
BENCHMARK(BM_PugixmlParseAndWalk)
    ->Name("open_and_walk_1mib/reference")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
