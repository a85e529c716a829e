// One line of text for a renderer; a text wider than its field is clipped to the field and
// scrolled sideways in a repeating cycle (wait, scroll, hold, fade) by the "internalScroll"
// animation of the owner's bank, which moves and fades the text through the owner's
// modification and alpha; a field with a cycle of its own moves and fades itself.
#pragma once

#include "Fonts/Font.h"
#include "Ui/Animation.h"

class ViewerGadgetRendererBase;

class ScrollingTextField {
public:
    static constexpr float kWait = 2.0f;          // seconds before the scroll
    static constexpr float kUnitsPerSecond = 60;  // scroll speed
    static constexpr float kHold = 2.0f;          // seconds at the end of the text
    static constexpr float kFade = 0.5f;          // seconds of fade

    ScrollingTextField() = default;
    ~ScrollingTextField();
    ScrollingTextField(const ScrollingTextField&) = delete;
    ScrollingTextField& operator=(const ScrollingTextField&) = delete;

    void Bind(ViewerGadgetRendererBase* renderer, AnimationBank* bank);
    // For an owner with two fields, whose one modification value cannot move both: the cycle
    // runs under `name` (a lasting text) and moves and fades this field alone.
    void SetOwnCycle(char const* name);
    void Define(Font* font, int x, int y, int field, FontDef::HAlign align, char const* text,
                FontDef::VAlign valign);
    void SetText(char const* text, int field);
    void SetAbsolutePosition(FwVector4 const& v);
    void SetPosition(FwVector4 const& v);
    void SetOffsetX(float m);
    void SetColour(Colour colour) { m_colour = colour; }
    void SetRelative(bool relative) { m_relative = relative; }
    void StartScroll();
    void StopScroll();
    void Render() const;

    bool NeedsScroll() const { return m_needsScroll; }
    float GetCycleTime() const { return m_cycleTime; }
    int GetOffsetX() const { return m_offsetX; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    char const* GetText() const { return m_text; }
    Font* GetFont() const { return m_font; }
    FontDef::VAlign GetVAlign() const { return m_valign; }
    Colour GetColour() const { return m_colour; }

private:
    static constexpr char const* kScrollName = "internalScroll";
    // A part of the cycle of a field that moves itself: its offset or its alpha over a window.
    class OwnPart : public IAnimation {
    public:
        OwnPart(ScrollingTextField* field, bool fade) : m_field(field), m_fade(fade) {}
        void SetTarget(float start, float from, float end, float to);
        void SetTime(float t) override;
        void Signal(AnimationHandler*, unsigned int) override {}

    private:
        ScrollingTextField* m_field;
        bool m_fade;
        float m_start = 0, m_from = 0, m_end = 0, m_to = 0;
    };

    void Recompute();
    bool HasRunningList() const { return m_bank && m_bank->GetActiveList(); }

    ViewerGadgetRendererBase* m_renderer = nullptr;
    AnimationBank* m_bank = nullptr;
    AnimationHandler m_handler;
    AnimationGroup m_group;
    AnimateModify m_scroll;
    AnimateAlpha m_fade;
    char const* m_name = kScrollName;
    bool m_ownCycle = false;
    OwnPart m_ownScroll{this, false}, m_ownFade{this, true};
    float m_ownAlpha = 1.0f;  // the own cycle's fade
    bool m_needsScroll = false;
    Font* m_font = nullptr;
    char const* m_text = nullptr;
    Colour m_colour = 0;
    int m_x = 0, m_y = 0;
    FontDef::HAlign m_align = FontDef::kLeft;
    FontDef::VAlign m_valign = FontDef::kBottom;
    FontDef::HAlign m_printAlign = FontDef::kLeft;
    int m_field = 0;
    int m_offsetX = 0, m_offsetY = 0;
    bool m_relative = false;
    float m_cycleTime = 0;
};
