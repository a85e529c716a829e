// The base of every reader renderer: common init attributes, absolute or parent-relative
// positions, the context handed to children, the animation bank and the hide hand-over.
#pragma once

#include "Fp/FwMath.h"
#include "Frontend/RendererAnimations.h"
#include "Ui/Animation.h"
#include "UiSystem/source/Renderer.h"

// What a renderer hands its children: its position and the size of its box.
class PositionGadgetRendererContext : public UiSystem::IGadgetRendererContext {
public:
    static char const* GetTypeId() { return "PositionContext"; }
    // Receivers compare the text, not the pointer.
    static bool IsPosition(UiSystem::IGadgetRendererContext const* context);

    char const* typeId = GetTypeId();
    float x = 0, y = 0;
    float width = 480.0f, height = 272.0f;
    float opacity = 1.0f;
};

// Canvas units to screen units (a factor of 1 on this screen).
float ScreenX(float x);
float ScreenY(float y);
// An alpha a in 0..1 as the top byte of a colour; values outside are clamped so that they
// never spill into the blue channel.
inline Colour WithAlpha(Colour colour, float alpha) {
    if (!(alpha > 0)) alpha = 0;  // NaN too
    if (alpha > 1) alpha = 1;
    return (colour & 0x00FFFFFFu) | (Colour(unsigned(alpha * 255.0f)) << 24);
}
// The hexadecimal colour of the current attribute; false when the text does not convert.
bool ReadColourAttribute(UiSystem::UiAttributeParser* parser, Colour& out);

class ViewerGadgetRendererBase : public UiSystem::GadgetRendererBase, public IAnimationDirection {
public:
    struct DynamicVerts {
        FwVector4* corner[4] = {};  // top left, top right, bottom left, bottom right
    };

    ViewerGadgetRendererBase() = default;
    ~ViewerGadgetRendererBase() override;

    bool IsListening() const override { return false; }
    void OnAlert(UiSystem::DataHeader const*, bool) override {}
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override { return true; }
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool Update() override { return true; }
    bool UpdateWithRendererContext(UiSystem::IGadgetRendererContext* context) override;
    bool Render() const override { return false; }
    void TriggerAnimation(void* name, void* callback, void* trigger) override;
    void CancelAnimation(void* name) override;
    bool IsAnimating(void* name) const override;
    float GetAnimationProgress(void* name) const override;
    UiSystem::IGadgetRendererContext* GetRendererContext() override;
    void Notify() override {}

    // The result form of the tree-wide operations (true when this or any child knew the name).
    bool TriggerAnimationTree(char const* name, IFunctor* callback, char const* trigger);
    bool CancelAnimationTree(char const* name);
    bool SetAnimationModeTree(char const* name, AnimationHandler::eMode mode);

    virtual void ParseAnim(UiSystem::UiAttributeParser* parser);
    virtual void SetAnimationMode(void* name, AnimationHandler::eMode mode);
    // The screens' slides run backwards when going back: the direction of a name, tree-wide.
    void SetAnimationReversed(const char* name, bool reversed) override {
        SetAnimationModeTree(name,
                             reversed ? AnimationHandler::kReverse : AnimationHandler::kForward);
    }
    virtual void SetAnimActiveList(AnimationList* running) { m_animations.SetActiveList(running); }
    virtual void OnAnimationSignal(AnimationHandler* handler, unsigned int signal);
    // The setters animations drive are out of line: a body the steps can see makes them test
    // for it before every call (the renderers that animate a property override its setter).
    virtual void SetModification(float value);
    virtual void SetPosition(FwVector4 const& v);
    virtual void SetAbsolutePosition(FwVector4 const& v);
    virtual void SetRelativePosition(PositionGadgetRendererContext const* context);
    virtual void SetOffsetPosition(FwVector4 const& v);
    virtual void SetSize(FwVector4 const& v);
    virtual void SetColour(Colour colour);
    virtual void SetAlpha(float alpha);
    virtual DynamicVerts const* GetVerts() const { return nullptr; }
    virtual void SetVerts(DynamicVerts const* corners);
    virtual bool IsRelative() const { return m_relative; }
    virtual float GetX() const { return m_relative ? m_relX : m_x; }
    virtual float GetY() const { return m_relative ? m_relY : m_y; }

    float AbsoluteX() const { return m_x; }
    float AbsoluteY() const { return m_y; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    AnimationBank& Animations() { return m_animations; }
    AnimationBank const& Animations() const { return m_animations; }
    // Whether the gadget has a showable ability and is visible.
    bool IsGadgetVisible() const;

protected:
    // Reads `useRelativePos`: when present, relative := "1" and relX, relY := x, y.
    bool ReadRelative(UiSystem::UiAttributeParser* parser);
    // Runs `op` on the renderer of every child node, in order.
    template <class Op>
    bool ForEachChild(Op&& op);

    float m_x = 0, m_y = 0;
    float m_width = 0, m_height = 0;
    AnimationBank m_animations;
    bool m_relative = false;
    float m_relX = 0, m_relY = 0;
    PositionGadgetRendererContext m_positionContext;
    float m_offsetX = 0, m_offsetY = 0;
};
