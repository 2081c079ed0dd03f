/*
 * Draws a small picture by creating one child object per cell, each a flat-coloured Image
 * stretched over its share of the parent's rect. A new picture first destroys the cells of the old
 * one, so input that is then rejected leaves the element empty. The recorded size is the source's,
 * not the drawn grid's.
 */
#include "game/services/PixelImage.h"

#include <algorithm>
#include <string>

#include "engine/ui/ui.h"

using namespace engine;

void PixelImage::clear() {
    for (GameObject* c : cells_) scene().destroy(*c);
    cells_.clear();
    width_ = height_ = 0;
}

void PixelImage::setPicture(int width, int height, const std::vector<uint8_t>& rgba) {
    clear();
    // Widened to size_t before multiplying, so large sides do not overflow int; surplus bytes are
    // ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return;
    // Each side is capped separately. A source 32 wide gives w = 16: cell 0 reads column 1 and
    // cell 15 reads column 31.
    const int w = std::min(width, kMaxSide), h = std::min(height, kMaxSide);
    const float fw = 1.0f / float(w), fh = 1.0f / float(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pixel at the centre of the cell's share of the source.
            const int sx = (2 * x + 1) * width / (2 * w), sy = (2 * y + 1) * height / (2 * h);
            const uint8_t* p = &rgba[(size_t(sy) * size_t(width) + size_t(sx)) * 4];
            GameObject& cell = scene().create(gameObject().name() + "/" + std::to_string(y * w + x), &transform());
            cell.layer = gameObject().layer;
            auto& rt = cell.addComponent<RectTransform>();
            // Rows count downwards but anchors count upwards, hence the flip: with h = 4, row 0
            // spans 0.75 to 1.
            rt.anchorMin = {float(x) * fw, 1 - float(y + 1) * fh};
            rt.anchorMax = {float(x + 1) * fw, 1 - float(y) * fh};
            rt.sizeDelta = {0, 0};
            auto& img = cell.addComponent<Image>();
            img.color = Color::fromBytes(p[0], p[1], p[2], p[3]);
            img.raycastTarget = false;
            cells_.push_back(&cell);
        }
    width_ = width;
    height_ = height;
}

void PixelImage::inspect(Inspector& in) const {
    in.field("width", width_);
    in.field("height", height_);
}
