#include "game/sounds/sounds.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/sounds/sound_recipes.h"

namespace game {
namespace {

constexpr const char* kMusicObject = "bgmController";
constexpr const char* kEffectsObject = "soundEffects";
constexpr float kMusicVolume = 0.6f;  // under the effects, which tell the player something

constexpr std::string_view kNames[kSoundCount] = {
    "button", "throw", "hit",  "animalHurt",  "animalDeath", "coin",        "merge",
    "buy",    "win",   "loss", "bossWarning", "fury",        "battleStart",
};

std::shared_ptr<const engine::AudioClip> clipOf(std::string_view name, const soundKit::Samples& s) {
    return std::make_shared<engine::AudioClip>(std::string(name), s, soundKit::kRate);
}

// Whether the scene's sound can be heard at all.
bool audible(engine::Scene& scene) {
    const engine::Audio* audio = scene.findSystem<engine::Audio>();
    return audio && audio->audible();
}

// Makes one piece of the bank a frame until it is complete, so that start-up pays for none. On
// a device nobody hears (the headless build's) it makes none: no effect plays there, and the
// music is the quiet tune.
class soundMaker : public engine::Component {
public:
    void update() override {
        if (!audible(scene()) || !sounds().makeNext()) setEnabled(false);
    }
};

// The tune's length of silence, for a scene nobody hears: its music loops in time all the same.
std::shared_ptr<const engine::AudioClip> quietTune() {
    static std::shared_ptr<const engine::AudioClip> clip = std::make_shared<engine::AudioClip>(
        "music", soundKit::at(soundKit::kTuneSeconds), soundKit::kRate);
    return clip;
}

}  // namespace

soundBank::soundBank() = default;
soundBank::soundBank(soundBank&&) noexcept = default;
soundBank::~soundBank() = default;

template <class Piece>
void soundBank::timed(Piece piece) {
    auto started = std::chrono::steady_clock::now();
    piece();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    milliseconds_ += ms;
    longestPiece_ = std::max(longestPiece_, ms);
    ++pieces_;
    if (complete() && !reported_) {
        reported_ = true;
        engine::logInfo("AUDIO", "music and ", kSoundCount, " effects synthesised in ",
                        milliseconds_, " ms (", pieces_, " pieces, the longest ", longestPiece_,
                        " ms), ", bytes() / 1024, " KiB");
    }
}

void soundBank::makeEffect(sound id) {
    size_t i = size_t(id);
    timed([&] { effects_[i] = clipOf(kNames[i], soundKit::makeEffect(id)); });
}

void soundBank::finishTune() {
    timed([&] {
        if (!tune_) tune_ = std::make_unique<soundKit::tuneMaker>();
        music_ = clipOf("music", tune_->finish());
        tune_.reset();
    });
}

bool soundBank::makeNext() {
    // The menu's buttons first, then the tune the first battle plays, then the rest.
    if (!effects_[size_t(sound::button)]) {
        makeEffect(sound::button);
        return true;
    }
    if (!music_ && !tuneBarsDone_) {
        timed([&] {
            if (!tune_) tune_ = std::make_unique<soundKit::tuneMaker>();
            tuneBarsDone_ = !tune_->addBar();
        });
        return true;
    }
    if (!music_) {
        finishTune();
        return true;
    }
    for (size_t i = 0; i < kSoundCount; ++i) {
        if (!effects_[i]) {
            makeEffect(sound(i));
            return true;
        }
    }
    return false;
}

bool soundBank::complete() const {
    if (!music_) return false;
    for (const auto& effect : effects_)
        if (!effect) return false;
    return true;
}

std::shared_ptr<const engine::AudioClip> soundBank::effect(sound id) {
    if (size_t(id) >= kSoundCount) return nullptr;
    if (!effects_[size_t(id)]) makeEffect(id);
    return effects_[size_t(id)];
}

std::shared_ptr<const engine::AudioClip> soundBank::music() {
    if (!music_) finishTune();
    return music_;
}

size_t soundBank::bytes() const {
    size_t total = music_ ? music_->bytes() : 0;
    for (const auto& effect : effects_)
        if (effect) total += effect->bytes();
    return total;
}

soundBank makeSounds() {
    soundBank bank;
    while (bank.makeNext()) {
    }
    return bank;
}

soundBank& sounds() {
    static soundBank bank;
    return bank;
}

std::string_view soundName(sound id) {
    size_t i = size_t(id);
    return i < kSoundCount ? kNames[i] : std::string_view("unknown");
}

std::optional<sound> soundNamed(std::string_view name) {
    for (size_t i = 0; i < kSoundCount; ++i)
        if (kNames[i] == name) return sound(i);
    return std::nullopt;
}

void playSound(engine::Scene& scene, sound id) {
    // Nothing is heard where nobody hears: the effect is not even made.
    if (!sounds().effectsOn() || size_t(id) >= kSoundCount || !audible(scene)) return;
    engine::GameObject* object = scene.find(kEffectsObject);
    auto* source = object ? object->getComponent<engine::AudioSource>() : nullptr;
    if (source) source->playOneShot(sounds().effect(id));
}

bool playSound(engine::Scene& scene, std::string_view name) {
    std::optional<sound> id = soundNamed(name);
    if (!id) {
        engine::logWarning("AUDIO", "no sound effect is called '", name, "'");
        return false;
    }
    playSound(scene, *id);
    return true;
}

engine::GameObject& buildSoundObjects(engine::Scene& scene) {
    // The device opens now, at start-up, not in the middle of the first sound.
    scene.system<engine::Audio>();
    // A new scene's listener plays; its settings switch the effects off again if they are off.
    sounds().setEffectsOn(true);
    engine::GameObject& music = scene.create(kMusicObject);
    auto& tune = music.addComponent<engine::AudioSource>();
    tune.loop = true;
    tune.volume = kMusicVolume;
    engine::GameObject& effects = scene.create(kEffectsObject);
    effects.addComponent<engine::AudioSource>();
    effects.addComponent<soundMaker>();
    return music;
}

void playMusic(engine::AudioSource& music) {
    if (!music.clip) music.clip = audible(music.scene()) ? sounds().music() : quietTune();
    music.play();
}

void addButtonSounds(engine::GameObject& canvas) {
    std::vector<engine::Button*> buttons;
    canvas.getComponentsInChildren(buttons);
    engine::Scene* scene = &canvas.scene();
    for (engine::Button* button : buttons) {
        button->onClick = [scene, press = std::move(button->onClick)] {
            playSound(*scene, sound::button);
            if (press) press();
        };
    }
}

}  // namespace game
