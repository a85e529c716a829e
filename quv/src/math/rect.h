// The framework's axis-aligned rectangle of floats, kept as centre and size with y pointing up
// (the top edge has the larger y).
#pragma once

#include "math/vector.h"

namespace quv::math {

// Edges are not stored but derived from centre and size, so moving touches the centre alone, while
// a new size shifts both edges evenly about it.
class rect {
public:
    rect() : _x_center(0), _y_center(0), _h(0), _w(0) {}
    // Goes through set, which writes all four fields, so none is left uninitialised.
    rect(rect const& other) { set(other); }
    rect(v2 const& center, v2 const& size) { set(center, size); }
    rect(float xvalue, float yvalue, float wvalue, float hvalue) {
        set(xvalue, yvalue, wvalue, hvalue);
    }
    // The virtual destructor allows deletion through a rect pointer. It also gives objects a
    // hidden table pointer, so they must not be copied or read as four raw floats; get_xywh gives
    // the packed values.
    virtual ~rect() {}

    rect& operator=(rect const& other) {
        set(other);
        return *this;
    }
    void set(rect const& other);
    void set(v2 const& center, v2 const& size);
    void set(float xvalue, float yvalue, float wvalue, float hvalue);
    void clear() { set(0, 0, 0, 0); }
    rect get() const { return *this; }

    static rect _0000() { return rect(); }
    // Centred on the origin, so it spans -0.5 to 0.5 on both axes rather than 0 to 1.
    static rect _0011() { return rect(0, 0, 1, 1); }

    float center_x() const { return _x_center; }
    float center_y() const { return _y_center; }
    float width() const { return _w; }
    float height() const { return _h; }
    float left() const { return _x_center - _w * 0.5f; }
    float right() const { return _x_center + _w * 0.5f; }
    float top() const { return _y_center + _h * 0.5f; }
    float bottom() const { return _y_center - _h * 0.5f; }
    v2 center() const { return v2(_x_center, _y_center); }
    v2 size() const { return v2(_w, _h); }
    v2 left_top() const { return v2(left(), top()); }
    v2 left_bottom() const { return v2(left(), bottom()); }
    v2 right_top() const { return v2(right(), top()); }
    v2 right_bottom() const { return v2(right(), bottom()); }
    v4 get_xywh() const { return v4(_x_center, _y_center, _w, _h); }
    // Edge order differs between the two: left, top, right, bottom here, and top, left, bottom,
    // right in get_TLBR.
    v4 get_LTRB() const { return v4(left(), top(), right(), bottom()); }
    v4 get_TLBR() const { return v4(top(), left(), bottom(), right()); }
    float get_area() const { return _w * _h; }

    void set_center(float xvalue, float yvalue) {
        _x_center = xvalue;
        _y_center = yvalue;
    }
    void set_center(v2 const& c) { set_center(c.extract_x(), c.extract_y()); }
    void set_center_x(float xvalue) { _x_center = xvalue; }
    void set_center_y(float yvalue) { _y_center = yvalue; }
    void set_size(float wvalue, float hvalue) {
        set_width(wvalue);
        set_height(hvalue);
    }
    void set_size(v2 const& s) { set_size(s.extract_x(), s.extract_y()); }
    // The centre stays put, so each side moves by half the change: width 4 to 6 about centre 2
    // turns the edges 0 and 4 into -1 and 5. To hold one edge in place use set_left or set_right.
    void set_width(float wvalue) { _w = non_negative(wvalue); }
    void set_height(float hvalue) { _h = non_negative(hvalue); }

    // Moving an edge past the opposite one collapses the rectangle onto that edge.
    void set_left(float xvalue);
    void set_right(float xvalue);
    void set_top(float yvalue);
    void set_bottom(float yvalue);

    void move(float xvalue, float yvalue) {
        _x_center += xvalue;
        _y_center += yvalue;
    }
    void move(v2 const& offset) { move(offset.extract_x(), offset.extract_y()); }
    // The align functions shift the whole rectangle until the named edge lies at the value,
    // keeping its size: edges 0 and 4 with align_left(3) become 3 and 7, whereas set_left(3) would
    // leave 3 and 4.
    void align_left(float xvalue) { _x_center += xvalue - left(); }
    void align_right(float xvalue) { _x_center += xvalue - right(); }
    void align_top(float yvalue) { _y_center += yvalue - top(); }
    void align_bottom(float yvalue) { _y_center += yvalue - bottom(); }

    // Overlap with a positive area: touching edges or corners do not hit.
    bool hit(rect const& obj) const;
    // Inside obj, coinciding edges included.
    bool is_in_rect(rect const& obj) const;
    // All four edges belong to the rectangle.
    bool is_point_in_rect(float xvalue, float yvalue) const;
    bool is_point_in_rect(v2 const& p) const {
        return is_point_in_rect(p.extract_x(), p.extract_y());
    }

    // Exact float comparison without a tolerance, so rectangles that went through different
    // arithmetic may differ in the last bits.
    bool operator==(rect const& o) const {
        return _x_center == o._x_center && _y_center == o._y_center && _w == o._w && _h == o._h;
    }
    bool operator!=(rect const& o) const { return !(*this == o); }

private:
    // A negative or not-a-number size is stored as 0.
    static float non_negative(float value) { return value >= 0.0f ? value : 0.0f; }

    // The sizes are never negative, because they are written just by the constructors, set, the
    // size setters and the edge setters, which store 0 or a non_negative result. New code that
    // writes _w or _h has to do the same.
    float _x_center;
    float _y_center;
    float _h;
    float _w;
};

}  // namespace quv::math
