// A page's side of a component's extension objects: reaches the installed handler's objects by
// name, as the engine does for a page's scripts, and reports text values through their
// properties.
#pragma once

#include <kiv/wbc.h>

#include <string>
#include <utility>
#include <vector>

namespace kiv_test {

// One text value the page reports.
struct WbcTextValue : WbcJSPrivilegeExtObjectVariant {
    explicit WbcTextValue(std::u16string t, int32_t type = TYPE_TEXT)
        : text(std::move(t)), kind(type) {}
    const char16_t* getValue() const override { return text.c_str(); }
    int32_t getType() const override { return kind; }
    std::u16string text;
    int32_t kind;
};

class WbcExtPage {
public:
    // The page at `url` in front of `handler` (null: a component without one).
    WbcExtPage(WbcJSPrivilegeExtObjectHandler* handler, std::u16string url, bool secure = false)
        : m_handler(handler), m_url(std::move(url)), m_secure(secure) {}

    // The declared object names.
    std::vector<std::string> Objects() const {
        std::vector<std::string> names;
        if (!m_handler) return names;
        char16_t* objects[WbcJSPrivilegeExtObjectHandler::MAX_OBJECTS] = {};
        int32_t count = 0;
        m_handler->declareObject(objects, &count);
        for (char16_t*& name : objects) names.push_back(Take(name));
        names.resize(size_t(count < 0 ? 0 : count));
        return names;
    }

    // The declared property names of object `object`.
    std::vector<std::string> Properties(int32_t object) const {
        std::vector<std::string> names;
        if (!m_handler) return names;
        char16_t* properties[WbcJSPrivilegeExtObjectHandler::MAX_PROPERTIES] = {};
        char16_t* methods[WbcJSPrivilegeExtObjectHandler::MAX_METHODS] = {};
        m_handler->declareProperty(object, properties, methods);
        for (char16_t*& name : methods) Take(name);
        for (char16_t*& name : properties) {
            std::string text = Take(name);
            if (!text.empty()) names.push_back(std::move(text));
        }
        return names;
    }

    // The page's script sets `object.property = text`; false when the object or property is
    // not declared or the handler refuses the page.
    bool Set(const std::string& object, const std::string& property, const std::u16string& text) {
        const int32_t o = IndexOf(Objects(), object);
        if (o < 0 || !m_handler->auth(o, m_url.c_str(), m_secure)) return false;
        const int32_t p = IndexOf(Properties(o), property);
        if (p < 0) return false;
        const WbcTextValue value(text);
        m_handler->setProperty(o, p, &value);
        return true;
    }

private:
    static std::string Take(char16_t*& name) {
        std::string text;
        for (const char16_t* c = name; c && *c; ++c) text += char(*c);
        delete[] name;
        name = nullptr;
        return text;
    }
    static int32_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return int32_t(i);
        return -1;
    }

    WbcJSPrivilegeExtObjectHandler* m_handler;
    std::u16string m_url;
    bool m_secure;
};

}  // namespace kiv_test
