/*
 * Sets, resizes and compares rectangles stored as centre and size. The setters pass sizes through
 * non_negative, so left never exceeds right and bottom never exceeds top, which the edge
 * comparisons rely on. Each edge setter works out the opposite edge first, then rebuilds centre
 * and size from the pair.
 */
#include "math/rect.h"

namespace quv::math {

void rect::set(rect const& other) {
    _x_center = other._x_center;
    _y_center = other._y_center;
    _w = non_negative(other._w);
    _h = non_negative(other._h);
}

void rect::set(v2 const& center, v2 const& size) {
    set(center.extract_x(), center.extract_y(), size.extract_x(), size.extract_y());
}

void rect::set(float xvalue, float yvalue, float wvalue, float hvalue) {
    _x_center = xvalue;
    _y_center = yvalue;
    _w = non_negative(wvalue);
    _h = non_negative(hvalue);
}

// The right edge is read before the centre changes, since it is derived from it. For edges 0 and
// 4, a new left of 1 gives centre 2.5 and width 3; a new left of 6 is pulled back to 4, leaving
// width 0.
void rect::set_left(float xvalue) {
    float r = right();
    if (r - xvalue < 0) xvalue = r;
    _x_center = (xvalue + r) * 0.5f;
    _w = non_negative(r - xvalue);
}

void rect::set_right(float xvalue) {
    float l = left();
    if (xvalue - l < 0) xvalue = l;
    _x_center = (l + xvalue) * 0.5f;
    _w = non_negative(xvalue - l);
}

void rect::set_top(float yvalue) {
    float b = bottom();
    if (yvalue - b < 0) yvalue = b;
    _y_center = (b + yvalue) * 0.5f;
    _h = non_negative(yvalue - b);
}

void rect::set_bottom(float yvalue) {
    float t = top();
    if (t - yvalue < 0) yvalue = t;
    _y_center = (yvalue + t) * 0.5f;
    _h = non_negative(t - yvalue);
}

// Each test rules out one side on which the rectangles are apart.
bool rect::hit(rect const& obj) const {
    if (left() >= obj.right()) return false;
    if (right() <= obj.left()) return false;
    if (top() <= obj.bottom()) return false;
    if (bottom() >= obj.top()) return false;
    return true;
}

bool rect::is_in_rect(rect const& obj) const {
    if (left() < obj.left()) return false;
    if (right() > obj.right()) return false;
    if (top() > obj.top()) return false;
    if (bottom() < obj.bottom()) return false;
    return true;
}

bool rect::is_point_in_rect(float xvalue, float yvalue) const {
    if (left() > xvalue) return false;
    if (xvalue > right()) return false;
    if (top() < yvalue) return false;
    if (yvalue < bottom()) return false;
    return true;
}

}  // namespace quv::math
