// What a carousel needs of the renderers it lays out: the view it sits in and its covers.
// Renderers that take part implement these next to the toolkit's renderer interface.
#pragma once

class ICarouselPlacement {
public:
    virtual ~ICarouselPlacement() = default;
    virtual float GetX() const = 0;
    virtual float GetY() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetWidth(float width) = 0;
    virtual void SetHeight(float height) = 0;
};

// A cover slot: shows the row at the selection plus its index offset.
class ICarouselCover : public ICarouselPlacement {
public:
    virtual void SetIndexOffset(int offset) = 0;
    // Pixel size of the current row's cover (128 by 128 without one).
    virtual float GetNaturalWidth() const = 0;
    virtual float GetNaturalHeight() const = 0;
};
