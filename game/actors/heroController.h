#pragma once
// The leader hero at the tribe's edge: the one hunter the player steers. It runs along its
// track, throws spears from a stock (unlimited while fury lasts) at the point under the aim
// marker, loses life to animals that reach it, dies and can be revived. Its stats come from
// the four upgrade levels of the save record.
#include <limits>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "game/core/idleHeroGameManager.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Transform;
struct Template;
}  // namespace engine

namespace game {

struct gameSaveStatus;

// The leader's stats at a set of upgrade levels (the shop shows the next level's).
struct heroStats {
    float MaxLife = 0.0f;
    int MaxSpearNum = 0;
    float runSpeed = 0.0f;  // metres per second
    float maxPower = 0.0f;  // metres per second: a full charge's throw speed
};
heroStats heroStatsFor(const idleHeroGameManager& manager, int bloodLevel, int spearNumLevel,
                       int spearPowerLevel, int runSpeedLevel);

class heroController : public engine::Behaviour {
public:
    heroController();
    void start() override;
    // The track's end markers stop a run.
    void onTriggerEnter(engine::Collider& other) override;

    // Stats from the save record's upgrade levels.
    void updateHeroStatus();
    // Stats to full, hand spear shown.
    void resetHeroStatus();
    // Back to life after a lost battle.
    void heroRecovery();
    // Before every battle: whole again at the tribe's edge, standing still, with the stats of
    // the upgrade levels bought since.
    void prepareForBattle();

    // Starts a throw (or, before the battle has started, the battle).
    void shotSpear();
    // The throw's release (an animation event): one spear out at the aim point.
    void startShotSpear();
    // The throw's end (an animation event).
    void finishShot();
    void showSpear();

    // Runs along the track: forward is toward the field (-z).
    void forwardStart();
    void forwardStop();
    void backwardStart();
    void backwardStop();

    void reduceHeroLife(float damage);
    void dead();

    engine::Vec3 hitPointPos{0.0f};  // the aim point, written by the aim marker
    // The animal part under the marker when hitPointPos was taken, or none; a throw flies at it
    // only while it is still in play (its animal back in the pool, it is none).
    engine::ObjectHandle hitPart;
    const engine::Template* spearPrefab = nullptr;
    const engine::Template* rabbitSpearPrefab = nullptr;  // the throw's flash, gone in a moment
    engine::Handle<engine::Transform> currSpear;          // the spear launched last, while out
    engine::Animator* heroAnimatior = nullptr;
    engine::Transform* shotPos = nullptr;
    engine::GameObject* handSpear = nullptr;  // holds "CandyCane" and "Spear"
    float currShotSpeed = 0.0f;               // metres per second
    heroAttrib attrib;
    bool isRunbacking = false;
    // The end marker touched last stops every run toward it; a run away from it goes.
    bool isReachEnd = false;
    engine::Vec3 heroBackOriPos{0.0f};
    engine::Vec3 heroForwardOriPos{0.0f};
    float spearAttack = 0.0f;  // damage of a throw at baseMaxPower; a charge scales it

private:
    // Whether a run `direction` (-1 forward, +1 back) would go on into an end it touched.
    bool isAtEnd(float direction) const;
    void run(float direction, const char* animation);
    void stopRun(const char* animation);
    void setBool(const char* parameter, bool value);
    void startBattle();
    float throwAttack() const;

    bool placed_ = false;  // started: its track's ends are known
    // Where the leader stood when it touched each end (NaN: not yet in this scene).
    float frontEndZ_ = std::numeric_limits<float>::quiet_NaN();
    float backEndZ_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace game
