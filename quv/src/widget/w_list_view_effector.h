// The coordinate effectors every cell and header position passes through on its way to the
// item: the plain one glides, the others place at once and, while the content is pulled past an
// end, spread the slots between that end and the finger apart (the ladder stretch).
#pragma once

#include "math/vector.h"

namespace quv::ui {

class Widget;

namespace listview {

class Cell;

class CoordinateEffector {
public:
    virtual ~CoordinateEffector() = default;
    // `half` is half the item's extent along the scroll axis.
    virtual void SetPos(Cell* cell, const math::v2& pos, float half) const;
    virtual void SetPos(Widget* widget, const math::v4& pos, float half) const;
    virtual math::v2 GetRange(const math::v2& range) const { return range; }
};

class TransposeEffector : public CoordinateEffector {
public:
    void SetPos(Cell* cell, const math::v2& pos, float half) const override;
    void SetPos(Widget* widget, const math::v4& pos, float half) const override;
    virtual math::v2 Transpose(const math::v2& pos, float half) const { return pos; }
};

// The stretch state shared by the four directional effectors.
class LadderEffector : public TransposeEffector {
public:
    math::v2 GetRange(const math::v2& range) const override;

    float m_delta = 0;
    float m_rate = 0;
    float m_hit = 0;
};

class VerticalForwardEffector : public LadderEffector {
public:
    void Init(const math::v2& edge, const math::v4& size, const math::v4& view_box, float hit);
    math::v2 Transpose(const math::v2& pos, float half) const override;
};

class VerticalBackwardEffector : public LadderEffector {
public:
    void Init(const math::v2& edge, const math::v4& size, const math::v4& view_box, float hit);
    math::v2 Transpose(const math::v2& pos, float half) const override;
    float m_base = 0;
};

class HorizontalForwardEffector : public LadderEffector {
public:
    void Init(const math::v2& edge, const math::v4& size, const math::v4& view_box, float hit);
    math::v2 Transpose(const math::v2& pos, float half) const override;
};

class HorizontalBackwardEffector : public LadderEffector {
public:
    void Init(const math::v2& edge, const math::v4& size, const math::v4& view_box, float hit);
    math::v2 Transpose(const math::v2& pos, float half) const override;
    float m_base = 0;
};

// One of each per list view, so that a list built inside another list's pass never
// re-initialises the effector that pass is using.
struct EffectorSet {
    CoordinateEffector s_null_effector;
    TransposeEffector s_trans_effector;
    VerticalForwardEffector s_vf_effector;
    VerticalBackwardEffector s_vb_effector;
    HorizontalForwardEffector s_hf_effector;
    HorizontalBackwardEffector s_hb_effector;
};

}  // namespace listview
}  // namespace quv::ui
