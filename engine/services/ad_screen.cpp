/*
 * Puts one ad at a time in front of the game, with game time stopped and sound muted until it
 * ends. show() picks the page's host or the house card, and begin() saves the time scale and
 * volume; step() then counts real time and refreshes the card or polls the host. Card ads end
 * through close() or skip(), host ads through the outcome step() takes, and both reach finish(),
 * which restores the saved values and calls back. The stored callback doubles as the showing flag,
 * so show() needs a non-empty one.
 */
#include "engine/services/ad_screen.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/host_ads.h"
#include "engine/services/house_ad_card.h"

namespace engine {

AdScreen::AdScreen(Scene& scene) : System(scene) {}
// Defined here rather than in the header, which only forward-declares HouseAdCard: unique_ptr
// needs the complete type to delete the card.
AdScreen::~AdScreen() = default;

void AdScreen::placeOn(GameObject& canvasObject) {
    canvas_ = &canvasObject;
    card_.reset();  // made again on that canvas when first shown
}

bool AdScreen::hostOffered() const {
    return hostAds::offered();
}

bool AdScreen::hostVideoReady() const {
    return hostAds::videoReady();
}

float AdScreen::lengthOf(AdKind kind) const {
    return kind == AdKind::RewardedVideo ? settings_.videoSeconds : settings_.interstitialSeconds;
}

bool AdScreen::show(AdKind kind, const std::string& network, std::function<void(AdOutcome)> done) {
    if (showing()) return false;
    onHost_ = hostAds::offered();
    if (!onHost_ && !canvas_) {
        logWarning("ADS", "no canvas to show the ad on; it cannot be shown");
        return false;
    }
    kind_ = kind;
    done_ = std::move(done);
    elapsed_ = 0.0f;
    begin();
    if (onHost_) {
        hostAds::show(kind, ++hostTicket_);
        return true;
    }
    if (!card_) card_ = std::make_unique<HouseAdCard>(*canvas_, *this);
    card_->show(kind, network, settings_.message);
    refreshCard();
    return true;
}

// The game stands still and is silent behind the ad.
void AdScreen::begin() {
    savedTimeScale_ = scene().time().timeScale();
    scene().time().setTimeScale(0.0f);
    if (Audio* audio = scene().findSystem<Audio>()) {
        savedVolume_ = audio->masterVolume();
        audio->setMasterVolume(0.0f);
    }
}

void AdScreen::finish(AdOutcome outcome) {
    scene().time().setTimeScale(savedTimeScale_);
    if (Audio* audio = scene().findSystem<Audio>()) audio->setMasterVolume(savedVolume_);
    if (card_) card_->hide();
    std::function<void(AdOutcome)> done;
    // Emptying done_ before the call makes showing() false, so the callback can itself show the
    // next ad.
    done.swap(done_);
    done(outcome);
}

void AdScreen::close() {
    if (!showing() || onHost_ || elapsed_ < lengthOf(kind_)) return;
    finish(kind_ == AdKind::RewardedVideo ? AdOutcome::Finished : AdOutcome::Closed);
}

void AdScreen::skip() {
    if (!showing() || onHost_ || kind_ != AdKind::RewardedVideo) return;
    // With the default 5 and 15 seconds, a skip counts from 5 up to but not including 15; from 15
    // on, close() takes over and reports Finished.
    if (elapsed_ < settings_.skipAfterSeconds || elapsed_ >= lengthOf(kind_)) return;
    finish(AdOutcome::Skipped);
}

void AdScreen::refreshCard() {
    float length = lengthOf(kind_);
    bool over = elapsed_ >= length;
    bool skippable = kind_ == AdKind::RewardedVideo && !over && elapsed_ >= settings_.skipAfterSeconds;
    card_->refresh(kind_, std::max(0.0f, length - elapsed_), over, skippable);
}

void AdScreen::step(float) {
    if (!showing()) return;
    // Real time: the game's own stands still.
    elapsed_ += scene().time().unscaledDeltaTime();
    if (!onHost_) {
        refreshCard();
        return;
    }
    if (std::optional<AdOutcome> outcome = hostAds::takeOutcome(hostTicket_)) finish(*outcome);
}

void AdScreen::clear() {
    // The card's objects go with the scene; the clock and the sound come back.
    if (showing()) {
        scene().time().setTimeScale(savedTimeScale_);
        if (Audio* audio = scene().findSystem<Audio>()) audio->setMasterVolume(savedVolume_);
    }
    // The callback is dropped without being called, so an ad cut short by clear() reports no
    // outcome.
    done_ = nullptr;
    card_.reset();
    canvas_ = nullptr;
}

}  // namespace engine
