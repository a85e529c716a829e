// The engine's page script and the quoting of texts handed to it.
#include "web/wpe_page_script.h"

#include <cstdio>

namespace kivwpe {

const char kScriptWorld[] = "kivhost";
const char kMessageHandler[] = "kivpage";
const char kObjectHandler[] = "kivobjects";

const char* PageScript() {
    // Reports: {k:"size",w,h}, {k:"scroll",x,y}, {k:"focus",id,text,x,y,w,h,secret},
    // {k:"blur",id}. __kivField edits the focused field (same world only).
    return R"JS((function () {
  if (window.top !== window) return;
  const post = (m) => window.webkit.messageHandlers.kivpage.postMessage(m);
  let width = -1, height = -1;
  const size = () => {
    const d = document.documentElement;
    if (!d) return;
    const b = document.body;
    const w = Math.max(d.scrollWidth, b ? b.scrollWidth : 0);
    const h = Math.max(d.scrollHeight, b ? b.scrollHeight : 0);
    if (w === width && h === height) return;
    width = w; height = h;
    post({k: "size", w: w, h: h});
  };
  const scroll = () => post({k: "scroll", x: Math.round(window.scrollX), y: Math.round(window.scrollY)});
  addEventListener("DOMContentLoaded", () => { size(); new ResizeObserver(size).observe(document.documentElement); });
  addEventListener("load", () => { size(); scroll(); });
  addEventListener("resize", size);
  addEventListener("scroll", scroll, {passive: true});
  const textTypes = /^(text|search|url|email|password|tel|number)$/i;
  const editable = (e) => e && (e.tagName === "TEXTAREA" ||
      (e.tagName === "INPUT" && textTypes.test(e.type || "text")) || e.isContentEditable);
  let serial = 0, field = null, fieldId = 0;
  addEventListener("focusin", (e) => {
    const t = e.target;
    if (!editable(t)) return;
    field = t; fieldId = ++serial;
    const r = t.getBoundingClientRect();
    post({k: "focus", id: fieldId, text: ("value" in t) ? t.value : t.textContent,
          x: Math.round(r.left), y: Math.round(r.top), w: Math.round(r.width),
          h: Math.round(r.height), secret: t.type === "password"});
  }, true);
  addEventListener("focusout", (e) => {
    if (e.target !== field) return;
    post({k: "blur", id: fieldId});
    field = null; fieldId = 0;
  }, true);
  const text = (t) => ("value" in t) ? t.value : t.textContent;
  const setText = (t, s) => { if ("value" in t) t.value = s; else t.textContent = s; };
  window.__kivField = (id, op, s) => {
    if (!field || id !== fieldId) return false;
    if (op === "clear") setText(field, "");
    else if (op === "insert") setText(field, text(field) + s);
    field.dispatchEvent(new Event(op === "commit" ? "change" : "input", {bubbles: true}));
    return true;
  };
})();)JS";
}

std::string JsString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 end a line in older script parsers.
        if (c == 0xE2 && i + 2 < text.size() && (unsigned char)text[i + 1] == 0x80 &&
            ((unsigned char)text[i + 2] == 0xA8 || (unsigned char)text[i + 2] == 0xA9)) {
            out += (unsigned char)text[i + 2] == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F || c == '<') {
            // '<' escaped too, so no "</script>" can form.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace kivwpe
