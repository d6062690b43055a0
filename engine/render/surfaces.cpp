// Materials, property blocks and the colour a renderer ends up with.
#include "engine/render/render.h"

namespace engine {

MaterialRef makeMaterial(Color color, bool unlit) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->unlit = unlit;
    return material;
}

void PropertyBlock::setColor(std::string_view name, Color color) {
    for (auto& [key, value] : colors_)
        if (key == name) {
            value = color;
            return;
        }
    colors_.emplace_back(std::string(name), color);
}

// Leaves `out` untouched when the name is absent, so a caller can preload it with a fallback and
// ignore the result.
bool PropertyBlock::getColor(std::string_view name, Color& out) const {
    for (const auto& [key, value] : colors_)
        if (key == name) {
            out = value;
            return true;
        }
    return false;
}

// The block's "_Color" wins over the material's colour, and without a material the start is a
// default Color; getColor overwrites `c` only on a match.
Color MeshRenderer::color() const {
    Color c = material ? material->color : Color{};
    properties.getColor("_Color", c);
    return c;
}

}  // namespace engine
