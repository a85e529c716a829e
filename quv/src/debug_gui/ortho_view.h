// The overlay's 2D camera over the plane z = 0: geometry, matrices, rulers, axes, mouse
// position and pan/zoom navigation.
#pragma once

#include "math/bounds2.h"
#include "math/frustum.h"
#include "math/hux/matrix.h"
#include "math/vector.h"

namespace quv::graph {

class OrthoView {
public:
    struct Navi {
        quv::math::v2 _offset{0.0f, 0.0f};
        float _scale = 1.0f;
    };

    // Rulers and axes give up on a direction needing this many lines or more in one frame.
    static constexpr double kMaxLines = 1000.0;
    static constexpr float kMinScale = 0.00001f;

    OrthoView() = default;

    void setViewX(quv::math::v2 support, quv::math::v2 center);
    void setViewY(quv::math::v2 support, quv::math::v2 center);
    void setViewY(float value, quv::math::v2 center) {
        setViewY(quv::math::v2(0.0f, value), center);
    }
    void setAspect(float value) { _aspect = value; }
    // One view unit per pixel of the top viewport, origin at its bottom-left corner.
    void setViewViewport();

    Frustum getFrustum() const;
    quv::math::Bounds2 calcBounds() const;
    quv::math::matrix calcMatrix1() const;

    void push(bool overwrite_view);
    void pop();

    void drawRulers(quv::math::v2 step, quv::math::v4 color);
    void drawAxis(float thickness, quv::math::v4 color);

    quv::math::v2 getMousePos() const;
    void navigate();

    const Navi& navi() const { return _navi; }
    float aspect() const { return _aspect; }

private:
    quv::math::v2 calc_x() const;
    quv::math::v2 calc_y() const;
    quv::math::v2 calc_c() const;
    void draw_lines(double l, double r, double bt, double t, quv::math::v2 step, bool axes,
                    float width, quv::math::v4 color);

    bool _support_y = true;
    quv::math::v2 _support{0.0f, 1.0f};
    quv::math::v2 _center{0.0f, 0.0f};
    float _aspect = 1.0f;
    float _znear = 0.1f;
    float _zfar = 1000.0f;
    float _zeye = 100.0f;
    float _zoom_speed = 0.01f;
    Navi _navi;
};

}  // namespace quv::graph
