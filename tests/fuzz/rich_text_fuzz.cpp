// Fuzz target of the rich text's markup parser and layouter: any bytes give an element list whose
// images, strings and table cells are consistent, and a layout over fixed text metrics that ends,
// without a crash, a leak, a hang or an out-of-bounds read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rich_text_fixed_metrics.h"
#include "widget/w_rich_text_layouter.h"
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
    for (const RichText::ElemBase* e : elems) {
        switch (e->type) {
            case RichText::ElemBase::ELEM_TEXT: {
                const auto* t = static_cast<const RichText::ElemText*>(e);
                Check(t->str != nullptr);
                break;
            }
            case RichText::ElemBase::ELEM_IMAGE: {
                const auto* i = static_cast<const RichText::ElemImage*>(e);
                Check(i->image_index >= 0 && size_t(i->image_index) < images.size());
                break;
            }
            case RichText::ElemBase::ELEM_TABLE_DATA_BEGIN: {
                const auto* d = static_cast<const RichText::ElemTableDataBegin*>(e);
                Check(d->colspan == 1 || (d->colspan >= 2 && d->column + d->colspan <= 16));
                break;
            }
            default:
                Check(e->type >= RichText::ElemBase::ELEM_BREAK &&
                      e->type <= RichText::ElemBase::ELEM_TABLE_DATA_END);
        }
    }

    // Every image answers: some with a real size, some as failed (zero).
    kivtest::FixedMetricsHost host(size % 3 == 0 ? 300.0f : 960.0f);
    for (int32_t i = 0; i < int32_t(images.size()); ++i)
        host.images[i] =
            i % 2 ? quv::math::v4(0, 0, 0, 0) : quv::math::v4(float(i * 7 % 500), 40, 0, 0);
    RichText::Layouter layouter;
    layouter.rich_text(&host);
    layouter.num_sub_layouters(1 + uint32_t(size % 3));
    layouter.line_space_ratio(size % 5 == 0 ? 1.5f : 1.0f);
    RichText::Layouter::ItemList items;
    layouter.layout(&elems, &items);
    const size_t frame_limit = 64 * (elems.size() + 16);
    for (size_t frame = 0; layouter.layouting(); ++frame) {
        Check(frame < frame_limit);
        host.DeliverAll();
        layouter.layout_next_elem();
    }
    Check(layouter.done());
    int32_t index = 0;
    for (RichText::ItemBase* item : items) {
        Check(item->kiv_quv_index == index++);
        delete item;
    }
    for (RichText::ElemBase* e : elems) delete e;
    return 0;
}
