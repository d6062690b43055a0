/*
 * Builds a full-screen ad as a tree of UI objects once, hidden, and afterwards only changes its
 * texts and switches objects on and off. show fills in the texts of one ad and brings the tree to
 * the front, refresh updates the countdown and the two controls, and hide switches the root off.
 * The card keeps no time and decides nothing itself: the caller passes in the state, and taps on
 * the controls go to the AdScreen given at construction.
 */
#include "engine/services/house_ad_card.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

const Color kDim{0.04f, 0.04f, 0.07f, 0.8f};  // the game stays faintly in sight
const Color kCard{0.97f, 0.95f, 0.90f, 1.0f};
const Color kInk{0.13f, 0.12f, 0.2f, 1.0f};
const Color kAccent{0.95f, 0.55f, 0.18f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Creates a child of `parent` placed at `anchor`, with `offset` as its local position. Elements
// anchored to the top or right edge use negative offsets to come inwards, those at the bottom
// positive ones.
GameObject& element(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 size,
                    Vec2 offset = Vec2(0.0f)) {
    GameObject& o = scene.create(name, &parent.transform());
    o.addComponent<RectTransform>().place(anchor, size);
    o.transform().setLocalPosition({offset.x, offset.y, 0.0f});
    return o;
}

Label& text(GameObject& o, const std::string& words, float size, Color color) {
    auto& label = o.addComponent<Label>();
    label.text = words;
    label.fontSize = size;
    label.color = color;
    label.wrap = true;
    return label;
}

// The corner radius is half the height, which rounds the ends fully: a button 130 high gets a
// radius of 65 and a caption of font size 65. The caption is a child, so it is shown and hidden
// with the button.
GameObject& button(Scene& scene, GameObject& parent, const char* name, const char* caption,
                   Vec2 anchor, Vec2 size, Vec2 offset, std::function<void()> onClick) {
    GameObject& o = element(scene, parent, name, anchor, size, offset);
    auto& image = o.addComponent<Image>();
    image.color = kAccent;
    image.cornerRadius = size.y * 0.5f;
    image.shadowColor = {0.0f, 0.0f, 0.0f, 0.35f};
    o.addComponent<Button>().onClick = std::move(onClick);
    GameObject& words = element(scene, o, "caption", Vec2(0.5f), size);
    text(words, caption, size.y * 0.5f, kWhite);
    return o;
}

}  // namespace

// The raw pointers kept here point into objects the scene creates, so the card must not be used
// once those are gone.
HouseAdCard::HouseAdCard(GameObject& canvasObject, AdScreen& screen) {
    Scene& scene = canvasObject.scene();
    root_ = &scene.create(kRootName, &canvasObject.transform());
    root_->addComponent<RectTransform>().stretch();
    root_->addComponent<Image>().color = kDim;  // takes every touch meant for the game
    GameObject& card = element(scene, *root_, "card", Vec2(0.5f), {860.0f, 1100.0f}, {0.0f, 60.0f});
    auto& face = card.addComponent<Image>();
    face.color = kCard;
    face.cornerRadius = 48.0f;
    face.shadowColor = {0.0f, 0.0f, 0.0f, 0.4f};
    text(element(scene, card, "title", {0.5f, 1.0f}, {780.0f, 110.0f}, {0.0f, -90.0f}),
         "Advertisement", 72.0f, kInk);
    network_ = &text(element(scene, card, "network", {0.5f, 1.0f}, {780.0f, 60.0f}, {0.0f, -170.0f}),
                     "", 38.0f, kInk);
    message_ = &text(element(scene, card, "message", Vec2(0.5f), {720.0f, 520.0f}, {0.0f, 20.0f}),
                     "", 60.0f, kAccent);
    countdown_ = &text(element(scene, card, "countdown", {0.5f, 0.0f}, {780.0f, 90.0f}, {0.0f, 110.0f}),
                       "", 50.0f, kInk);
    // Both handlers hold `screen` by reference, so it must outlive the buttons. These two hang
    // from the root and not the card, which keeps their paths directly under houseAd.
    close_ = &button(scene, *root_, "closeButton", "Close", {0.5f, 0.0f}, {420.0f, 130.0f},
                     {0.0f, 220.0f}, [&screen] { screen.close(); });
    skip_ = &button(scene, *root_, "skipButton", "Skip", {1.0f, 1.0f}, {260.0f, 110.0f},
                    {-170.0f, -120.0f}, [&screen] { screen.skip(); });
    root_->setActive(false);
}

void HouseAdCard::show(AdKind kind, const std::string& network, const std::string& message) {
    // Last among its siblings, so drawn over them and the first to take a touch.
    Transform* parent = root_->transform().parent();
    // Detaching and attaching again is what moves the root to the end of the parent's children;
    // the false arguments are the same both times.
    root_->transform().setParent(nullptr, false);
    root_->transform().setParent(parent, false);
    network_->text = network;
    message_->text = message;
    root_->setActive(true);
    // Clears what the previous ad left: both controls start hidden until a later refresh allows
    // them.
    refresh(kind, 0.0f, false, false);
}

void HouseAdCard::refresh(AdKind kind, float secondsLeft, bool canClose, bool canSkip) {
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when no time is left.
    int whole = int(std::ceil(secondsLeft));
    if (kind == AdKind::RewardedVideo)
        countdown_->text = canClose ? "Reward earned" : cat("Reward in ", whole);
    else
        countdown_->text = canClose ? "" : cat("Close in ", whole);
    close_->setActive(canClose);
    skip_->setActive(canSkip);
}

void HouseAdCard::hide() {
    root_->setActive(false);
}

}  // namespace engine
