#pragma once
// Shared by the layout and the drawing pass; not part of the module's API.
#include <cstdint>
#include <string_view>

#include "engine/ui/ui.h"

namespace engine {

// Frame of a canvas on a screen of `screen` pixels.
UiPlacement canvasPlacement(const Canvas& canvas, Vec2 screen);
// Frame of `object`, a child of the element placed at `parent`.
UiPlacement childPlacement(const UiPlacement& parent, const GameObject& object);

// Decodes the UTF-8 code point at `i` and moves past it; a broken sequence reads as '?'.
inline uint32_t nextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return uint32_t(uint8_t(text[k])); };
    uint32_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    uint32_t point = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return '?';
        point = (point << 6) | (byte(i++) & 0x3F);
    }
    return point;
}

}  // namespace engine
