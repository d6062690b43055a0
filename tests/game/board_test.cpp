// The merge board: the groups of the save record stand in their areas; touches lift, drag,
// drop, move and merge them; prices, the board camera, the draw of a bought hunter, the buy
// buttons' looks and the two tutorial steps.
#include <functional>
#include <map>

#include "engine/render/render.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/actors/idleHuntHeroController.h"
#include "game_test_support.h"

using namespace gametest;
using game::heroAreaAttribute;
using game::idleHuntHeroController;

namespace {

// Puts chosen groups on the board through the save record and reads back what stands there, so
// that the tests can compare the record, the hunter list and the scene.
class board : public gameFixture {
protected:
    // Starts once, saves `entries` as the board, and starts again from that save.
    void startWithBoard(std::vector<heroAreaAttribute> entries, int unlocked) {
        // The first start is needed to have a record to change. The pause then writes it out, and
        // the second start builds the board from it as a returning player's game would.
        start();
        saved().heroAreaList = std::move(entries);
        saved().unlockedAreaNum = unlocked;
        scene().applicationPause(true);
        start();
    }
    engine::Transform& heroGrpOf(int area) {
        return *manager().sceneGrp->transform().find(
            engine::cat("BaseTribeGrp/mergeArea/area", area, "/heroGrp"));
    }
    // Which of the manager's area looks a tile wears: 0 normal, 1 under the finger, 2 partner.
    int modeOf(int area) {
        // Compares material pointers, so the tile must wear the manager's own material, not a copy
        // of it.
        auto* tile = manager().sceneGrp->transform()
                         .find(engine::cat("BaseTribeGrp/mergeArea/area", area, "/areaBg"))
                         ->gameObject()
                         .getComponent<engine::MeshRenderer>();
        for (size_t m = 0; m < manager().areaMode.size(); ++m)
            if (tile->material == manager().areaMode[m]) return int(m);
        // No known look; it equals none of the modes the tests expect, so the comparison fails.
        return -1;
    }
    // What stands on the board: area -> hunters' names, from the groups' live children.
    std::map<int, std::vector<std::string>> standing() {
        // An area gets a key only when a live hunter is found there, so empty areas are missing
        // from the map rather than holding empty lists.
        std::map<int, std::vector<std::string>> found;
        for (int n = 0; n < manager().maxMergeAreaNum; ++n)
            for (int k = 0; k < heroGrpOf(n).childCount(); ++k) {
                engine::GameObject& o = heroGrpOf(n).child(k)->gameObject();
                // Inactive children are skipped: they may still hang under a group without being
                // visible on the board.
                if (o.activeSelf()) found[n].push_back(o.name());
            }
        return found;
    }
    // The record, the hunter list and the scene agree on every group.
    void expectBoardInStep() {
        // Builds what the record asks for: {4, 1, 3} means three hunters named hunter1_3 on area
        // 4. The level is both the number of hunters and part of their name.
        std::map<int, std::vector<std::string>> expected;
        for (const heroAreaAttribute& e : saved().heroAreaList)
            expected[e.areaID].assign(size_t(e.heroAreaLevel),
                                      engine::cat("hunter", e.heroType, "_", e.heroAreaLevel));
        EXPECT_EQ(standing(), expected);
        // Counts the list per area as well, since a hunter listed twice or left over after a merge
        // would not show in the scene's names.
        std::map<int, int> listed;
        for (idleHuntHeroController* hunter : manager().currHeroList) {
            EXPECT_TRUE(hunter->gameObject().activeSelf());
            EXPECT_EQ(hunter->transform().parent(), &heroGrpOf(hunter->belongedToAreaID));
            ++listed[hunter->belongedToAreaID];
        }
        std::map<int, int> levels;
        for (const heroAreaAttribute& e : saved().heroAreaList) levels[e.areaID] = e.heroAreaLevel;
        EXPECT_EQ(listed, levels);
    }
};

}  // namespace

TEST_F(board, AFirstStartShowsOneSpearHunterOnAreaZero) {
    start();
    // Fatal, because the first entry is used right after.
    ASSERT_EQ(manager().currHeroList.size(), 1u);
    idleHuntHeroController& hunter = *manager().currHeroList[0];
    EXPECT_EQ(hunter.belongedToAreaID, 0);
    EXPECT_EQ(hunter.transform().parent(), &heroGrpOf(0));
    EXPECT_EQ(hunter.gameObject().name(), "hunter0_1");
    seconds(0.05f);  // the hunter walks home a moment after it is handed out
    EXPECT_EQ(hunter.transform().localPosition(), hunter.oriLocalPostion);
}

TEST_F(board, EveryEntryStandsInItsAreaWithOneHunterPerLevel) {
    // Out of area order on purpose, with gaps between the areas, so a group's place must come from
    // its areaID and not from its position in the list.
    startWithBoard({{0, 0, 2}, {4, 1, 3}, {6, 2, 5}, {2, 3, 1}}, 7);
    std::map<int, int> perArea;
    for (idleHuntHeroController* hunter : manager().currHeroList) {
        ++perArea[hunter->belongedToAreaID];
        EXPECT_EQ(hunter->transform().parent(), &heroGrpOf(hunter->belongedToAreaID));
    }
    EXPECT_EQ(perArea, (std::map<int, int>{{0, 2}, {2, 1}, {4, 3}, {6, 5}}));
    // childCount includes inactive children, so this also rules out leftovers beside the five live
    // hunters.
    EXPECT_EQ(heroGrpOf(6).childCount(), 5);
    EXPECT_EQ(heroGrpOf(6).child(0)->gameObject().name(), "hunter2_5");
}

TEST_F(board, TheHuntersOfAGroupStandApart) {
    startWithBoard({{1, 0, 5}}, 3);
    // Gives the hunters time to walk to their own places; the distances are measured after that.
    seconds(0.05f);
    const auto& hunters = manager().currHeroList;
    ASSERT_EQ(hunters.size(), 5u);
    // Visits each pair once: five hunters make 10 pairs.
    for (size_t a = 0; a < hunters.size(); ++a)
        for (size_t b = a + 1; b < hunters.size(); ++b)
            EXPECT_GT(glm::distance(hunters[a]->transform().position(), hunters[b]->transform().position()),
                      0.5f)
                << a << " and " << b;
}

TEST_F(board, ResetSendsEveryHunterHome) {
    start();
    seconds(0.05f);
    idleHuntHeroController& hunter = *manager().currHeroList[0];
    // Any place away from home will do; without the move the check would pass even if the reset
    // did nothing.
    hunter.transform().setLocalPosition({3, 0, -8});
    manager().resetHeroPos();
    // Checked with no frame in between, so the reset must put the hunter back at once instead of
    // letting it walk.
    EXPECT_EQ(hunter.transform().localPosition(), hunter.oriLocalPostion);
}

// ---- touches on the board --------------------------------------------------------------

struct dragCase {
    const char* name;
    std::vector<heroAreaAttribute> board;  // {areaID, heroType, heroAreaLevel}
    // The areas below this number are open, the rest are locked: with 3, areas 0 to 2.
    int unlocked;
    std::vector<int> path;  // the areas the finger passes, lifted over the last
    // The record expected after the drop, in this very order: a moved group keeps its place in the
    // list.
    std::vector<heroAreaAttribute> after;
};

// Found by googletest when it prints a parameter, so a failure names the case instead of dumping
// the bytes of the struct. It has to stay in the same namespace as dragCase.
void PrintTo(const dragCase& c, std::ostream* os) { *os << c.name; }

class boardDrags : public board, public testing::WithParamInterface<dragCase> {};

TEST_P(boardDrags, TheRecordAndTheHuntersFollowTheDrop) {
    const dragCase& c = GetParam();
    startWithBoard(c.board, c.unlocked);
    // Step 0 is the one that the first merge finishes. Marking it done beforehand keeps the
    // tutorial out of these drags.
    manager().tutorialSetFinished(0);
    seconds(0.1f);
    drag(c.path);
    // Compares order as well as content. On a merge the dragged group's entry goes and the
    // target's level rises by one.
    EXPECT_EQ(saved().heroAreaList, c.after);
    expectBoardInStep();
    EXPECT_EQ(manager().currHeroMoveGrp, nullptr);
    EXPECT_FALSE(ui().mainMunGrp->transform().find("heroLevelInforGrp")->gameObject().activeSelf());
    // Only the open areas are looked at; both the mark under the finger and the partner marks must
    // be gone after the drop.
    for (int n = 0; n < c.unlocked; ++n) {
        auto* tile = manager().sceneGrp->transform()
                         .find(engine::cat("BaseTribeGrp/mergeArea/area", n, "/areaBg"))
                         ->gameObject()
                         .getComponent<engine::MeshRenderer>();
        EXPECT_EQ(tile->material, manager().areaMode[0]) << "area " << n << " keeps a mark";
    }
}

// Groups merge when kind and level are equal and the level is below 5, so two groups of {2, 4}
// become one of level 5, while two of level 5 stay apart. A locked area under the finger is passed
// over: with 3 open, the path 0, 2, 5, 8 ends in a drop on 2. A group brought back to its own area
// is left as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, boardDrags,
    testing::Values(
        dragCase{"moveToAnEmptyArea", {{0, 0, 1}, {1, 1, 2}}, 6, {1, 4}, {{0, 0, 1}, {4, 1, 2}}},
        dragCase{"moveOverOthersToAnEmptyOne", {{0, 0, 1}, {1, 1, 2}}, 6, {0, 1, 2}, {{2, 0, 1}, {1, 1, 2}}},
        dragCase{"mergeEqualGroups", {{0, 0, 1}, {1, 0, 1}}, 3, {1, 0}, {{0, 0, 2}}},
        dragCase{"mergeToTheHighest", {{3, 2, 4}, {5, 2, 4}}, 6, {3, 4, 5}, {{5, 2, 5}}},
        dragCase{"noMergeOfOtherKinds", {{0, 0, 1}, {1, 1, 1}}, 3, {1, 0}, {{0, 0, 1}, {1, 1, 1}}},
        dragCase{"noMergeOfOtherLevels", {{0, 0, 1}, {1, 0, 2}}, 3, {1, 0}, {{0, 0, 1}, {1, 0, 2}}},
        dragCase{"noMergeWithItself", {{0, 0, 3}}, 3, {0, 1, 0}, {{0, 0, 3}}},
        dragCase{"noMergeOfTwoHighest", {{0, 3, 5}, {1, 3, 5}}, 3, {1, 0}, {{0, 3, 5}, {1, 3, 5}}},
        dragCase{"aLockedAreaIsNotATarget", {{0, 0, 1}}, 3, {0, 6}, {{0, 0, 1}}},
        dragCase{"fromALockedAreaLiftsNothing", {{0, 0, 1}}, 3, {7, 1}, {{0, 0, 1}}},
        dragCase{"overLockedOnesTheLastOpenAreaCounts", {{0, 0, 1}}, 3, {0, 2, 5, 8}, {{2, 0, 1}}}),
    [](const testing::TestParamInfo<dragCase>& info) { return info.param.name; });

// A lifted group marks as partners only the groups a drop would merge it with.
TEST_F(board, PartnersMarkedOnlyWhereADropMerges) {
    struct markCase {
        int level, partnerMode;
    };
    // Both boards hold two equal groups. At level 2 a drop would merge them, so the other one
    // wears the partner look (2); level 5 is the highest, so it keeps the normal look (0).
    for (markCase c : {markCase{2, 2}, {5, 0}}) {
        startWithBoard({{0, 1, c.level}, {4, 1, c.level}}, 6);
        manager().tutorialSetFinished(0);
        seconds(0.1f);
        scene().input().touchDown(0, screenOf(0));
        seconds(0.3f);
        EXPECT_EQ(modeOf(4), c.partnerMode) << "level " << c.level;
        // Ends the touch before the next round starts a new game.
        scene().input().touchUp(0, screenOf(0));
        frames(2);
    }
}

TEST_F(board, WhileDraggedTheGroupFloatsOverTheAreaWithItsPopupAndMarks) {
    // Area 4 matches the dragged group in kind and level, area 1 differs in both, and area 3 stays
    // free for the drop.
    startWithBoard({{0, 0, 2}, {1, 1, 1}, {4, 0, 2}}, 6);
    manager().tutorialSetFinished(0);
    seconds(0.1f);
    engine::Input& input = scene().input();
    input.touchDown(0, screenOf(0));
    seconds(0.3f);
    engine::GameObject& popup = ui().mainMunGrp->transform().find("heroLevelInforGrp")->gameObject();
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_GT(heroGrpOf(0).localPosition().y, 0.4f) << "lifted";
    // Adds the active flags of the five star pictures; the sum must equal the dragged group's
    // level, here 2.
    auto starsLit = [&] {
        int lit = 0;
        for (int k = 0; k < 5; ++k)
            lit += popup.transform().find(engine::cat("levelBg/star", k, "/star"))->gameObject().activeSelf();
        return lit;
    };
    EXPECT_EQ(starsLit(), 2);
    EXPECT_EQ(modeOf(4), 2) << "the partner";
    EXPECT_EQ(modeOf(1), 0) << "another kind";
    EXPECT_EQ(modeOf(0), 1) << "under the finger";
    // Over a group it cannot join: the lifted hunters go red and the popup shakes.
    input.touchMove(0, screenOf(1));
    frames(2);
    engine::Vec3 over = heroGrpOf(1).position();
    // Only x and z snap to the area under the finger; the height is left out because the group
    // stays raised.
    EXPECT_FLOAT_EQ(heroGrpOf(0).position().x, over.x);
    EXPECT_FLOAT_EQ(heroGrpOf(0).position().z, over.z);
    auto* shake = popup.transform().find("levelBg")->gameObject().getComponent<engine::TweenAnimation>();
    EXPECT_TRUE(shake->isPlaying());
    // Over an empty area: no shake.
    input.touchMove(0, screenOf(3));
    frames(2);
    EXPECT_FALSE(shake->isPlaying());
    input.touchUp(0, screenOf(3));
    frames(2);
    // The group took the free area and not its partner's, and its entry is still the first in the
    // list.
    EXPECT_EQ(saved().heroAreaList, (std::vector<heroAreaAttribute>{{3, 0, 2}, {1, 1, 1}, {4, 0, 2}}));
}

TEST_F(board, ATouchThatBeginsOnAButtonLiftsNothing) {
    startWithBoard({{12, 0, 1}}, 15);
    seconds(0.1f);
    engine::Transform* button = ui().mainMunGrp->transform().find("getHeroBtnBG/getHeroButton");
    // The touch starts in the middle of the buy button, so the interface has to claim it before
    // the board looks for a group underneath.
    engine::UiPlacement at = engine::placeUi(button->gameObject(), {1080, 1920});
    scene().input().touchDown(0, at.screenCenter());
    frames(2);
    EXPECT_EQ(manager().currHeroMoveGrp, nullptr);
    scene().input().touchUp(0, at.screenCenter());
    frames(2);
}

TEST_F(board, TheBoardTakesNoTouchesInBattle) {
    startWithBoard({{0, 0, 1}, {1, 0, 1}}, 3);
    flyToBattle();
    // In the menu this drag would merge the two equal groups and leave one entry; two entries
    // afterwards show that the battle kept the touch from the board.
    drag({1, 0});
    EXPECT_EQ(saved().heroAreaList.size(), 2u);
}

// ---- one finger at a time, and lifts that end without a drop ------------------------------

namespace {

// Holds a lift open in the middle of a touch, which the drag cases above never do, so that a test
// can end it in unusual ways.
class boardLifts : public board {
protected:
    void SetUp() override { begin(); }
    // Separate from SetUp so that a test with several cases can rebuild the same board for each
    // one.
    void begin() {
        // Two equal groups on areas 0 and 1, with areas 2 to 5 open and empty as places to drop.
        startWithBoard({{0, 0, 1}, {1, 0, 1}}, 6);
        manager().tutorialSetFinished(0);
        seconds(0.1f);
    }
    engine::Input& input() { return scene().input(); }
    // Finger `finger` lifts the group of `area` and holds it over `over`.
    void liftAndHold(int finger, int area, int over) {
        input().touchDown(finger, screenOf(area));
        frames(2);
        input().touchMove(finger, screenOf(over));
        frames(2);
        // A fatal check in a helper leaves only the helper, so the test itself goes on after this
        // failure.
        ASSERT_TRUE(manager().currHeroMoveAtrrib) << "lifted";
    }
    bool popupShown() {
        return ui().mainMunGrp->transform().find("heroLevelInforGrp")->gameObject().activeSelf();
    }
    // Nothing lifted, every group at home, the popup closed, the record as `expected`.
    void expectAllDown(const std::vector<heroAreaAttribute>& expected) {
        EXPECT_FALSE(manager().currHeroMoveAtrrib);
        EXPECT_EQ(manager().currHeroMoveGrp, nullptr);
        EXPECT_FALSE(popupShown());
        // Covers exactly the six open areas. A group at home has a local position of zero, so a
        // lift that was not put down shows as a height left over.
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(heroGrpOf(n).localPosition(), engine::Vec3(0.0f)) << "area " << n;
        EXPECT_EQ(saved().heroAreaList, expected);
    }
};

}  // namespace

TEST_F(boardLifts, ALiftWhoseTouchIsTakenAwayGoesHomeWithNothingMoved) {
    struct endCase {
        const char* name;
        std::function<void()> end;
    };
    const endCase cases[] = {
        {"the system cancels the touch",
         [this] {
             // Area 4 is free and a normal release there would move the group, so an unchanged
             // record proves that a cancel is not taken for a drop.
             input().touchCancel(0, screenOf(4));
             frames(2);
         }},
        // Another finger started the battle; the lifting one lets go once it runs.
        {"the touch ends in battle",
         [this] {
             call("startCurrGame");
             frames(2);
             ASSERT_TRUE(manager().isGameStarted);
             // The release comes over a free area too, but the running battle must turn it into a
             // return home.
             input().touchUp(0, screenOf(4));
             frames(2);
         }},
    };
    for (const endCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched board, since the one before may have left a battle running.
        begin();
        liftAndHold(0, 0, 4);
        c.end();
        expectAllDown({{0, 0, 1}, {1, 0, 1}});
    }
}

TEST_F(boardLifts, ASecondFingerLiftsNothingWhileTheFirstHoldsAGroup) {
    liftAndHold(0, 0, 4);
    // The second finger makes a complete move of its own, from the group on area 1 to free area 3;
    // none of it may count while the first finger holds a group.
    input().touchDown(1, screenOf(1));
    frames(2);
    EXPECT_EQ(manager().currHeroMoveGrp, &heroGrpOf(0).gameObject());
    EXPECT_EQ(heroGrpOf(1).localPosition(), engine::Vec3(0.0f)) << "not raised";
    input().touchMove(1, screenOf(3));
    frames(2);
    input().touchUp(1, screenOf(3));
    frames(2);
    // The other finger's release must not drop the group that the first one is still holding.
    EXPECT_EQ(manager().currHeroMoveGrp, &heroGrpOf(0).gameObject()) << "still the first's";
    input().touchUp(0, screenOf(4));
    frames(2);
    // Only the first finger's drop, from 0 to 4, has reached the record.
    expectAllDown({{4, 0, 1}, {1, 0, 1}});
    expectBoardInStep();
}

// A touch lost without its end (the platform dropped it) must not keep the board for good.
TEST_F(boardLifts, ALiftWhoseFingerIsGoneGivesWayToTheNextTouch) {
    liftAndHold(0, 0, 4);
    // Forgets the touches without sending an end or a cancel, so nothing tells the board that its
    // lift is over.
    input().clear();
    frames(1);
    // A different finger, as the next touch need not carry the number of the lost one.
    input().touchDown(1, screenOf(1));
    frames(2);
    EXPECT_EQ(manager().currHeroMoveGrp, &heroGrpOf(1).gameObject());
    EXPECT_EQ(heroGrpOf(0).localPosition(), engine::Vec3(0.0f)) << "the lost lift went home";
    input().touchMove(1, screenOf(3));
    frames(2);
    input().touchUp(1, screenOf(3));
    frames(2);
    // The lost lift was held over free area 4 but was not dropped there; only the second touch
    // moved a group, from 1 to 3.
    expectAllDown({{0, 0, 1}, {3, 0, 1}});
}

// The lifted entry is found again when used: a claim that grows the record while a group is
// held (here by a second finger on the claim button) must leave nothing pointing into it.
TEST_F(boardLifts, AClaimWhileAGroupIsHeldDoesNotSpoilItsDrop) {
    liftAndHold(0, 0, 4);
    saved().heroAreaList.shrink_to_fit();  // the claim's append moves the whole list
    // The new group goes to area 2, the first free one: the held group still owns area 0 in the
    // record until it is dropped.
    manager().addNewHero({1, 1, 0.0f, 0.0f});
    input().touchMove(0, screenOf(5));
    frames(2);
    input().touchUp(0, screenOf(5));
    seconds(1.0f);  // the claimed group has landed
    // Both changes must survive: the held group's entry moves to 5 although the list grew under
    // it, and the claimed group stands at the end.
    expectAllDown({{5, 0, 1}, {1, 0, 1}, {2, 1, 1}});
    expectBoardInStep();
}

// ---- buying -----------------------------------------------------------------------------

TEST_F(board, PricesRiseWithEveryPurchase) {
    start();
    struct priceCase {
        int heroLevel, unlocked, hunterPrice, areaPrice;
    };
    // A hunter costs 95 + 5 * heroLevel and an area 100 + 10 * (unlocked - 3), so level 20 gives
    // 195 and 14 open areas give 210. At level 429496729 the sum would be 2147483740, past the
    // largest int, and the price must stop at 2147483647 instead of turning negative.
    for (const priceCase& c : {priceCase{0, 3, 95, 100}, priceCase{1, 4, 100, 110},
                               priceCase{20, 14, 195, 210}, priceCase{429496729, 15, 2147483647, 220}}) {
        saved().heroLevel = c.heroLevel;
        saved().unlockedAreaNum = c.unlocked;
        // The argument picks what is priced: 0 is a hunter, 1 an area. clickUpdateBtn uses the
        // same numbers.
        EXPECT_EQ(manager().currLevelUpMoney(0), c.hunterPrice) << c.heroLevel;
        EXPECT_EQ(manager().currLevelUpMoney(1), c.areaPrice) << c.unlocked;
    }
}

TEST_F(board, TheBoardCameraStandsBackAsAreasAreBought) {
    start();
    // One camera position serves five areas; both sides of each step are tried: 5 still uses the
    // first position, 6 the second, 11 the third.
    for (auto [unlocked, entry] : {std::pair{3, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {15, 2}}) {
        saved().unlockedAreaNum = unlocked;
        manager().setMainMenuCameraPos();
        EXPECT_EQ(manager().heroMainCamera->transform().position(),
                  manager().mainMenuCameraPos[size_t(entry)])
            << unlocked;
    }
}

// Each area shows a lock while it is locked; the looks follow the count both ways (a save
// loaded over a bigger board locks areas again).
TEST_F(board, LocksShowOnTheLockedAreasOnly) {
    start();
    auto locksShown = [&] {
        int shown = 0;
        for (int n = 0; n < manager().maxMergeAreaNum; ++n) {
            engine::Transform* lock = manager().sceneGrp->transform().find(
                engine::cat("BaseTribeGrp/mergeArea/area", n, "/lockIcon"));
            EXPECT_NE(lock, nullptr);
            // A missing lock has already been reported as a failure, but the test goes on, so the
            // pointer is guarded here.
            bool locked = lock && lock->gameObject().activeSelf();
            EXPECT_EQ(locked, n >= saved().unlockedAreaNum) << "area " << n;
            shown += locked ? 1 : 0;
        }
        return shown;
    };
    // The drop from 15 to 4 is the way back: locks hidden before must be shown again.
    for (int unlocked : {3, 7, 15, 4}) {
        saved().unlockedAreaNum = unlocked;
        // The count is changed directly in the record, so a frame has to run before the locks
        // follow it.
        frames(1);
        EXPECT_EQ(locksShown(), manager().maxMergeAreaNum - unlocked) << unlocked;
    }
}

TEST_F(board, BuyingAnAreaUnlocksTheNextUntilAllFifteen) {
    start();
    // More than enough for the twelve areas, which cost 100 to 210 coins each and 1860 together,
    // so money never decides the outcome.
    saved().gameMoney = 100000;
    // A new game has three areas open, so the first purchase makes it four.
    for (int n = 4; n <= 15; ++n) {
        ui().clickUpdateBtn(1);
        EXPECT_EQ(saved().unlockedAreaNum, n);
    }
    int coins = saved().gameMoney;
    ui().clickUpdateBtn(1);
    EXPECT_EQ(saved().unlockedAreaNum, 15);
    EXPECT_EQ(saved().gameMoney, coins) << "nothing is sold past the last area";
}

TEST_F(board, TheFirstHunterBoughtIsAlwaysTheFirstRow) {
    // Several seeds, one of them above the signed 32-bit range, show that the result does not hang
    // on a lucky draw.
    for (uint32_t seed : {1u, 2u, 3u, 77u, 4000000000u}) {
        start(seed);
        // One hunter bought so far: the count at which the draw is fixed to kind 0, level 1.
        saved().heroLevel = 1;
        game::heroArmyAttrib drawn = manager().getNewHero();
        EXPECT_EQ(drawn.heroType, 0) << seed;
        EXPECT_EQ(drawn.level, 1) << seed;
    }
}

TEST_F(board, TheDrawOffersTheFirstRowsByGameLevelInTheirWeights) {
    start();
    // Past the first purchase, whose fixed result would distort the counts.
    saved().heroLevel = 5;
    // Rows past the third join at their own game level: 4 at 12, 5 at 20 (no sword rows).
    struct drawCase {
        int gameLevel, rows;
        size_t offered;
    };
    const size_t kinds = manager().heroArmyConfigs.size();
    // Up to the third row every kind adds one entry per row; rows 4 and 5 add only three each. At
    // game level 9 nothing new has come yet, so the offer is still 3 * kinds.
    for (auto [gameLevel, rows, offered] :
         {drawCase{1, 1, kinds}, {2, 2, 2 * kinds}, {3, 3, 3 * kinds}, {9, 3, 3 * kinds},
          {12, 4, 3 * kinds + 3}, {20, 5, 3 * kinds + 6}}) {
        saved().gameLevel = gameLevel;
        std::map<std::pair<int, int>, int> drawn;  // (kind, level) -> times
        // With 20000 draws the standard error of a share is at most about 0.0035, so the tolerance
        // of 0.015 is more than four times that and still catches a wrong weight.
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            game::heroArmyAttrib h = manager().getNewHero();
            ++drawn[{h.heroType, h.level}];
        }
        EXPECT_EQ(manager().heroBuyRandomList.size(), offered) << gameLevel;
        // The weights need not add up to 1, so each is divided by their sum before it is compared.
        float total = 0.0f;
        for (const game::heroArmyAttrib& row : manager().heroBuyRandomList) total += row.showRate;
        for (const game::heroArmyAttrib& row : manager().heroBuyRandomList) {
            // Looking up a row that was never drawn adds it with a count of 0, which gives a share
            // of 0 and not an error.
            double share = double(drawn[{row.heroType, row.level}]) / draws;
            EXPECT_NEAR(share, row.showRate / total, 0.015)
                << "game level " << gameLevel << " kind " << row.heroType << " level " << row.level;
        }
        // Nothing above the highest offered row may be drawn, even if the offer list itself looks
        // right.
        for (const auto& [key, times] : drawn) EXPECT_LE(key.second, rows) << gameLevel;
    }
}

// A hunter that fills the last of all fifteen areas on a board where no two groups merge
// would leave nothing to buy or merge ever again: that draw matches a group on the board.
TEST_F(board, TheDrawNeverLocksAFullBoard) {
    // Fourteen groups, no two alike: kinds 0 to 2 at levels 1 to 4, and two at level 5.
    std::vector<heroAreaAttribute> distinct;
    // Makes twelve groups on areas 0 to 11; the current size of the list serves as the areaID, so
    // each new group takes the next area.
    for (int kind = 0; kind < 3; ++kind)
        for (int level = 1; level <= 4; ++level)
            distinct.push_back({int(distinct.size()), kind, level});
    distinct.push_back({12, 0, 5});
    distinct.push_back({13, 1, 5});
    std::vector<heroAreaAttribute> mergeLeft = distinct;
    // Entry 1 was kind 0 at level 2; at level 1 it equals entry 0, so the full board still has one
    // merge to make.
    mergeLeft[1].heroAreaLevel = 1;  // kind 0 twice at level 1
    // Leaves out the last group: 13 groups, so 15 open areas have two free and 14 have one.
    std::vector<heroAreaAttribute> twoFree(distinct.begin(), distinct.end() - 1);
    std::vector<heroAreaAttribute> allTop, fourAndTop;
    // No group can merge any more, whatever is drawn, so there is nothing for the draw to match.
    for (int n = 0; n < 14; ++n) allTop.push_back({n, n % 3, 5});
    // Only areas 0 to 2 hold groups below the top, one of each kind at level 4; the other eleven
    // are at level 5.
    for (int n = 0; n < 14; ++n) fourAndTop.push_back({n, n % 3, n < 3 ? 4 : 5});
    struct drawCase {
        const char* name;
        std::vector<heroAreaAttribute> groups;
        int unlocked, gameLevel;
        bool mustMatch;  // every draw merges with a group below the highest level
    };
    // The draw is steered only when all 15 areas are open, one is free, no two groups merge, and
    // some group is below level 5. At game level 5 level-4 rows are not offered yet, so the
    // fourAndTop case must reach past the usual offer to find a match.
    for (const drawCase& c : std::vector<drawCase>{
             {"locking draw", distinct, 15, 20, true},
             {"locking draw before level-4 rows are offered", distinct, 15, 5, true},
             {"only level-4 rows would merge, not offered yet", fourAndTop, 15, 5, true},
             {"a merge is left", mergeLeft, 15, 20, false},
             {"two areas free", twoFree, 15, 20, false},
             {"an area left to buy", twoFree, 14, 20, false},
             {"every group at the top", allTop, 15, 20, false}}) {
        const std::vector<heroAreaAttribute>& groups = c.groups;
        startWithBoard(groups, c.unlocked);
        saved().heroLevel = 5;
        saved().gameLevel = c.gameLevel;
        bool allMatched = true;
        // In the free cases a single draw without a match is enough; 400 draws make it very
        // unlikely that all of them match by chance.
        for (int i = 0; i < 400; ++i) {
            game::heroArmyAttrib h = manager().getNewHero();
            ASSERT_GE(h.level, 1) << c.name;
            bool matched = std::any_of(groups.begin(), groups.end(), [&](const heroAreaAttribute& g) {
                // A match at level 5 does not count, as two groups of the highest level cannot
                // merge.
                return g.heroType == h.heroType && g.heroAreaLevel == h.level && g.heroAreaLevel < 5;
            });
            allMatched = allMatched && matched;
        }
        // Checked both ways: steering a draw on a board that is not about to lock would be wrong
        // too.
        EXPECT_EQ(allMatched, c.mustMatch) << c.name;
    }
}

// The buy buttons: usable (green, a notice, a white price), or not (grey, a red price; a white
// one when every area is bought, as there is nothing left to afford).
TEST_F(board, TheBuyButtonsShowWhetherTheyCanBeUsed) {
    struct look {
        bool interactable, notice;
        engine::Color price;
        std::string reads;  // the price, or why the button cannot be used
    };
    const engine::Color white{1, 1, 1, 1}, red{1.0f, 0.25f, 0.2f, 1.0f};
    // Reads a button as the player sees it. The name is used twice in the path: getHero gives
    // getHeroBtnBG/getHeroButton.
    auto lookOf = [&](const char* name) {
        engine::Transform& b = *ui().mainMunGrp->transform().find(engine::cat(name, "BtnBG/", name, "Button"));
        // While the blocked label is active it stands in for the price, so its text is the one to
        // read.
        const char* shown = b.find("blocked")->gameObject().activeSelf() ? "blocked" : "moneyNum";
        return look{b.gameObject().getComponent<engine::Button>()->interactable,
                    b.find("iconUpdateNotice")->gameObject().activeSelf(),
                    b.find("moneyNum")->gameObject().getComponent<engine::Label>()->color,
                    b.find(shown)->gameObject().getComponent<engine::Label>()->text};
    };
    struct buttonCase {
        const char* name;
        int coins, unlocked;
        std::vector<heroAreaAttribute> board;
        bool hunter, area;
        engine::Color areaPrice;
        const char* hunterReads;
        const char* areaReads;
    };
    // With no hunter bought and three areas open the prices are 95 and 100, so the coins sit just
    // below or exactly on them. A full board greys the hunter button whatever the purse holds, yet
    // leaves the area button usable.
    const buttonCase table[] = {
        {"oneShortOfBoth", 94, 3, {{0, 0, 1}}, false, false, red, "95", "100"},
        {"exactlyAHunter", 95, 3, {{0, 0, 1}}, true, false, red, "95", "100"},
        {"exactlyAnArea", 100, 3, {{0, 0, 1}}, true, true, white, "95", "100"},
        {"noEmptyArea", 1000, 3, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, false, true, white,
         "BOARD FULL", "100"},
        {"allAreasBought", 100000, 15, {{0, 0, 1}}, true, false, white, "95", "MAX"},
    };
    for (const buttonCase& c : table) {
        SCOPED_TRACE(c.name);
        startWithBoard(c.board, c.unlocked);
        saved().gameMoney = c.coins;
        // The coins were changed directly in the record, so the buttons have to be told to look
        // again.
        ui().refreshGameStatusUI();
        look hunter = lookOf("getHero"), area = lookOf("getArea");
        EXPECT_EQ(hunter.interactable, c.hunter);
        EXPECT_EQ(hunter.notice, c.hunter);
        EXPECT_EQ(hunter.price, c.hunter ? white : red);
        EXPECT_EQ(area.interactable, c.area);
        EXPECT_EQ(area.notice, c.area);
        EXPECT_EQ(area.price, c.areaPrice);
        EXPECT_EQ(hunter.reads, c.hunterReads);
        EXPECT_EQ(area.reads, c.areaReads);
        int coins = saved().gameMoney;
        // Called past the button's own lock, so the purchase itself must refuse when the button is
        // grey.
        ui().clickUpdateBtn(0);
        EXPECT_EQ(saved().gameMoney, c.hunter ? coins - 95 : coins) << "a click on a grey button buys nothing";
    }
}

TEST_F(board, AMergeOnAFullBoardLightsTheHunterButton) {
    // Three open areas and three groups, two of them equal: money is no obstacle, only the missing
    // place.
    startWithBoard({{0, 0, 1}, {1, 0, 1}, {2, 1, 1}}, 3);
    manager().tutorialSetFinished(0);
    saved().gameMoney = 1000;
    ui().refreshGameStatusUI();
    auto& buy = *ui().mainMunGrp->transform().find("getHeroBtnBG/getHeroButton")->gameObject()
                     .getComponent<engine::Button>();
    ASSERT_FALSE(buy.interactable) << "no free area yet";
    seconds(0.1f);
    drag({1, 0});
    // No refresh is called here; the merge must bring the button up to date by itself.
    EXPECT_TRUE(buy.interactable) << "the merge freed an area";
}

// ---- the new-hunter menu and the tutorials ------------------------------------------------

TEST_F(board, ABoughtHunterIsRevealedThenClaimedIntoTheFirstFreeArea) {
    // Area 1 is the first gap among the four open areas and lies between two groups, so appending
    // after the last occupied one would be wrong.
    startWithBoard({{0, 0, 1}, {2, 1, 1}}, 4);
    saved().gameMoney = 300;
    // Paying only opens the menu; the hunter is drawn and revealed by getNewHero, and the record
    // grows at the claim.
    ui().clickUpdateBtn(0);
    engine::Transform& menu = *ui().canvasGrp->transform().find("newArmyMenu");
    EXPECT_TRUE(menu.gameObject().activeSelf());
    EXPECT_FALSE(ui().mainMunGrp->activeSelf());
    call("getNewHero");
    EXPECT_TRUE(ui().newHeroCameraUI->activeSelf());
    std::vector<idleHuntHeroController*> previewed;
    ui().newHeroCameraUI->getComponentsInChildren(previewed);
    // Exactly one preview, and the first entry is used below.
    ASSERT_EQ(previewed.size(), 1u) << "the live preview";
    // Seen by the preview camera alone, over the interface, inside the preview window.
    engine::GameObject& model = previewed[0]->gameObject();
    std::vector<engine::MeshRenderer*> parts;
    model.getComponentsInChildren(parts);
    // The layer checks below would pass on an empty list without testing anything.
    ASSERT_FALSE(parts.empty());
    auto* lens = ui().newHeroCameraUI->getComponent<engine::Camera>();
    // This local name hides the fixture class for the rest of the test; it is the main camera.
    auto* board = engine::Camera::main(scene());
    for (engine::MeshRenderer* part : parts) {
        EXPECT_TRUE(lens->drawsLayer(part->gameObject().layer()));
        EXPECT_FALSE(board->drawsLayer(part->gameObject().layer()));
    }
    EXPECT_TRUE(lens->overInterface);
    // Lets the preview camera take its viewport from the window after the menu has been laid out.
    frames(1);
    engine::GameObject& frame = menu.find("panel_bg/heroInforGrp/previewWindow")->gameObject();
    engine::Rect window = engine::placeUi(frame, {1080, 1920}).screenBounds();
    // The viewport is given in fractions of the screen, so it is multiplied by 1080 or 1920 to
    // compare pixels.
    EXPECT_NEAR(lens->viewport.origin.x * 1080.0f, window.min.x, 0.5f);
    EXPECT_NEAR(lens->viewport.size.y * 1920.0f, window.size().y, 0.5f);
    call("clickClaimHeroBtn");
    // The preview copy is kept for reuse after the claim, so a layer left on it would make the
    // next hunter built from it invisible on the board.
    for (engine::MeshRenderer* part : parts)
        EXPECT_TRUE(board->drawsLayer(part->gameObject().layer())) << "the pooled copy is seen again";
    EXPECT_FALSE(menu.gameObject().activeSelf());
    EXPECT_TRUE(ui().mainMunGrp->activeSelf()) << "the menu comes back after a claim";
    EXPECT_FALSE(ui().newHeroCameraUI->activeSelf());
    ASSERT_EQ(saved().heroAreaList.size(), 3u);
    // The claimed group is added at the end of the record, although its area comes before the one
    // of the entry ahead of it.
    EXPECT_EQ(saved().heroAreaList.back().areaID, 1);
    // It lands from above, then stands at home.
    EXPECT_GT(heroGrpOf(1).localPosition().y, 0.5f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(heroGrpOf(1).localPosition().y, 0.0f);
    expectBoardInStep();
}

TEST_F(board, TheTwoTutorialStepsComeAndGoOnce) {
    start();
    engine::Transform& menu = ui().mainMunGrp->transform();
    auto shown = [&](const char* group) { return menu.find(group)->gameObject().activeSelf(); };
    EXPECT_FALSE(shown("tutorialUpdateGrp")) << "not before the first win";
    // Sub-level 2 stands for a first win, and 95 coins are exactly the price of the first hunter,
    // so the purchase step has all it needs.
    saved().gameSubLevel = 2;
    saved().gameMoney = 95;
    ui().showMainMenu();
    EXPECT_TRUE(shown("tutorialUpdateGrp"));
    ui().clickUpdateBtn(0);
    EXPECT_FALSE(shown("tutorialUpdateGrp"));
    // Step 1 is the purchase and step 0 the merge, so they are finished in the opposite order of
    // their numbers.
    EXPECT_TRUE(manager().isTutorialFinished(1));
    call("getNewHero");
    call("clickClaimHeroBtn");
    // The first hunter bought is of kind 0 at level 1, the same as the starting one, so there is a
    // pair to merge as soon as it is claimed.
    EXPECT_TRUE(shown("tutorialMergeGrp"));
    // The claimed group has to land before it can be dragged.
    seconds(1.0f);
    drag({1, 0});
    EXPECT_FALSE(shown("tutorialMergeGrp"));
    EXPECT_TRUE(manager().isTutorialFinished(0));
    // Brings back the state in which the purchase step first appeared, so only its finished mark
    // can keep it hidden.
    saved().heroLevel = 0;
    ui().showMainMenu();
    EXPECT_FALSE(shown("tutorialUpdateGrp")) << "a finished step stays finished";
}

TEST_F(board, TheLevelPopupFollowsTheDraggedGroup) {
    // A tall phone, a 9:16 one and a tablet.
    for (engine::Screen size : {engine::Screen{780, 1688}, engine::Screen{1080, 1920},
                                engine::Screen{1536, 2048}}) {
        SCOPED_TRACE(engine::cat(size.width, "x", size.height));
        // Set before the start, which builds the scene for this screen size.
        this->screen = size;
        startWithBoard({{0, 0, 2}}, 6);
        engine::GameObject& popup = ui().mainMunGrp->transform().find("heroLevelInforGrp")->gameObject();
        // Read from the running scene, so the popup is laid out for the size in use and not for a
        // fixed 1080 x 1920.
        engine::Vec2 screen{float(scene().screen().width), float(scene().screen().height)};
        engine::Input& input = scene().input();
        input.touchDown(0, screenOf(0));
        frames(2);
        // Starts over the group's own area and then passes two others, so the popup has to follow
        // and not just open in the right place.
        for (int area : {0, 4, 5}) {
            SCOPED_TRACE(area);
            input.touchMove(0, screenOf(area));
            frames(2);
            ASSERT_TRUE(popup.activeSelf());
            engine::Vec2 at = engine::placeUi(popup, screen).screenCenter();
            engine::Vec2 group = screenOf(area);
            EXPECT_NEAR(at.x, group.x, 60.0f) << "over the group";
            // Screen y grows upwards here, so a larger y is higher on the screen.
            EXPECT_GT(at.y, group.y) << "above it";
            EXPECT_LT(at.y - group.y, 400.0f) << "close above it";
    }
    // Lets go before the next size starts a new game, so no touch is left held.
    input.touchUp(0, screenOf(5));
    frames(2);
    }
}
