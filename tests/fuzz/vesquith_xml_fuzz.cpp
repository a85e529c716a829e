// Fuzz target of the reader's XML reader: any bytes preprocessed in either whitespace mode and
// walked with every cursor move and getter must give results, never a crash or a stray read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fp/FpXml/FpXmlParser.h"

namespace {

void Quiet(const char*, ...) {}
unsigned g_sink;  // read by nothing; keeps the reads alive
__attribute__((used)) unsigned* g_sinkAddress = &g_sink;

void Touch(const char* text) {
    if (text) g_sink += unsigned(std::strlen(text));
}

void ReadAll(FpXmlParser& parser) {
    Touch(parser.GetTagName());
    Touch(parser.GetDataText());
    while (parser.FindAttribute(nullptr)) {
        Touch(parser.GetAttributeName());
        g_sink += unsigned(parser.GetAttributeValueS32(0) + parser.GetAttributeValueU64(0));
        g_sink +=
            unsigned(parser.GetAttributeValueFloat(0) != 0) + parser.GetAttributeValueBool(false);
        float floats[4];
        g_sink += unsigned(parser.ReadAttributeValue(floats, 4, ','));
    }
    g_sink += unsigned(parser.GetDataU8(0) + parser.GetDataS16(0));
    int values[8];
    g_sink += unsigned(parser.ReadData(values, 8, ' '));
}

// Depth-first over every node, with a bounded number of steps.
void Walk(FpXmlParser& parser, int& budget) {
    while (budget-- > 0 && parser.FindNextChildNode(FpXmlParser::kNodeAny)) {
        Touch(parser.GetChildTagName());
        Touch(parser.GetChildDataText());
        parser.FindChildAttribute("id");
        g_sink += unsigned(parser.GetChildAttributeValueU32(0) + parser.GetChildDataS64(0));
        if (!parser.IntoElement()) break;
        ReadAll(parser);
        Walk(parser, budget);
        if (!parser.OutOfElement()) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FpXmlParser::SetErrorFunction(Quiet);
    for (bool keepWhitespace : {false, true}) {
        std::vector<char> buffer(data, data + size);
        FpXmlParser parser;
        if (!parser.SetXmlData(buffer.data(), unsigned(buffer.size()), keepWhitespace)) continue;
        int budget = 4096;
        Walk(parser, budget);
        parser.ResetPos();
        parser.FindElement("item");
        parser.FindNode(FpXmlParser::kNodeAny, "?xml", false, false);
        parser.FindChildElement(nullptr);
        parser.FindChildElement("item");
        ReadAll(parser);
    }
    return 0;
}
