#pragma once
// A chasing animal: it goes for the leader instead of the barrier, moving by tweens. Every
// second it looks where the leader stands and charges at it (swerving on the way if it can
// turn), bites when close enough, and runs off for a while after every hit it survives.
#include <string>

#include "engine/core/math.h"
#include "engine/schedule/behaviour.h"
#include "game/core/gameTypes.h"

namespace engine {
class Animator;
class Collider;
class Transform;
class WorldBar;
}  // namespace engine

namespace game {

class monsterController : public engine::Behaviour {
public:
    monsterController();

    void awake() override;
    // Every spawn from the pool starts a fresh chase.
    void onEnable() override;
    void onDisable() override;
    // Between two looks at the leader: close in or bite by the distance to it.
    void update() override;
    // The leader's track ends mark the animal as having reached one.
    void onTriggerEnter(engine::Collider& other) override;

    void resetMonsterStatus();
    // A hit: life, the fury gauge, a flee; death at no life left.
    void reduceMonsterLife(float damage);
    void dead();
    // A floating damage number above the animal ("critical" when isHead > 1).
    void spawnTxtEffect(float num, float isHead);
    // Every second: where the leader is, and whether to chase or flee.
    void judgeHeroPos();
    // The end of a swerve.
    void finishExtraAction();
    void resetFleedWait();
    void startFleeHero(float speed);
    void startMoveToHero(float speed);
    // The bite (an animation event): it lands only in reach of preHeroPos.
    void attackHero();

    ENEMY_TYPE enemyType = ENEMY_TYPE::WOLF;  // the kind whose look it wears
    monsterAttrib attrib;
    engine::Transform* spawnTxtPos = nullptr;
    engine::Vec3 preHeroPos{0.0f};  // the place by the leader it chases, flees from and bites at
    bool isReChashed = false;
    bool isFleedWait = false;  // running off after a hit
    bool isFleeing = false;    // hit at least once in this life
    bool isReachEnd = false;
    float fleeTime = 2.0f;  // seconds a hit it survives scares it off
    engine::Animator* animator = nullptr;
    engine::WorldBar* healthBar = nullptr;

private:
    // Alive, the leader alive, and a battle being fought.
    bool isChasing() const;
    // Where it stands to bite: beside the leader.
    engine::Vec3 heroPos() const;
    // A hit it survives sends it off for fleeTime.
    void fleeFromHit();
    void stopMoving();
    // A speed-based move; `extra` ends it with finishExtraAction.
    void moveTo(engine::Vec3 target, float speed, bool extra);
    void turnTo(engine::Vec3 point, float seconds);
    void setBool(const std::string& parameter, bool value);

    bool biting_ = false;  // standing at the leader, its bite animation running
};

}  // namespace game
