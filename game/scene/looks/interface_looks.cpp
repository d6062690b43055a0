// The interface's screens on the 1080 x 1920 canvas: chunky rounded panels, outlined white
// text and buttons with a darker lip, the usual look of a bright mobile game.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/ui.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/interface_kit.h"
#include "game/scene/looks/looks_kit.h"
#include "game/timing/stgEffectCommonTimer.h"
#include "game/ui/CoinFlight.h"
#include "game/ui/UIController.h"
#include "game/ui/uiPaths.h"

namespace game {
namespace {

using namespace looks;
using uiPaths::componentBelow;
using engine::GameObject;
using engine::Vec2;

// Dresses a counter only if the canvas already holds one. The check matters because element()
// creates whatever it can't find, so without it a canvas that has no counter would be given one.
void coinCounter(ui& u, GameObject& canvas) {
    engine::Transform* found = canvas.transform().find("coinTxtGrp");
    if (!found) return;
    GameObject& group =
        u.element(canvas, "coinTxtGrp", {1.0f, 1.0f}, {360, 104}, {-36, -64}, {1.0f, 1.0f});
    u.panel(group, hex(0x1E1A33, 0.55f), 52.0f, hex(0xFFFFFF, 0.25f), 4.0f, {0, 0, 0, 0});
    // The coin is centred 20 units in from the group's left edge and is 112 across, so it sticks
    // out 36 units to the left and slightly above and below the 104-high pill.
    u.coin(group, {0.0f, 0.5f}, 112.0f, {20, 4});
    GameObject& number =
        u.element(group, "moneyNum", {1.0f, 0.5f}, {220, 90}, {-30, 0}, {1.0f, 0.5f});
    // The box is 220 wide, so shrinkToFit lets a long sum reduce its size from 66 instead of
    // spilling over the coin.
    u.count(number, 66.0f, engine::TextAlign::Right, 6.0f).shrinkToFit = true;
}

// The count also fixes the names: 9 gives coin0 to coin8.
constexpr int kFlyingCoins = 9;

// The coins a reward sends flying into the counter; hidden until one flies.
void flyingCoins(ui& u, GameObject& canvas) {
    GameObject& group = u.filling(canvas, "coinFlyGrp");
    for (int k = 0; k < kFlyingCoins; ++k) {
        GameObject& coin = u.element(group, "coin" + std::to_string(k), Vec2(0.5f), {96, 96});
        // The outer 96-unit element is the one to hide and move; the visible rim, face and mark
        // hang below it as "coinIcon" and follow it.
        u.coin(coin, Vec2(0.5f), 96.0f, {0, 0});
        coin.setActive(false);
    }
    // The counter's label is looked up by path here, so coinCounter has to run first; it is what
    // puts the Label on moneyNum.
    auto& flight = group.addComponent<CoinFlight>();
    flight.counter = componentBelow<engine::Label>(&canvas, "coinTxtGrp/moneyNum");
}

// Fills the menu group and hands the level label back through controller.LvelNum, so the text can
// be changed later without a search. The group is dereferenced unchecked; dressInterface has
// already ruled out null.
void mainMenu(ui& u, UIController& controller) {
    GameObject& menu = *controller.mainMunGrp;
    // Under the coin counter and left of where the leader stands behind the wall.
    GameObject& banner =
        u.element(menu, "levelBanner", {0.5f, 1.0f}, {440, 112}, {-20, -182}, {0.5f, 1.0f});
    // The radius 56 is half the banner's height of 112, which makes the ends full half circles.
    // The round badges follow the same rule (96 and 48, 170 and 85), so a change of size needs a
    // matching change of radius.
    u.panel(banner, hex(0xFF8A3D), 56.0f, hex(0xFFFFFF), 7.0f);
    controller.LvelNum = &u.text(banner, "LvelNum", "Level 1-1", 64.0f);
    controller.LvelNum->shrinkToFit = true;
    u.button(menu, "startGameBtn", {0.5f, 0.0f}, {540, 170}, {0, 160}, hex(0xFF6A3D), "FIGHT!");
}

// Builds the wave bar with its title and boss badge, and dresses the boss notice where the battle
// group has one.
void battleDisplay(ui& u, UIController& controller) {
    GameObject& battle = *controller.gamestateGrp;
    GameObject& progress =
        u.element(battle, "progressGrp", {0.5f, 1.0f}, {820, 150}, {0, -70}, {0.5f, 1.0f});
    GameObject& bar =
        u.element(progress, "progrssBg", {0.5f, 0.0f}, {700, 58}, {20, 14}, {0.5f, 0.0f});
    auto& wave = bar.addComponent<engine::Bar>();
    // The bar starts empty; its radius of 29 is half its height of 58.
    wave.value = 0.0f;
    wave.trackColor = hex(0x1E1A33, 0.6f);
    wave.fillColor = hex(0xFF6A3D);
    wave.cornerRadius = 29.0f;
    wave.padding = 8.0f;
    // text() stretches its label over the parent, so a title that needs its own place and size
    // gets an element first and the label inside it.
    u.text(u.element(progress, "waveTitle", {0.5f, 1.0f}, {700, 70}, {20, 0}, {0.5f, 1.0f}),
           "waveTxt", "WAVE", 50.0f);
    // The pivot is the badge's bottom centre, so it spans -24 to 72 from the group's left edge.
    // The bar starts at 80 (410 + 20 - 350), which leaves 8 units between them.
    GameObject& badge =
        u.element(progress, "bossBadge", {0.0f, 0.0f}, {96, 96}, {24, 2}, {0.5f, 0.0f});
    u.panel(badge, hex(0xD8443A), 48.0f, hex(0xFFFFFF), 6.0f);
    u.text(badge, "mark", "!", 64.0f);
    // As with the coin counter, a missing notice stays missing, since element() would otherwise
    // create it.
    if (battle.transform().find("bossInfor")) {
        GameObject& notice = u.element(battle, "bossInfor", {0.5f, 0.62f}, {1000, 160});
        engine::Label& words = u.text(notice, "bossTxt", "BOSS IS COMING!", 92.0f, hex(0xFF5446));
        // Replaces the dark ink outline that text() has just set, so this has to come after the
        // call.
        words.outlineColor = hex(0xFFFFFF);
        words.outlineWidth = 8.0f;
        // It pops in each time it is shown and goes by itself once the player has read it.
        notice.addComponent<engine::TextAnimation>();
        notice.addComponent<stgEffectCommonTimer>().moveTime = 2.5f;
    }
}

// The sub-level markers, the level badge, and the two panels of the result screen.
void resultScreen(ui& u, UIController& controller) {
    GameObject& result = *controller.resultMenu;
    GameObject& dim = u.filling(result, "dim");
    u.panel(dim, hex(0x120F22, 0.62f), 0.0f, {}, 0.0f, {0, 0, 0, 0});
    GameObject& card = u.element(result, "card", {0.5f, 0.5f}, {900, 1160}, {0, -60});
    u.panel(card, kCream, 64.0f, hex(0xFFFFFF), 8.0f, hex(0x000000, 0.35f), {0, -18});

    GameObject& process = u.element(result, "levelProcessGrp", {0.5f, 0.5f}, {900, 300}, {0, 330});
    GameObject& badge =
        u.element(process, "levelNumBg", {0.5f, 1.0f}, {170, 170}, {0, 40}, {0.5f, 1.0f});
    u.panel(badge, hex(0xFF8A3D), 85.0f, hex(0xFFFFFF), 9.0f);
    u.text(badge, "levelTxt", "1", 84.0f);
    // The middle marker, k = 3, sits at 0 and the others at steps of 150: k = 1 gives -300 and k =
    // 5 gives 300. The number in the name starts at 1, like the number shown.
    for (int k = 1; k <= 5; ++k) {
        GameObject& step = u.element(process, "levelNumSubBg" + std::to_string(k), {0.5f, 0.0f},
                                     {104, 104}, {float(k - 3) * 150.0f, 40}, {0.5f, 0.0f});
        u.panel(step, hex(0xD9CFC0), 52.0f, hex(0xB9AE9C), 6.0f, {0, 0, 0, 0});
        u.text(step, "number", std::to_string(k), 48.0f, hex(0xFFFFFF));
        // An inset of 6 on each side leaves 92 of the marker's 104 units, hence the radius of 46.
        // The group covers the number with a tick and starts hidden.
        GameObject& pass = u.filling(step, "passInforGrp", 6.0f);
        u.panel(pass, hex(0x5BD15B), 46.0f, hex(0x2E8B3A), 5.0f, {0, 0, 0, 0});
        u.text(pass, "tick", "\u2713", 60.0f);
        pass.setActive(false);
    }

    GameObject& win = u.filling(result, "winGrp");
    // The card's top edge is at 520 (-60 + 580) and the title spans 525 to 675, so it stands just
    // above the card.
    u.text(u.element(win, "title", {0.5f, 0.5f}, {900, 150}, {0, 600}), "titleTxt", "VICTORY!",
           118.0f, kGold);
    GameObject& slot = u.element(win, "scoreSlotGrp", {0.5f, 0.5f}, {300, 330}, {0, -20});
    GameObject& slotBg = u.filling(slot, "slotBg");
    u.panel(slotBg, hex(0x2B2340), 40.0f, hex(0xFFC83D), 8.0f);
    slotBg.addComponent<engine::Mask>();  // the reels show only inside the slot
    GameObject& window = u.element(slotBg, "window", Vec2(0.5f), {260, 110});
    u.panel(window, hex(0xFFFFFF, 0.14f), 24.0f, hex(0xFFE58A), 5.0f, {0, 0, 0, 0}).raycastTarget =
        false;
    // The negative inset makes the flash reach 8 units beyond the window on each side, so it shows
    // as a glow around the frame.
    GameObject& flash = u.filling(window, "flash", -8.0f);  // lights as the multiplier lands
    u.panel(flash, hex(0xFFE58A, 0.55f), 30.0f, hex(0xFFFFFF), 6.0f, {0, 0, 0, 0}).raycastTarget =
        false;
    flash.setActive(false);
    const char* multipliers[3] = {"\u00d71", "\u00d72", "\u00d73"};
    // The resting rows: ×1 in the window, ×2 above it and ×3 below. The spacing of 102.5 is the
    // symbol height of 100 plus a small gap.
    const float rows[3] = {0.0f, 102.5f, -102.5f};
    for (int i = 0; i < 3; ++i) {
        GameObject& symbol = u.element(slotBg, "score" + std::to_string(i + 1), Vec2(0.5f),
                                       {240, 100}, {0, rows[i]});
        u.text(symbol, "multiple", multipliers[i], 80.0f, kGold);
        // A spin: one row down, over and over, so the symbols stream past the window.
        auto& spin = symbol.addComponent<engine::TweenAnimation>();
        spin.kind = engine::TweenAnimation::Kind::LocalMove;
        // This distance must equal the spacing in rows. Being relative, it takes the symbol at
        // 102.5 to 0 and the one at 0 to -102.5, so each step ends on a row; another value would
        // leave symbols between rows.
        spin.endValue = {0.0f, -102.5f, 0.0f};
        spin.relative = true;
        spin.duration = 0.09f;
        spin.loops = -1;
        spin.ease = engine::Ease::Linear;
        // The reels stand still until other code starts them.
        spin.autoPlay = false;
    }
    GameObject& reward = u.element(win, "moneyNum", {0.5f, 0.5f}, {500, 120}, {40, -270});
    // The label sits on the reward element itself, not on a child as text() would place it, so the
    // label and the tween below share one object.
    auto& rewardText = reward.addComponent<engine::Label>();
    rewardText.text = "+0";
    rewardText.fontSize = 96.0f;
    rewardText.color = kGold;
    rewardText.outlineColor = kInk;
    rewardText.outlineWidth = 8.0f;
    rewardText.shadowColor = kShadow;
    auto& pop = reward.addComponent<engine::TweenAnimation>();  // waits, then pops with the result
    pop.kind = engine::TweenAnimation::Kind::Scale;
    pop.endValue = {1.3f, 1.3f, 1.0f};
    pop.duration = 0.16f;
    // With Yoyo, the first pass grows the text to 1.3 and the second brings it back. An odd number
    // of loops would leave it enlarged.
    pop.loops = 2;
    pop.loopType = engine::LoopType::Yoyo;
    pop.autoPlay = false;
    u.coin(win, {0.5f, 0.5f}, 110.0f, {-190, -270});
    u.button(win, "continueButton", {0.5f, 0.5f}, {560, 180}, {0, -460}, hex(0x5BD15B), "CONTINUE");

    GameObject& lose = u.filling(result, "looseGrp");
    u.text(u.element(lose, "title", {0.5f, 0.5f}, {900, 150}, {0, 600}), "titleTxt", "DEFEAT",
           118.0f, hex(0xFF5446));
    // A red seal with a white cross.
    GameObject& seal = u.element(lose, "seal", {0.5f, 0.5f}, {230, 230}, {0, 20});
    u.panel(seal, hex(0xFF5446), 115.0f, hex(0xFFFFFF), 10.0f, hex(0x000000, 0.25f), {0, -12});
    for (float turn : {45.0f, -45.0f}) {
        // The two strokes need different names: element() returns an existing child of the same
        // name, so a shared name would turn the first bar again and leave a single stroke instead
        // of a cross.
        GameObject& bar = u.element(seal, turn > 0 ? "stroke1" : "stroke2", Vec2(0.5f), {150, 34});
        bar.transform().setLocalEulerAngles({0, 0, turn});
        u.panel(bar, hex(0xFFFFFF), 17.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
    }
    u.plainText(u.element(lose, "note", {0.5f, 0.5f}, {800, 140}, {0, -190}), "noteTxt",
                "The beasts broke through!", 56.0f, kBrown);
    // The button spans -245 to -415, and the reason's box below covers -368 to -416, so the reason
    // is written across the button's lower strip, under the caption.
    u.button(lose, "reviveButton", {0.5f, 0.5f}, {560, 170}, {0, -330}, hex(0x5BD15B), "REVIVE");
    // Why REVIVE cannot be pressed now; the game writes it.
    u.text(u.element(lose, "reviveReason", {0.5f, 0.5f}, {560, 48}, {0, -392}), "txt", "", 36.0f);
    // At 380 wide and centred on -205 and 205, the two buttons leave a gap of 30 between them.
    u.button(lose, "retryButton", {0.5f, 0.5f}, {380, 150}, {-205, -520}, hex(0xFFB02E), "RETRY");
    u.button(lose, "menuButton", {0.5f, 0.5f}, {380, 150}, {205, -520}, hex(0x4FA3E8), "MENU");
}

// The battle's pause: a button in the top corner, clear of the wave bar and the leader's
// controls, and the card it opens. The button's touch area is larger than its face.
void pauseControls(ui& u, UIController& controller) {
    GameObject& button =
        u.element(*controller.gamestateGrp, "pauseBtn", {1.0f, 1.0f}, {140, 140}, {-70, -110});
    // A fully transparent panel gives the button its 140-unit touch area. The face and its bars
    // are not raycast targets, so a touch on them counts for the button itself.
    u.panel(button, hex(0xFFFFFF, 0.0f), 70.0f, {}, 0.0f, {0, 0, 0, 0});
    GameObject& face = u.element(button, "face", Vec2(0.5f), {104, 104});
    u.panel(face, hex(0x1E1A33, 0.6f), 52.0f, hex(0xFFFFFF), 5.0f).raycastTarget = false;
    for (float x : {-16.0f, 16.0f}) {
        GameObject& bar = u.element(face, x < 0 ? "bar1" : "bar2", Vec2(0.5f), {18, 50}, {x, 0});
        u.panel(bar, hex(0xFFFFFF), 6.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
    }
    button.addComponent<engine::Button>();

    // The pause button is built in either case; the card is built only if the canvas has a
    // pauseMenu group to hold it.
    if (!controller.canvasGrp->transform().find("pauseMenu")) return;
    GameObject& menu = u.filling(*controller.canvasGrp, "pauseMenu");  // the builder's group
    // The dim is made before the card so that the card is drawn over it.
    u.dimBehind(menu);
    GameObject& card = u.card(menu, "card", {820, 900}, {0, 40});
    u.title(card, "PAUSED", hex(0x7A6FA8));
    u.button(card, "resumeBtn", {0.5f, 0.5f}, {560, 170}, {0, 150}, hex(0x5BD15B), "RESUME");
    u.button(card, "settingsBtn", {0.5f, 0.5f}, {560, 150}, {0, -60}, hex(0x7A6FA8), "SETTINGS");
    u.button(card, "menuBtn", {0.5f, 0.5f}, {560, 150}, {0, -250}, hex(0x4FA3E8), "MENU");
}

// Unlike the four groups dressInterface insists on, this one is optional, and a null pointer
// simply skips the notice.
void levelsSoon(ui& u, UIController& controller) {
    if (!controller.LevelUpdateSoon) return;
    GameObject& notice = u.element(*controller.LevelUpdateSoon, "panel", {0.5f, 0.5f}, {860, 300});
    u.panel(notice, kCream, 60.0f, hex(0xFFFFFF), 8.0f);
    u.text(notice, "noteTxt", "New lands are coming soon!", 58.0f, hex(0xFF8A3D));
}

}  // namespace

// Dresses the whole interface, or nothing at all if one of the four main groups is null; the
// helpers rely on that check. Run it once per canvas: a second run would find the elements by name
// but call addComponent on them again.
void dressInterface(UIController& controller) {
    if (!controller.canvasGrp || !controller.mainMunGrp || !controller.gamestateGrp ||
        !controller.resultMenu)
        return;
    GameObject& canvas = *controller.canvasGrp;
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::UiEvents>();
    ui u{canvas.scene()};
    coinCounter(u, canvas);
    mainMenu(u, controller);
    battleDisplay(u, controller);
    dressBattleInstruments(controller);
    resultScreen(u, controller);
    levelsSoon(u, controller);
    pauseControls(u, controller);
    // Last among the canvas's children, so the coins stay over the result screen's dim, and
    // the flying coins over them.
    if (engine::Transform* coins = canvas.transform().find("coinTxtGrp")) {
        // Detaching the group and attaching it again moves it to the end of the child list. Its
        // name and parent end up unchanged, so the path flyingCoins looks up still leads to the
        // label.
        coins->setParent(nullptr, false);
        coins->setParent(&canvas.transform(), false);
    }
    flyingCoins(u, canvas);
}

}  // namespace game
