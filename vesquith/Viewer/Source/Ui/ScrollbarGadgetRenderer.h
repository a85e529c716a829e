// The "scrollbar", "jumpbar" and "mediaprogressbar" renderers: a track with a thumb showing the
// part of a list in view or the reader's page, moved smoothly by the gadget's slide animations.
#pragma once

#include "Ui/ViewerGadgetRendererBase.h"

class IScrollbarView;
class IPageJumpbarView;
class ICarouselTagView;

class ScrollbarGadgetRenderer : public ViewerGadgetRendererBase {
public:
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool Render() const override;
    void SetModification(float m) override { m_modification = m; }
    void SetColour(Colour c) override { m_colour = c; }
    // The colour with the renderer's current alpha.
    Colour SetAlphaOnColour(unsigned c) const { return (m_colour & 0xFF000000u) | (c & 0xFFFFFFu); }

    // The thumb's length and step along a bar of length L for n items of which v are visible
    // (the step is 0 when everything fits); `minimum` is the shortest thumb.
    static void Thumb(float length, int n, int v, int minimum, int& thumb, float& step);
    // An index of n items wrapped into 0..n-1, also below -n.
    static int Wrap(int index, int n);

    bool IsHorizontal() const { return m_horizontal; }
    float Modification() const { return m_modification; }

protected:
    // The gadget as the bar view it must offer; null (logged once) otherwise.
    template <class View>
    View* FindBarView() const;

    float m_barWidth = 0, m_barHeight = 0, m_barLength = 0;
    Colour m_colour = 0xFFFFFFFFu;
    float m_modification = 0;
    FwVector4 m_trackStart{0, 0, 0, 0}, m_trackEnd{0, 0, 0, 0};
    bool m_horizontal = false;
    mutable bool m_viewLogged = false;
};

class JumpbarGadgetRenderer : public ScrollbarGadgetRenderer {
public:
    ~JumpbarGadgetRenderer() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool Update() override;
    bool Render() const override;

    float TagTime() const { return m_tagTime; }
    unsigned LastTag() const { return m_lastTag; }

private:
    UiSystem::DataPlugHelper* m_plug = nullptr;
    float m_tagTime = 0;
    unsigned m_lastTag = 0;
    UiSystem::GadgetBase* m_carousel = nullptr;
    float m_tagX = 0, m_tagY = 0;
    bool m_carouselLogged = false;
};

class MediaProgressbarRenderer : public ScrollbarGadgetRenderer {
public:
    bool Update() override { return IsGadgetVisible(); }
    bool Render() const override;
    void OnAnimationSignal(AnimationHandler* handler, unsigned int signal) override;
};
