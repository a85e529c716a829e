// What the engine's page script and the pages' extension objects post to the host, read from
// the posted values. Any script of a page can post to either handler, so each field is taken
// only when it has its kind: a missing or mistyped number reads as none.
#pragma once

#include <jsc/jsc.h>

#include <string>

namespace kivwpe {

// The page script's reports: {k:"size",w,h}, {k:"scroll",x,y},
// {k:"focus",id,text,x,y,w,h,secret}, {k:"blur",id}.
struct PageReport {
    enum Kind { kNone, kSize, kScroll, kFocus, kBlur };
    Kind kind = kNone;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    bool secret = false;
};
PageReport ReadPageReport(JSCValue* message);

// An extension object's call: {o: object, p: property or m: method, v: text, g: read}.
struct ObjectReport {
    bool hasObject = false, hasProperty = false, hasMethod = false, read = false;
    int object = -1, property = -1, method = -1;
    std::string value;
};
ObjectReport ReadObjectReport(JSCValue* message);

}  // namespace kivwpe
