// A camera projection: its matrix and the planes and angles it was made from.
#pragma once

#include "math/hux/matrix.h"

namespace quv::graph {

struct Frustum {
    enum FovType { FOVX = 0, FOVY = 1 };

    quv::math::matrix _persp = quv::math::matrix::Identity();
    float _znear = 0.0f;
    float _zfar = 0.0f;
    float _left = 0.0f;
    float _right = 0.0f;
    float _bottom = 0.0f;
    float _top = 0.0f;
    float _fov = 0.0f;
    FovType _fov_type = FOVY;
    float _aspect = 0.0f;
    bool _is_ortho = false;
};

}  // namespace quv::graph
