#pragma once
// The full-screen ad in front of the game. The SDK stand-ins show their ads here: the page's
// host adapter shows them when the page offers one (web), otherwise our own house-ad card.
// While an ad is in front, game time stands still and the sound is silent; the card counts
// real time, so it runs out even though the game is paused.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/system.h"

namespace engine {

class GameObject;
class HouseAdCard;

enum class AdKind { Interstitial, RewardedVideo };
// How a shown ad went away: closed (an interstitial), watched to the end, skipped, or it
// could not be shown.
enum class AdOutcome { Closed, Finished, Skipped, Failed };

struct HouseAdSettings {
    float interstitialSeconds = 5.0f;  // real seconds before an interstitial can be closed
    float videoSeconds = 15.0f;        // real seconds a video plays
    float skipAfterSeconds = 5.0f;     // real seconds before a video can be skipped
    std::string message;               // what the card advertises
};

class AdScreen : public System {
public:
    explicit AdScreen(Scene& scene);
    ~AdScreen() override;

    void configure(const HouseAdSettings& settings) { settings_ = settings; }
    const HouseAdSettings& settings() const { return settings_; }
    // The canvas the card is drawn on, in front of everything else on it.
    void placeOn(GameObject& canvasObject);

    // Shows an ad of `network`; `done` hears, on the main thread, how it went away. False
    // (and `done` is not called) while another ad is in front.
    bool show(AdKind kind, const std::string& network, std::function<void(AdOutcome)> done);
    bool showing() const { return bool(done_); }
    // Whether the page's host shows the ads (then also whether it has a video ready).
    bool hostOffered() const;
    bool hostVideoReady() const;

    // The card's controls; they do nothing while not offered.
    void close();
    void skip();

    Phase phase() const override { return Phase::Late; }
    void step(float deltaTime) override;
    void clear() override;

private:
    void begin();
    void finish(AdOutcome outcome);
    void refreshCard();
    float lengthOf(AdKind kind) const;

    HouseAdSettings settings_;
    std::unique_ptr<HouseAdCard> card_;
    GameObject* canvas_ = nullptr;
    AdKind kind_ = AdKind::Interstitial;
    std::function<void(AdOutcome)> done_;  // set while an ad is in front
    bool onHost_ = false;                  // the page's host shows it
    int hostTicket_ = 0;
    float elapsed_ = 0.0f;     // real seconds
    float savedTimeScale_ = 1.0f;
    float savedVolume_ = 1.0f;
};

}  // namespace engine
