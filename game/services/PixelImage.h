// A picture of pixels on a UI element (the player's avatar): each pixel a small rectangle
// filling the element's rect, drawn by the UI like any image. Up to 16 x 16 pixels are drawn
// (a larger picture is sampled down), so a picture costs at most 256 rectangles.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/core.h"

class PixelImage : public engine::Component {
public:
    static constexpr int kMaxSide = 16;
    // RGBA8 pixels, top row first; a picture with no pixels clears the image.
    void setPicture(int width, int height, const std::vector<uint8_t>& rgba);
    void clear();
    bool hasPicture() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }

    const char* typeName() const override { return "PixelImage"; }
    void inspect(engine::Inspector& in) const override;

private:
    std::vector<engine::GameObject*> cells_;
    int width_ = 0, height_ = 0;
};
