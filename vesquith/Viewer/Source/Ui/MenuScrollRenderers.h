// The "menuscrollup" and "menuscrolldown" renderers: an arrow in the picture's box while the
// list menu has rows above or below its window.
#pragma once

#include "Ui/PictureGadgetRenderer.h"

class IListMenuView;

class MenuScrollArrowRenderer : public PictureGadgetRenderer {
public:
    bool PostParse() override;
    bool Render() const override;

protected:
    virtual char const* ArrowId() const = 0;
    virtual bool CanScroll(IListMenuView const& menu) const = 0;

private:
    UiResources::IResource* m_arrow = nullptr;
    mutable bool m_notMenuLogged = false;
};

class MenuScrollUpRenderer : public MenuScrollArrowRenderer {
protected:
    char const* ArrowId() const override { return "arrowUp"; }
    bool CanScroll(IListMenuView const& menu) const override;
};

class MenuScrollDownRenderer : public MenuScrollArrowRenderer {
protected:
    char const* ArrowId() const override { return "arrowDown"; }
    bool CanScroll(IListMenuView const& menu) const override;
};
