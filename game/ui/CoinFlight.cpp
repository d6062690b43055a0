/*
 * Moves the group's coins across the interface with two tweens each, a burst and then a flight,
 * while update() runs a separate clock that counts the number up. fly() sets the range and the
 * clock, holdAt() sets a clock that never reaches its start, and showCoins() changes the goal of
 * whichever of the two is running. The label is written through write(), which also remembers the
 * number shown.
 */
#include "game/ui/CoinFlight.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace game {

engine::Vec3 CoinFlight::localPointOf(const engine::GameObject& element) const {
    engine::Vec2 screen{float(scene().screen().width), float(scene().screen().height)};
    engine::Vec2 point = engine::placeUi(element, screen).screenCenter();
    engine::UiPlacement group = engine::placeUi(gameObject(), screen);
    // The floor keeps a group scaled down to nothing from causing a division by zero.
    float scale = std::max(glm::length(group.axisX), 1e-4f);
    engine::Vec2 local = (point - group.origin) / scale;
    return {local.x, local.y, 0.0f};
}

void CoinFlight::write(int coins) {
    shown_ = coins;
    if (counter) counter->text = std::to_string(coins);
}

void CoinFlight::showCoins(int coins) {
    if (counting_) target_ = coins;
    else write(coins);
}

void CoinFlight::holdAt(int coins) {
    from_ = coins;
    target_ = coins;
    elapsed_ = 0.0f;
    // With an infinite start, t in update() stays 0, so from_ is written each frame even if
    // showCoins() changes the target.
    countStart_ = std::numeric_limits<float>::infinity();
    counting_ = true;
    write(coins);
}

void CoinFlight::fly(const engine::GameObject& from, int before, int after) {
    if (!counter) return;
    auto& tweens = scene().system<engine::Tweens>();
    // Tweens left from an earlier flight would go on moving the same coins, so they end before new
    // ones begin.
    for (engine::TweenHandle& flight : flights_) flight.kill();
    flights_.clear();
    const engine::GameObject& counterObject = counter->gameObject();
    engine::Transform* icon = counterObject.transform().parent()
                                  ? counterObject.transform().parent()->find("coinIcon")
                                  : nullptr;
    engine::Vec3 start = localPointOf(from);
    engine::Vec3 end = localPointOf(icon ? icon->gameObject() : counterObject);
    engine::Random& random = scene().random();
    int k = 0;
    for (engine::Transform* coin : gameObject().transform().children()) {
        coin->gameObject().setActive(true);
        coin->setLocalPosition(start);
        engine::Vec3 spread = start + engine::Vec3{random.range(-170.0f, 170.0f),
                                                   random.range(-110.0f, 150.0f), 0.0f};
        flights_.push_back(tweens.localMove(*coin, spread, burstSeconds).setEase(engine::Ease::OutQuad));
        engine::GameObject* landed = &coin->gameObject();
        flights_.push_back(tweens.localMove(*coin, end, flySeconds)
                               .setDelay(burstSeconds + float(k) * stagger)
                               .setEase(engine::Ease::InQuad)
                               .onComplete([landed] { landed->setActive(false); }));
        ++k;
    }
    from_ = before;
    target_ = after;
    elapsed_ = 0.0f;
    // With the defaults this is 0.18 + 0.55 = 0.73 seconds, when the first coin lands, as it has
    // no stagger.
    countStart_ = burstSeconds + flySeconds;
    counting_ = true;
    write(before);
}

void CoinFlight::update() {
    if (!counting_) return;
    elapsed_ += scene().time().deltaTime();
    float t = std::clamp((elapsed_ - countStart_) / countSeconds, 0.0f, 1.0f);
    // The difference is taken in 64 bits because two distant ints could overflow; from 100 to 250,
    // t = 0.5 shows 175.
    write(int(from_ + std::int64_t(double(std::int64_t(target_) - from_) * double(t))));
    if (t >= 1.0f) counting_ = false;
}

}  // namespace game
