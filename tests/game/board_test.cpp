// The hunters on the board: the groups of the save record stand in their areas.
#include <map>

#include "game/actors/idleHuntHeroController.h"
#include "game_test_support.h"

using namespace gametest;
using game::heroAreaAttribute;
using game::idleHuntHeroController;

namespace {

class board : public gameFixture {
protected:
    // Starts once, saves `entries` as the board, and starts again from that save.
    void startWithBoard(std::vector<heroAreaAttribute> entries, int unlocked) {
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
};

}  // namespace

TEST_F(board, AFirstStartShowsOneSpearHunterOnAreaZero) {
    start();
    ASSERT_EQ(manager().currHeroList.size(), 1u);
    idleHuntHeroController& hunter = *manager().currHeroList[0];
    EXPECT_EQ(hunter.belongedToAreaID, 0);
    EXPECT_EQ(hunter.transform().parent(), &heroGrpOf(0));
    EXPECT_EQ(hunter.gameObject().name(), "hunter0_1");
    seconds(0.05f);  // the hunter walks home a moment after it is handed out
    EXPECT_EQ(hunter.transform().localPosition(), hunter.oriLocalPostion);
}

TEST_F(board, EveryEntryStandsInItsAreaWithOneHunterPerLevel) {
    startWithBoard({{0, 0, 2}, {4, 1, 3}, {6, 2, 5}, {2, 3, 1}}, 7);
    std::map<int, int> perArea;
    for (idleHuntHeroController* hunter : manager().currHeroList) {
        ++perArea[hunter->belongedToAreaID];
        EXPECT_EQ(hunter->transform().parent(), &heroGrpOf(hunter->belongedToAreaID));
    }
    EXPECT_EQ(perArea, (std::map<int, int>{{0, 2}, {2, 1}, {4, 3}, {6, 5}}));
    EXPECT_EQ(heroGrpOf(6).childCount(), 5);
    EXPECT_EQ(heroGrpOf(6).child(0)->gameObject().name(), "hunter2_5");
}

TEST_F(board, TheHuntersOfAGroupStandApart) {
    startWithBoard({{1, 0, 5}}, 3);
    seconds(0.05f);
    const auto& hunters = manager().currHeroList;
    ASSERT_EQ(hunters.size(), 5u);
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
    hunter.transform().setLocalPosition({3, 0, -8});
    manager().resetHeroPos();
    EXPECT_EQ(hunter.transform().localPosition(), hunter.oriLocalPostion);
}
