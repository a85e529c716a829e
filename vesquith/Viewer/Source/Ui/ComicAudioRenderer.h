// The "comicaudio" renderer: the comic's audio clock. A pie fills clockwise with the playing
// clip's progress; a prompt blinks while the next clip waits; the background slides back when
// that clip starts.
#pragma once

#include "Graphics/Graphics.h"
#include "Ui/ViewerGadgetRendererBase.h"

class ComicAudioRenderer : public ViewerGadgetRendererBase {
public:
    static constexpr int kMaxSegments = 20;
    enum State { kIdle = 0, kWaiting = 1, kStarted = 2 };

    ~ComicAudioRenderer() override;
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    // The first plug is the clip's progress, every later one the clip state.
    void AdoptDataPlug(UiSystem::DataPlugHelper* plug) override;
    bool Update() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    void DrawClockBg(Graphics& g, float x, float y, bool prompt) const;

    // The fan of the pie at a progress, centred on the renderer; its vertex count (0: none).
    int BuildFan(float progress, Graphics::Vertex* fan) const;
    float Progress() const { return m_progress; }
    float Blink() const { return m_blink; }
    float Fade() const { return m_fade; }
    int GetState() const { return m_state; }

private:
    UiResources::IResource* m_background = nullptr;
    UiResources::IResource* m_promptCross = nullptr;
    UiResources::IResource* m_promptDown = nullptr;
    UiSystem::DataPlugHelper* m_timerPlug = nullptr;
    UiSystem::DataPlugHelper* m_interruptPlug = nullptr;
    float m_progress = 0, m_blink = 0, m_fade = 0;
    int m_state = kIdle;
    // The pie of this renderer: the centre and the rim, as offsets from the position.
    Graphics::Vertex m_vertices[kMaxSegments + 1] = {};
};
