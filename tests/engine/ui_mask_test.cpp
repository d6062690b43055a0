// Masks: the stencil commands they add to the draw list, what those commands leave on the
// screen, and the touches they let through.
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace engine;
using uitest::CanvasScene;
using uitest::colorAt;
using Kind = UiDrawCommand::Kind;

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1},
    kGrey{0.5f, 0.5f, 0.5f, 1};

Vec4 rgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Over a grey backdrop, a red mask square of 400 at (500, 500) holding a green square of 600
// that spills past it and an image-less mask of 200 at (650, 500) with a yellow square of 300
// in it; after them a blue square at (900, 500) that no mask holds.
struct MaskScene : CanvasScene {
    GameObject& backdrop = square({540, 960}, 2000, nullptr, kGrey);
    GameObject& outer = square({500, 500}, 400, nullptr, kRed);
    Mask& mask = outer.addComponent<Mask>();
    GameObject& spill = square({0, 0}, 600, &outer, kGreen);
    GameObject& inner = scene.create("inner", &outer.transform());
    Mask& innerMask = inner.addComponent<Mask>();
    GameObject& deep = square({0, 0}, 300, &inner, kYellow);
    GameObject& after = square({900, 500}, 100, nullptr, kBlue);

    MaskScene() {
        inner.addComponent<RectTransform>().place(Vec2(0.5f), {200, 200});
        inner.transform().setLocalPosition({150, 0, 0});
        backdrop.getComponent<Image>()->raycastTarget = false;
    }
};

}  // namespace

TEST(UiMask, NestedMasksPushAndPopTheirBitsAroundTheirChildren) {
    MaskScene s;
    s.mask.showMaskGraphic = false;
    UiDrawList list = s.draw();
    struct Expect {
        Kind kind;
        UiStencil stencil;
    };
    using C = UiStencil::Compare;
    using O = UiStencil::Operation;
    const Expect expected[] = {
        {Kind::Draw, {}},                                  // the backdrop
        {Kind::PushMask, {C::Always, 1, 0, 1, O::Replace, false}},
        {Kind::Draw, {C::Equal, 1, 1, 0, O::Keep, true}},  // the spilling square
        {Kind::PushMask, {C::Equal, 3, 1, 2, O::Replace, false}},
        {Kind::Draw, {C::Equal, 3, 3, 0, O::Keep, true}},  // the square in both masks
        {Kind::PopMask, {C::Always, 0, 0, 2, O::Zero, false}},
        {Kind::PopMask, {C::Always, 0, 0, 1, O::Zero, false}},
        {Kind::Draw, {}},  // the square after the masks
    };
    ASSERT_EQ(list.commands.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list.commands[i].kind, expected[i].kind) << i;
        EXPECT_TRUE(list.commands[i].stencil == expected[i].stencil) << i;
    }
    // A pop draws exactly the shape its push drew.
    EXPECT_EQ(list.commands[6].first, list.commands[1].first);
    EXPECT_EQ(list.commands[6].count, list.commands[1].count);
    EXPECT_EQ(list.commands[5].first, list.commands[3].first);
    EXPECT_GT(list.commands[3].count, 0u) << "a mask without an image clips to its rectangle";
}

TEST(UiMask, WhatTheStencilLeavesOnTheScreen) {
    struct Probe {
        const char* what;
        Vec2 point;
        bool showGraphic;
        Vec4 expect;
    };
    const Probe probes[] = {
        {"spill inside the mask", {400, 500}, false, rgba(kGreen)},
        {"spill past the mask is clipped", {500, 760}, false, rgba(kGrey)},
        {"inside both masks", {640, 500}, false, rgba(kYellow)},
        {"inner mask past the outer one", {720, 500}, false, rgba(kGrey)},
        {"deep square outside the inner mask", {520, 500}, false, rgba(kGreen)},
        {"after the masks nothing clips", {900, 500}, false, rgba(kBlue)},
        {"nothing drawn there", {1070, 1910}, false, rgba(kGrey)},
    };
    for (const Probe& p : probes) {
        MaskScene s;
        s.mask.showMaskGraphic = p.showGraphic;
        EXPECT_EQ(colorAt(s.draw(), p.point), p.expect) << p.what;
    }
    // The mask's graphic, when shown, is drawn under its children.
    for (bool show : {true, false}) {
        MaskScene s;
        s.mask.showMaskGraphic = show;
        s.spill.setActive(false);
        EXPECT_EQ(colorAt(s.draw(), {400, 500}), rgba(show ? kRed : kGrey)) << show;
    }
}

TEST(UiMask, AnEmptyOrDisabledMaskAndAnUnmaskableImage) {
    MaskScene empty;
    empty.outer.getComponent<Image>()->fillAmount = 0.0f;  // no shape: everything clipped
    EXPECT_EQ(colorAt(empty.draw(), {400, 500}), rgba(kGrey));

    MaskScene off;
    off.mask.setEnabled(false);  // draws as a plain image with plain children
    EXPECT_EQ(colorAt(off.draw(), {500, 760}), rgba(kGreen));

    MaskScene loose;
    loose.spill.getComponent<Image>()->maskable = false;
    EXPECT_EQ(colorAt(loose.draw(), {500, 760}), rgba(kGreen));
}

TEST(UiMask, MasksNestedPastTheStencilBitsStopClippingWithOneWarning) {
    CanvasScene s;
    GameObject* parent = nullptr;
    for (int depth = 1; depth <= kMaxMaskDepth + 2; ++depth) {
        parent = &s.square(Vec2(depth == 1 ? 500.0f : 0.0f), 400.0f - float(depth) * 10.0f, parent);
        parent->addComponent<Mask>();
    }
    UiDrawList list = s.draw();
    int pushes = 0;
    for (const UiDrawCommand& c : list.commands) pushes += c.kind == Kind::PushMask;
    EXPECT_EQ(pushes, kMaxMaskDepth);
    EXPECT_TRUE(list.warnedDeepMask);
    EXPECT_EQ(list.commands.back().kind, Kind::PopMask);
}

TEST(UiMask, TouchesReachAMasksChildrenOnlyInsideIt) {
    MaskScene s;
    int spillClicks = 0;
    s.spill.addComponent<Button>().onClick = [&] { ++spillClicks; };
    EXPECT_EQ(elementAt(s.canvas, {1080, 1920}, {400, 500}), &s.spill);
    // Past the mask the spill is drawn nowhere, and takes no touch either.
    EXPECT_EQ(elementAt(s.canvas, {1080, 1920}, {500, 760}), nullptr);
    s.tap({500, 760});
    EXPECT_EQ(spillClicks, 0);
    s.tap({400, 500});
    EXPECT_EQ(spillClicks, 1);
    s.mask.setEnabled(false);
    EXPECT_EQ(elementAt(s.canvas, {1080, 1920}, {500, 760}), &s.spill);
}
