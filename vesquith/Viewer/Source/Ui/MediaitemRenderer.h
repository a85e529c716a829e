// The "mediaitem" renderer: the cover of a media item gadget's comic (a no-archive picture
// without one, a busy picture while it loads) and, with a `field`, its title, publisher and
// summary beside it.
#pragma once

#include "Textures/Texture.h"
#include "Ui/PictureGadgetRenderer.h"
#include "Ui/ScrollingTextField.h"

class Font;
class IMediaItemView;

class MediaitemRenderer : public PictureGadgetRenderer {
public:
    enum State { kNoCover = 0, kLoading = 1, kReady = 2, kEmpty = 3 };
    static constexpr unsigned kTextSize = 164;

    MediaitemRenderer();
    bool Parse(UiSystem::UiAttributeParser* parser) override;
    bool PostParse() override;
    bool Update() override;
    bool Render() const override;
    void SetRelativePosition(PositionGadgetRendererContext const* context) override;
    void Notify() override;
    void SetSize(FwVector4 const& v) override;

    int GetState() const { return m_state; }
    char const* Title() const { return m_titleText; }
    char const* Publisher() const { return m_publisherText; }
    ScrollingTextField const& TitleField() const { return m_titleField; }
    ScrollingTextField const& PublisherField() const { return m_publisherField; }

private:
    IMediaItemView* Item() const;

    FwStd::IntrusivePtr<Texture> m_cover;
    int m_state = kEmpty;
    Font* m_titleFont = nullptr;
    Font* m_publisherFont = nullptr;
    Font* m_bodyFont = nullptr;
    ScrollingTextField m_titleField;
    ScrollingTextField m_publisherField;
    char m_summary[1024] = {};
    char m_titleText[kTextSize] = {};
    char m_publisherText[kTextSize] = {};
    int m_fieldWidth = 0;
    mutable bool m_notItemLogged = false;
};
