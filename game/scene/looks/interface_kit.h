#pragma once
// Shared by the screens of the interface: the palette and a builder of elements, panels, text
// and buttons on the 1080 x 1920 canvas.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/scene/looks/looks_kit.h"

namespace game::looks {

using engine::GameObject;
using engine::Vec2;

inline const Color kInk = hex(0x2B2340);  // outlines of text
inline const Color kShadow = hex(0x000000, 0.3f);
inline const Color kGold = hex(0xFFC83D);
inline const Color kCream = hex(0xFFF6E5);
inline const Color kPanel = hex(0xFFF6E5);
inline const Color kPanelEdge = hex(0xFFFFFF);
inline const Color kDim = hex(0x120F22, 0.7f);
inline const Color kBrown = hex(0x6B5A4A);

struct ui {
    engine::Scene& scene;

    // A child at an anchor of its parent with a fixed size; `offset` moves its pivot.
    GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
                        Vec2 offset = Vec2(0.0f), Vec2 pivot = Vec2(0.5f)) {
        engine::Transform* found = parent.transform().find(name);
        GameObject& o = found ? found->gameObject() : scene.create(name, &parent.transform());
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!rect) rect = &o.addComponent<engine::RectTransform>();
        rect->place(anchor, size, pivot);
        o.transform().setLocalPosition({offset.x, offset.y, 0.0f});
        return o;
    }

    GameObject& filling(GameObject& parent, const std::string& name, float inset = 0.0f) {
        GameObject& o = element(parent, name, Vec2(0.5f), Vec2(0.0f));
        o.getComponent<engine::RectTransform>()->stretch(inset);
        return o;
    }

    engine::Image& panel(GameObject& o, Color color, float radius, Color outline = {0, 0, 0, 0},
                         float outlineWidth = 0.0f, Color shadow = kShadow,
                         Vec2 shadowOffset = {0.0f, -10.0f}) {
        auto& image = o.addComponent<engine::Image>();
        image.color = color;
        image.cornerRadius = radius;
        image.outlineColor = outline;
        image.outlineWidth = outlineWidth;
        image.shadowColor = shadow;
        image.shadowOffset = shadowOffset;
        return image;
    }

    engine::Label& text(GameObject& parent, const std::string& name, const std::string& words,
                        float size, Color color = Color{},
                        engine::TextAlign align = engine::TextAlign::Center) {
        GameObject& o = filling(parent, name);
        auto& label = o.addComponent<engine::Label>();
        label.text = words;
        label.fontSize = size;
        label.color = color;
        label.align = align;
        label.outlineColor = kInk;
        label.outlineWidth = size * 0.09f;
        label.shadowColor = kShadow;
        label.shadowOffset = {0.0f, -size * 0.08f};
        return label;
    }

    // Text printed on a panel: no outline, no shadow.
    engine::Label& plainText(GameObject& parent, const std::string& name, const std::string& words,
                             float size, Color color,
                             engine::TextAlign align = engine::TextAlign::Center) {
        engine::Label& label = text(parent, name, words, size, color, align);
        label.outlineColor = {0, 0, 0, 0};
        label.shadowColor = {0, 0, 0, 0};
        return label;
    }

    // A count the game writes into (coins, prices), inked round and starting at "0".
    engine::Label& count(GameObject& o, float size, engine::TextAlign align, float outlineWidth) {
        auto& label = o.addComponent<engine::Label>();
        label.text = "0";
        label.fontSize = size;
        label.align = align;
        label.outlineColor = kInk;
        label.outlineWidth = outlineWidth;
        return label;
    }

    // A pill button with a lip below it and a caption; the scene wires its click.
    GameObject& button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
                       Vec2 offset, Color color, const std::string& caption) {
        GameObject& o = element(parent, name, anchor, size, offset);
        panel(o, color, size.y * 0.5f, shade(color, -0.45f), 7.0f, shade(color, -0.5f),
              {0.0f, -14.0f});
        GameObject& shine = element(o, "shine", {0.5f, 1.0f}, {size.x - 60.0f, size.y * 0.28f},
                                    {0.0f, -16.0f}, {0.5f, 1.0f});
        auto& gloss = panel(shine, hex(0xFFFFFF, 0.28f), size.y * 0.14f, {}, 0.0f, {0, 0, 0, 0});
        gloss.raycastTarget = false;
        text(o, "caption", caption, size.y * 0.46f);
        o.addComponent<engine::Button>();
        return o;
    }

    // A gold coin: a rim, a face and a shine.
    void coin(GameObject& parent, Vec2 anchor, float size, Vec2 offset) {
        GameObject& o = element(parent, "coinIcon", anchor, {size, size}, offset);
        panel(o, hex(0xE0941E), size * 0.5f, {}, 0.0f, hex(0x000000, 0.25f), {0, -5});
        GameObject& face = element(o, "face", Vec2(0.5f), {size * 0.76f, size * 0.76f}, {0, 2});
        panel(face, kGold, size * 0.38f, hex(0xFFE58A), 4.0f, {0, 0, 0, 0});
        GameObject& mark = element(face, "mark", Vec2(0.5f), {size * 0.16f, size * 0.42f});
        panel(mark, hex(0xE0941E), size * 0.08f, {}, 0.0f, {0, 0, 0, 0});
    }

    // The panels that open over the menus: a dim that takes the touches behind, a card with a
    // title and a close button at its corner.
    void dimBehind(GameObject& panelGroup) {
        GameObject& dim = filling(panelGroup, "dim");
        panel(dim, kDim, 0.0f, {}, 0.0f, {0, 0, 0, 0});
    }
    GameObject& card(GameObject& parent, const char* name, Vec2 size, Vec2 offset) {
        GameObject& o = element(parent, name, Vec2(0.5f), size, offset);
        panel(o, kPanel, 60.0f, kPanelEdge, 9.0f, hex(0x000000, 0.35f), {0, -18});
        return o;
    }
    engine::Label& title(GameObject& parent, const char* words, Color color) {
        return text(element(parent, "title", {0.5f, 1.0f}, {800, 130}, {0, -40}, {0.5f, 1.0f}),
                    "txt", words, 86.0f, color);
    }
    // The X is 110 units across; its touch area is wider (48 CSS pixels on a small phone).
    GameObject& closeButton(GameObject& parent) {
        GameObject& o = element(parent, "closeBtn", {1.0f, 1.0f}, {150, 150}, {-10, -10});
        panel(o, hex(0xFFFFFF, 0.0f), 75.0f, {}, 0.0f, {0, 0, 0, 0});
        GameObject& face = element(o, "face", Vec2(0.5f), {110, 110});
        panel(face, hex(0xE8322A), 55.0f, hex(0xFFFFFF), 6.0f).raycastTarget = false;
        text(face, "x", "X", 60.0f);
        o.addComponent<engine::Button>();
        return o;
    }
};

}  // namespace game::looks
