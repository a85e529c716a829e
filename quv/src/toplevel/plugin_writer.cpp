// What a plugin holds written back as resource text: its open pages with their live widget
// trees and layouts, its styles and its textures.
#include "resource/resource/library/resource_obj.h"
#include "toplevel/plugin.h"
#include "toplevel/plugin_host.h"
#include "toplevel/widget_resource_info.h"
#include "versatileparam/resource_param.h"
#include "versatileparam/widget_layout_param.h"
#include "widget/w_scene.h"

namespace quv {
namespace {

using RP = ResourceParam;

// Indexed by the type of an added texture, so the order matters. WriteTextureTable checks for a
// type below 8 before it reads here; the two have to change together.
const char* const kTextureTypes[8] = {"texture/png", "texture/jpg", "texture/tif", "texture/gif",
                                      "texture/bmp", "texture/gim", "texture/dds", "texture/gxt"};

// Writes a table's entries between its tags when asked. `entries(level, &status)` writes them
// and keeps the status of its last debug-name lookup; it returns false when the table ends
// early (a failed write), and then no end tag follows.
template <typename Entries>
int32_t WriteTable(const FilePtr& file, bool write_table, RP::StaticWriteType begin,
                   RP::StaticWriteType end, Entries entries) {
    // Entries are indented by level: 2 inside the table's tags, 1 when the tags are left out.
    if (write_table && RP::Write(file, begin, 1) != 0) return -1;
    int32_t status = 0;
    if (!entries(write_table ? 2u : 1u, &status)) return -1;
    if (write_table && RP::Write(file, end, 1) != 0) return -1;
    // This is the status of the last name lookup, not of the writing. A table can be complete and
    // still return a value other than 0 because its last entry had no debug name.
    return status;
}

// A document of one table: header, the table, footer.
template <typename Table>
int32_t WriteDocument(const FilePtr& file, Table table) {
    // The table's own status is not passed on, and the footer follows even when the table ended
    // early. A result of 0 therefore means only that header and footer were written.
    if (RP::Write(file, RP::STATICWRITETYPE_TAG_HEADER, 0) != 0) return -1;
    table();
    return RP::Write(file, RP::STATICWRITETYPE_TAG_FOOTER, 0) != 0 ? -1 : 0;
}

}  // namespace

// Pages come first, then styles, then textures. A table with nothing to write returns before its
// begin tag, so it leaves no empty pair of tags. Widgets built from templates are left out.
int32_t Plugin::WriteResourceAll(FilePtr xmlfp) {
    return WriteDocument(xmlfp, [&] {
        WritePageTable(xmlfp, true, false);
        WriteStyleTable(xmlfp, true);
        WriteTextureTable(xmlfp, true);
    });
}

// With write_table false the document holds bare page entries at level 1, without the table's
// tags.
int32_t Plugin::WriteResourcePageTable(FilePtr xmlfp, bool write_table) {
    return WriteDocument(xmlfp, [&] { WritePageTable(xmlfp, write_table, false); });
}

int32_t Plugin::WriteResourceStyleTable(FilePtr xmlfp, bool write_table) {
    return WriteDocument(xmlfp, [&] { WriteStyleTable(xmlfp, write_table); });
}

int32_t Plugin::WriteResourceTextureTable(FilePtr xmlfp, bool write_table) {
    return WriteDocument(xmlfp, [&] { WriteTextureTable(xmlfp, write_table); });
}

// Writes one widget and its subtree from live state. Returns 0 when written, 1 when skipped as
// part of a template, and -1 for a null widget, a widget without parameters or a failed tag.
// Results of the recursive calls are not looked at, so a child that can't be written does not stop
// its siblings.
int32_t Plugin::WriteWidget(ui::Widget* widget, FilePtr xmlfp, uint32_t level,
                            bool write_template) {
    if (!widget) return -1;
    if (!write_template && widget->m_under_template) return 1;
    // Such a widget gets no tag of its own. Its children are written at the same level, as if they
    // belonged directly to the widget above.
    if (widget->m_parent_protected) {
        for (ui::Widget* child : widget->m_children)
            WriteWidget(child, xmlfp, level, write_template);
        return 0;
    }
    WidgetResourceInfo* info = WidgetResourceInfo::Of(widget);
    // Widgets without a plugin record or parameter set have nothing to write themselves with, and
    // their children are not visited either.
    if (!info || !info->m_wparam) return -1;
    VersatileParam* wparam = info->m_wparam;
    wparam->Create(VersatileParam::SERIALIZER);
    // The name is taken from the widget again, so a name changed after the build is the one
    // written. The serializer gets it before the begin tag, which carries it.
    wparam->m_id = widget->m_name;
    if (wparam->m_serial) wparam->m_serial->SetIDName(wparam->m_id.GetID().c_str());
    if (wparam->Write(xmlfp, VersatileParam::WRITE_TAG_BEGIN, level) != 0) return -1;
    // The layout is made new from the widget's type and filled by Get from the widget. The text
    // therefore shows the current geometry, not the values in the resource.
    if (ui::WidgetLayoutParam* layout = CallFactoryLayout(widget->GetTypeName())) {
        static const char kLayoutId[] = "type1";
        layout->Attach(widget);
        // Each written layout gets this same id, whatever id its resource element had.
        layout->m_id = IDParam(kLayoutId);
        // The per-resolution arrays are set up before Create, the same order as in
        // InstantiateWidget_Layout. Without such arrays on the widget the step is left out.
        if (widget->m_pos_array_num) layout->InitResolution(widget->m_pos_array_num);
        layout->Create(VersatileParam::SERIALIZER);
        layout->Get();
        layout->Write(xmlfp, VersatileParam::WRITE_TAG_NORMAL, level + 1);
        layout->Destroy(VersatileParam::SERIALIZER);
        delete layout;
    }
    // Children are written between the begin and end tags, one level deeper and after the layout,
    // so the nesting of the text follows the widget tree.
    for (ui::Widget* child : widget->m_children)
        WriteWidget(child, xmlfp, level + 1, write_template);
    if (wparam->Write(xmlfp, VersatileParam::WRITE_TAG_END, level) != 0) return -1;
    wparam->Destroy(VersatileParam::SERIALIZER);
    return 0;
}

int32_t Plugin::WritePageTable(FilePtr xmlfp, bool write_table, bool write_template) {
    const PluginHost* host = PluginHost::Current();
    bool any = false;
    // One open page is enough. With none, or without a host or its environment, the result is 0
    // and not even the table's tags are written.
    for (const auto& [value, page] : widget_table) any |= page != nullptr;
    if (!any || !host || !host->GetEnvironmentInstance()) return 0;
    // The environment's scene list is not limited to this plugin. A scene is written only if its
    // notation equals the hash of this plugin's name.
    const uint32_t mark = IDParam::ID2IDHash(name);
    return WriteTable(
        xmlfp, write_table, RP::STATICWRITETYPE_TAG_PAGETABLE_BEGIN,
        RP::STATICWRITETYPE_TAG_PAGETABLE_END, [&](uint32_t level, int32_t* last) -> bool {
            for (ui::Widget* w : host->GetEnvironmentInstance()->GetScenes()) {
                // The type test has to come before the cast to ui::Scene in the next condition.
                if (!w || !w->IsInherit(ui::Scene::TypeName())) continue;
                if (static_cast<ui::Scene*>(w)->GetNotation() != mark) continue;
                quv::string id = w->m_name.GetID();
                // The text from the debug symbols is preferred. If that lookup fails, the id is
                // set again from the widget's name, so nothing the failed call may have left in it
                // is used.
                if (rscobj && DebugSymbolText(w->m_name.GetIDHash(), &id) != 0)
                    id = w->m_name.GetID();
                RP page;
                page.SetTagName("page");
                page.SetIDName(id.c_str());
                // The page is given this object's address below, so it is declared outside the
                // inner blocks and stays alive until the page's last Write.
                IDParam template_ref;
                cxml::Element node;
                if (rscobj && rscobj->GetPage(id.c_str(), node) == 0) {
                    // The live scene is not asked for its template; the reference comes from the
                    // page's element in the resource. Without a resource object or a matching
                    // page, the tag has no template parameter.
                    if (const uint32_t value = RefValue(node, "template")) {
                        template_ref = IDParam(value);
                        quv::string text;
                        *last = DebugSymbolText(value, &text);
                        // Without a debug name the text is emptied and only the hash identifies
                        // the template.
                        template_ref.m_id = *last == 0 ? text : quv::string();
                        page.AddParam("template", &template_ref, RP::SEMANTIC_IDHASHREF);
                    }
                }
                // With 0 or 1 children the page becomes a single tag and the loop below is not
                // reached. With 2, both are handed to WriteWidget between a begin and an end tag.
                if (w->m_children.size() < 2) {
                    if (page.Write(xmlfp, RP::WRITETYPE_TAG_HAVE_NO_CHILD, level) != 0)
                        return false;
                    continue;
                }
                if (page.Write(xmlfp, RP::WRITETYPE_TAG_HAVE_CHILD_BEGIN, level) != 0) return false;
                for (ui::Widget* child : w->m_children)
                    WriteWidget(child, xmlfp, level + 1, write_template);
                if (page.Write(xmlfp, RP::WRITETYPE_TAG_HAVE_CHILD_END, level) != 0) return false;
            }
            return true;
        });
}

// Writes one page without document header or table tags: the page at level 1, its widgets at 2.
// Unlike the page table it includes widgets built from templates, and it uses begin and end tags
// for any number of children. A page that is not open gives 0 and writes nothing.
int32_t Plugin::WritePage(FilePtr xmlfp, const IDParam& id) {
    ui::Scene* scene = PageRoot(id);
    if (!scene) return 0;
    quv::string text = scene->m_name.GetID();
    if (rscobj) DebugSymbolText(scene->m_name.GetIDHash(), &text);
    RP page;
    page.SetTagName("page");
    page.SetIDName(text.c_str());
    if (page.Write(xmlfp, RP::WRITETYPE_TAG_HAVE_CHILD_BEGIN, 1) != 0) return -1;
    for (ui::Widget* child : scene->m_children) WriteWidget(child, xmlfp, 2, true);
    return page.Write(xmlfp, RP::WRITETYPE_TAG_HAVE_CHILD_END, 1) != 0 ? -1 : 0;
}

// Covers the styles in this plugin's own manager; those FindStyle borrows from the common plugin
// are not among them.
int32_t Plugin::WriteStyleTable(FilePtr xmlfp, bool write_table) {
    if (style_param_manager.Empty()) return 0;
    return WriteTable(
        xmlfp, write_table, RP::STATICWRITETYPE_TAG_STYLETABLE_BEGIN,
        RP::STATICWRITETYPE_TAG_STYLETABLE_END, [&](uint32_t level, int32_t* last) -> bool {
            for (auto it = style_param_manager.Begin(); it != style_param_manager.End(); it++) {
                VersatileParam* style = it.GetParam();
                // Each style gets a serializer just for its own entry.
                style->Create(VersatileParam::SERIALIZER);
                if (rscobj) {
                    quv::string text;
                    *last = DebugSymbolText(style->m_id.GetIDHash(), &text);
                    // A name that is found is stored in the style itself and remains there after
                    // the writing. This has to happen before SetIDName, which takes its text from
                    // the same id.
                    if (*last == 0) style->m_id.m_id = text;
                }
                if (style->m_serial) style->m_serial->SetIDName(style->m_id.GetID().c_str());
                style->Write(xmlfp, VersatileParam::WRITE_TAG_NORMAL, level);
                style->Destroy(VersatileParam::SERIALIZER);
            }
            return true;
        });
}

// The status argument of the entries is unused, so the result is 0 or -1 and never a lookup
// status.
int32_t Plugin::WriteTextureTable(FilePtr xmlfp, bool write_table) {
    if (surface_table.empty()) return 0;
    return WriteTable(
        xmlfp, write_table, RP::STATICWRITETYPE_TAG_TEXTURETABLE_BEGIN,
        RP::STATICWRITETYPE_TAG_TEXTURETABLE_END, [&](uint32_t level, int32_t*) -> bool {
            for (const auto& [value, surface] : surface_table) {
                if (!surface) continue;
                quv::string id, src, type;
                // Textures registered at run time bring their own id, source and type. For others
                // these come from the debug symbols, when there is a resource object.
                if (const AddTextureInfo* added = GetNodeEntity_AddTexture(IDParam(value))) {
                    id = added->id.GetID();
                    src = added->src;
                    // A type of 8 or more is written as an empty string instead of reading past
                    // the table of names.
                    type = added->type < 8 ? kTextureTypes[added->type] : "";
                } else if (rscobj) {
                    std::string a, b, c;
                    // All three texts are needed. The first failed lookup skips the remaining ones
                    // and ends the table, so textures after this one are not written.
                    if (rscobj->GetStringFromDebugSymbol(value, resource::DebugSymbolTarget_IDName,
                                                         a) != 0 ||
                        rscobj->GetStringFromDebugSymbol(
                            value, resource::DebugSymbolTarget_FilePath, b) != 0 ||
                        rscobj->GetStringFromDebugSymbol(
                            value, resource::DebugSymbolTarget_FileType, c) != 0) {
                        // The table ends here; its end tag only follows a begin tag.
                        if (write_table)
                            RP::Write(xmlfp, RP::STATICWRITETYPE_TAG_TEXTURETABLE_END, 1);
                        // WriteTable takes false as an early end and adds no end tag, so the one
                        // written above is not doubled.
                        return false;
                    }
                    id = a, src = b, type = c;
                }
                // AddParam takes the address of a char pointer, hence these two variables. They
                // and the strings behind them must stay unchanged until the texture is written.
                const char* src_text = src.c_str();
                const char* type_text = type.c_str();
                RP texture;
                texture.SetTagName("texture");
                texture.SetIDName(id.c_str());
                texture.AddParam("src", &src_text, RP::SEMANTIC_STRING);
                texture.AddParam("type", &type_text, RP::SEMANTIC_STRING);
                if (texture.Write(xmlfp, RP::WRITETYPE_TAG_HAVE_NO_CHILD, level) != 0) return false;
            }
            return true;
        });
}

}  // namespace quv
