#pragma once
// The game's sounds. There are no sound files: the background tune and every effect are
// synthesised over the first frames of a game one can hear and kept for the process (a scene
// reload reuses them); where nobody hears it (headless), none is made. playSound is the one call that plays an effect; it honours the sound switch,
// which the settings set in the bank.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

enum class sound : uint8_t {
    button,       // any button press
    spearThrow,   // a spear or arrow leaves the hand
    hit,          // a projectile thuds into an animal
    animalHurt,   // an animal survives a hit
    animalDeath,  // an animal falls
    coin,         // coins paid
    merge,        // two groups become one
    buy,          // a hunter or an area bought
    win,          // the battle is won
    loss,         // the battle is lost
    bossWarning,  // a boss enters the field
    fury,         // fury mode starts
    battleStart,  // the fight begins
};
inline constexpr size_t kSoundCount = size_t(sound::battleStart) + 1;

namespace soundKit {
class tuneMaker;
}

// The clips, made a piece at a time: the effects' source makes one piece a frame after the
// game starts (when its sound can be heard), and a clip asked for before its turn is made on
// the spot.
class soundBank {
public:
    soundBank();
    soundBank(soundBank&&) noexcept;
    ~soundBank();

    // Makes the next piece: an effect, or one bar of the tune. False once all are made.
    bool makeNext();
    bool complete() const;
    // An effect's clip.
    std::shared_ptr<const engine::AudioClip> effect(sound id);
    // The tune's clip.
    std::shared_ptr<const engine::AudioClip> music();
    // Memory the clips made so far take.
    size_t bytes() const;
    // The longest piece made so far, in milliseconds: what one frame may pay.
    double longestPiece() const { return longestPiece_; }
    // The player's sound switch: while it is off no effect plays.
    bool effectsOn() const { return effectsOn_; }
    void setEffectsOn(bool on) { effectsOn_ = on; }

private:
    // Runs one piece of the synthesis and counts its time.
    template <class Piece>
    void timed(Piece piece);
    void makeEffect(sound id);
    void finishTune();

    std::unique_ptr<soundKit::tuneMaker> tune_;  // the tune while its bars are being made
    std::shared_ptr<const engine::AudioClip> music_;
    std::array<std::shared_ptr<const engine::AudioClip>, kSoundCount> effects_;
    double milliseconds_ = 0.0;
    double longestPiece_ = 0.0;  // milliseconds
    int pieces_ = 0;
    bool tuneBarsDone_ = false;
    bool reported_ = false;  // the log line of a complete bank was written
    bool effectsOn_ = true;
};

// The process's bank (a scene reload finds it as it was).
soundBank& sounds();
// A bank made whole now, for tests and benchmarks that look at or time the synthesis.
soundBank makeSounds();

// The effect's name ("coin"), as a script or a data file names it.
std::string_view soundName(sound id);
// The effect of that name, if there is one.
std::optional<sound> soundNamed(std::string_view name);

// Plays an effect over whatever plays, unless the player switched sound effects off. Nothing
// before buildSoundObjects made the effects' source (which switches the effects on again), nor
// on a device nobody hears.
void playSound(engine::Scene& scene, sound id);
// The same by name; false when no effect has that name.
bool playSound(engine::Scene& scene, std::string_view name);

// The objects that sound: "bgmController", a looping source for the tune that waits for the
// interface to play it (the manager's bgmController), and "soundEffects", the source the
// effects play on, which also makes the bank's pieces. Returns the music's object.
engine::GameObject& buildSoundObjects(engine::Scene& scene);
// Plays the music's source, giving it the tune first (finished now if its bars are not all
// made yet; on a device nobody hears, silence as long as the tune).
void playMusic(engine::AudioSource& music);
// Every button under `canvas` clicks when it is pressed.
void addButtonSounds(engine::GameObject& canvas);

}  // namespace game
