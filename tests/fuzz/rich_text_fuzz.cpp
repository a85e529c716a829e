// Fuzz target of the rich text's markup parser: any bytes give an element list whose images,
// strings and table cells are consistent, without a crash, a leak, a hang or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "widget/w_rich_text_parser.h"

namespace {

using quv::ui::RichText;
using Parser = RichText::HtmlParser;

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    Parser parser(text, text + size, quv::math::v4(960, 544, 0, 0));
    parser.ignore_html_image_size() = size % 2 == 1;
    parser.parse();
    Parser::ElemList elems;
    Parser::ImageList images;
    parser.get(elems, images);
    for (RichText::ElemBase* e : elems) {
        switch (e->type) {
            case RichText::ElemBase::ELEM_TEXT: {
                const auto* t = static_cast<RichText::ElemText*>(e);
                Check(t->str != nullptr);
                break;
            }
            case RichText::ElemBase::ELEM_IMAGE: {
                const auto* i = static_cast<RichText::ElemImage*>(e);
                Check(i->image_index >= 0 && size_t(i->image_index) < images.size());
                break;
            }
            case RichText::ElemBase::ELEM_TABLE_DATA_BEGIN: {
                const auto* d = static_cast<RichText::ElemTableDataBegin*>(e);
                Check(d->colspan == 1 || (d->colspan >= 2 && d->column + d->colspan <= 16));
                break;
            }
            default:
                Check(e->type >= RichText::ElemBase::ELEM_BREAK &&
                      e->type <= RichText::ElemBase::ELEM_TABLE_DATA_END);
        }
        delete e;
    }
    return 0;
}
