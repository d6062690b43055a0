// [SECTION] main menu     the buy buttons with their prices and notices, the corner buttons
// [SECTION] tutorials     the two lessons: a dimmed screen with a hole over the buy button,
//                         and a hand that shows a merge on the board
// [SECTION] popup         the level popup over a dragged group: five stars that shake
// [SECTION] panels        the new-hunter menu, the shop, the daily reward
#include <string>

#include "engine/tween/tween_animation.h"
#include "game/scene/looks/interface_kit.h"
#include "game/scene/looks/looks.h"
#include "game/ui/ButtonZfix.h"
#include "game/ui/Hole.h"
#include "game/ui/HoleImage.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

using namespace looks;


// [SECTION] main menu ---------------------------------------------------------------------------

constexpr float kBuyRowY = 385.0f;  // canvas units above the bottom edge, the buy buttons' centre

// A buy button: its background (coloured by the controller as usable or not) holds the button
// with a caption, the coin price and a "!" notice at its corner.
void buyButton(ui& u, GameObject& menu, const std::string& kind, Vec2 anchor, Vec2 offset,
               const char* caption, const char* icon) {
    Vec2 size{450, 176};
    GameObject& bg = u.element(menu, kind + "BtnBG", anchor, size, offset);
    u.panel(bg, hex(0x5BD15B), 70.0f, hex(0x2B2340, 0.6f), 7.0f, hex(0x000000, 0.35f), {0, -14});
    GameObject& button = u.filling(bg, kind + "Button");
    u.panel(button, hex(0xFFFFFF, 0.0f), 70.0f, {}, 0.0f, {0, 0, 0, 0});
    button.addComponent<engine::Button>();
    GameObject& badge = u.element(button, "icon", {0.0f, 0.5f}, {120, 120}, {80, 10});
    u.panel(badge, hex(0xFFFFFF, 0.25f), 60.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
    u.text(badge, "mark", icon, 72.0f).outlineWidth = 3.0f;
    u.text(u.element(button, "caption", {0.5f, 1.0f}, {300, 70}, {60, -48}), "txt", caption, 50.0f);
    GameObject& price = u.element(button, "price", {0.5f, 0.0f}, {300, 80}, {60, 44});
    u.coin(price, {0.0f, 0.5f}, 64.0f, {20, 0});
    GameObject& number = u.element(button, "moneyNum", {0.5f, 0.0f}, {220, 80}, {100, 44});
    u.count(number, 58.0f, engine::TextAlign::Left, 5.0f).shrinkToFit = true;
    GameObject& blocked = u.element(button, "blocked", {0.5f, 0.0f}, {400, 80}, {0, 44});
    u.count(blocked, 50.0f, engine::TextAlign::Center, 5.0f).shrinkToFit = true;
    blocked.setActive(false);
    GameObject& notice = u.element(button, "iconUpdateNotice", {1.0f, 1.0f}, {76, 76}, {-10, -6});
    u.panel(notice, hex(0xE8322A), 38.0f, hex(0xFFFFFF), 5.0f).raycastTarget = false;
    u.text(notice, "mark", "!", 54.0f);
    auto& bob = notice.addComponent<engine::TweenAnimation>();
    bob.kind = engine::TweenAnimation::Kind::Scale;
    bob.endValue = {1.2f, 1.2f, 1.0f};
    bob.duration = 0.4f;
    bob.loops = -1;
    bob.loopType = engine::LoopType::Yoyo;
}

// A round button with a symbol, for a corner of the screen.
GameObject& roundButton(ui& u, GameObject& parent, const char* name, Vec2 anchor, Vec2 offset,
                        Color color, const char* symbol, const char* caption) {
    GameObject& o = u.element(parent, name, anchor, {150, 150}, offset);
    u.panel(o, color, 75.0f, hex(0xFFFFFF), 7.0f, hex(0x000000, 0.3f), {0, -10});
    u.text(o, "mark", symbol, 84.0f).outlineWidth = 3.0f;
    if (caption[0])
        u.text(u.element(o, "caption", {0.5f, 0.0f}, {220, 50}, {0, -30}), "txt", caption, 36.0f);
    o.addComponent<engine::Button>();
    return o;
}

void menuButtons(ui& u, UIController& controller) {
    GameObject& menu = *controller.mainMunGrp;
    // Low and tight, so the board's last row stays clear of them on a 3:4 tablet too.
    buyButton(u, menu, "getHero", {0.5f, 0.0f}, {-255, kBuyRowY}, "HUNTER", "\u2694");
    buyButton(u, menu, "getArea", {0.5f, 0.0f}, {255, kBuyRowY}, "AREA", "\u25B2");
    // A column in the top-left corner that ends above the board's first row.
    roundButton(u, menu, "settingBtn", {0.0f, 1.0f}, {100, -100}, hex(0x7A6FA8), "\u2699", "");
    roundButton(u, menu, "shopBtn", {0.0f, 1.0f}, {100, -270}, hex(0xF2A81D), "$", "SHOP");
    roundButton(u, menu, "dailyBtn", {0.0f, 1.0f}, {100, -480}, hex(0xE8556A), "\u2605", "DAILY");
    // Free coins for a watched video; its three characters need a smaller mark.
    GameObject& video = roundButton(u, menu, "freeCoinsBtn", {0.0f, 1.0f}, {100, -690}, hex(0x3FB950), "+50", "VIDEO");
    video.transform().find("mark")->gameObject().getComponent<engine::Label>()->fontSize = 58.0f;
}

// [SECTION] tutorials ---------------------------------------------------------------------------

// A pointing hand that bobs toward where it points.
// A pointing hand whose fingertip is at the top middle of its rectangle.
GameObject& hand(ui& u, GameObject& parent, Vec2 anchor, Vec2 offset) {
    GameObject& o = u.element(parent, "hand", anchor, {160, 160}, offset, {0.5f, 1.0f});
    u.text(o, "txt", "\u261D", 140.0f, hex(0xFFFFFF)).outlineWidth = 5.0f;
    return o;
}

void bobUpAndDown(GameObject& o, Vec2 offset) {
    auto& bob = o.addComponent<engine::TweenAnimation>();
    bob.kind = engine::TweenAnimation::Kind::LocalMove;
    bob.endValue = {offset.x, offset.y + 40.0f, 0.0f};
    bob.duration = 0.45f;
    bob.loops = -1;
    bob.loopType = engine::LoopType::Yoyo;
}

void lessonText(ui& u, GameObject& parent, const char* words, Vec2 anchor, Vec2 offset) {
    GameObject& card = u.element(parent, "lesson", anchor, {820, 150}, offset);
    u.panel(card, kPanel, 50.0f, kPanelEdge, 7.0f).raycastTarget = false;
    u.plainText(u.filling(card, "words", 30.0f), "txt", words, 50.0f, kBrown).wrap = true;
}

// Everything dims but the buy-hunter button, which alone takes a touch.
void buyLesson(ui& u, GameObject& menu) {
    GameObject& lesson = u.filling(menu, "tutorialUpdateGrp");
    GameObject& hole = u.element(lesson, "hole", {0.5f, 0.0f}, {470, 200}, {-255, kBuyRowY});
    u.panel(hole, Color{}, 80.0f, {}, 0.0f, {0, 0, 0, 0});
    hole.addComponent<Hole>().showMaskGraphic = false;
    GameObject& dim = u.element(hole, "dim", Vec2(0.5f), {6000, 6000});
    auto& shade = dim.addComponent<HoleImage>();
    shade.color = kDim;
    lessonText(u, lesson, "Buy your first hunter!", {0.5f, 0.0f}, {0, 860});
    bobUpAndDown(hand(u, lesson, {0.5f, 0.0f}, {-200, 290}), {-200, 290});
    lesson.setActive(false);
}

// The merge lesson leaves the board free: a note below it, and a hand that the menu moves
// from the new hunter's area to its twin's.
void mergeLesson(ui& u, GameObject& menu) {
    GameObject& lesson = u.filling(menu, "tutorialMergeGrp");
    lessonText(u, lesson, "Drag a hunter onto its twin to merge!", {0.5f, 0.0f}, {0, 700});
    hand(u, lesson, {0.0f, 0.0f}, {0, 0});
    lesson.setActive(false);
}

// [SECTION] popup ------------------------------------------------------------------------------

void levelPopup(ui& u, GameObject& menu) {
    GameObject& popup = u.element(menu, "heroLevelInforGrp", {0.0f, 0.0f}, {430, 110}, {0, 0},
                                  {0.5f, 0.0f});
    GameObject& bg = u.filling(popup, "levelBg");
    u.panel(bg, hex(0x2B2340, 0.85f), 55.0f, hex(0xFFC83D), 6.0f).raycastTarget = false;
    for (int k = 0; k < 5; ++k) {
        GameObject& slot = u.element(bg, "star" + std::to_string(k), Vec2(0.5f), {80, 80},
                                     {float(k - 2) * 78.0f, 0});
        u.text(slot, "empty", "\u2605", 70.0f, hex(0xFFFFFF, 0.25f)).outlineWidth = 0.0f;
        GameObject& star = u.filling(slot, "star");
        u.text(star, "txt", "\u2605", 74.0f, kGold).outlineWidth = 3.0f;
    }
    auto& shake = bg.addComponent<engine::TweenAnimation>();
    shake.kind = engine::TweenAnimation::Kind::LocalMove;
    shake.endValue = {18.0f, 0.0f, 0.0f};
    shake.relative = true;
    shake.duration = 0.05f;
    shake.loops = -1;
    shake.loopType = engine::LoopType::Yoyo;
    shake.ease = engine::Ease::Linear;
    shake.autoPlay = false;
    popup.setActive(false);
}

// [SECTION] panels -----------------------------------------------------------------------------

void newHunterMenu(ui& u, GameObject& canvas) {
    GameObject& menu = u.filling(canvas, "newArmyMenu");
    u.dimBehind(menu);
    GameObject& panel = u.card(menu, "panel_bg", {880, 1100}, {0, 80});
    u.title(panel, "NEW HUNTER!", kGold);
    GameObject& mark = u.element(panel, "questionMark1", Vec2(0.5f), {420, 420}, {0, 40});
    u.panel(mark, hex(0x2B2340), 210.0f, kGold, 12.0f);
    u.text(mark, "txt", "?", 300.0f, kGold);
    mark.addComponent<ButtonZfix>();
    u.button(mark, "openButton", {0.5f, 0.0f}, {380, 150}, {0, -170}, hex(0xFFB02E), "OPEN");
    GameObject& info = u.filling(panel, "heroInforGrp");
    GameObject& window = u.element(info, "previewWindow", Vec2(0.5f), {560, 560}, {0, 90});
    u.panel(window, hex(0x9FD3F0), 60.0f, hex(0xFFFFFF), 8.0f).raycastTarget = false;
    engine::Label& name = u.text(info, "heroName", "", 76.0f);
    u.element(info, "heroName", {0.5f, 0.0f}, {700, 100}, {0, 300});
    name.color = hex(0xFF8A3D);
    name.outlineColor = hex(0xFFFFFF);
    GameObject& level = u.element(info, "LvlNum", {0.5f, 0.0f}, {320, 80}, {-130, 215});
    level.addComponent<engine::Label>().fontSize = 56.0f;
    GameObject& count = u.element(info, "heroNum", {0.5f, 0.0f}, {200, 80}, {170, 215});
    count.addComponent<engine::Label>().fontSize = 56.0f;
    for (GameObject* o : {&level, &count}) {
        auto* l = o->getComponent<engine::Label>();
        l->color = kBrown;
    }
    info.setActive(false);
    GameObject& claim = u.button(menu, "claimButton", {0.5f, 0.5f}, {520, 180}, {0, -610},
                                 hex(0x5BD15B), "CLAIM");
    claim.addComponent<ButtonZfix>().scale = 1.08f;
    claim.setActive(false);
    menu.setActive(false);
}

void shop(ui& u, GameObject& shopMenu) {
    u.dimBehind(shopMenu);
    GameObject& panel = u.card(shopMenu, "panel", {900, 1200}, {0, 0});
    u.title(panel, "SHOP", hex(0xF2A81D));
    GameObject& money = u.element(panel, "wallet", {0.5f, 1.0f}, {400, 90}, {0, -190}, {0.5f, 1.0f});
    u.coin(money, {0.0f, 0.5f}, 80.0f, {30, 0});
    engine::Label& coins =
        u.element(shopMenu, "moneyNum", {0.5f, 0.5f}, {300, 90}, {60, 365}).addComponent<engine::Label>();
    coins.fontSize = 62.0f;
    coins.color = kBrown;
    // The leader's four upgrades; the shop fills in levels, effects and prices.
    struct offerLook {
        const char* icon;
        const char* name;
        Color tint;
    };
    const offerLook offers[4] = {{"\u2665", "Chief's life", hex(0xE8404A)},
                                 {"\u2694", "Spear stock", hex(0x8A6A45)},
                                 {"\u26A1", "Throw power", hex(0xF2A81D)},
                                 {"\u2192", "Run speed", hex(0x3C9A58)}};
    for (int i = 0; i < 4; ++i) {
        GameObject& card = u.element(panel, "upgrade" + std::to_string(i), {0.5f, 0.5f},
                                     {800, 200}, {0, 215.0f - float(i) * 225.0f});
        u.panel(card, hex(0xF1E3C8), 40.0f, hex(0xE0CBA6), 5.0f, {0, 0, 0, 0});
        GameObject& badge = u.element(card, "icon", {0.0f, 0.5f}, {140, 140}, {95, 0});
        u.panel(badge, offers[i].tint, 70.0f, hex(0xFFFFFF), 6.0f, {0, 0, 0, 0}).raycastTarget = false;
        u.text(badge, "txt", offers[i].icon, 84.0f, hex(0xFFFFFF));
        GameObject& name = u.element(card, "name", {0.0f, 1.0f}, {340, 70}, {180, -24}, {0.0f, 1.0f});
        u.plainText(name, "txt", offers[i].name, 46.0f, kBrown, engine::TextAlign::Left);
        GameObject& level = u.element(card, "level", {0.0f, 0.5f}, {110, 46}, {95, -66});
        u.panel(level, hex(0x2B2340), 23.0f, hex(0xFFFFFF), 4.0f, {0, 0, 0, 0}).raycastTarget = false;
        u.plainText(level, "txt", "Lv 1", 32.0f, hex(0xFFFFFF));
        GameObject& effect = u.element(card, "effect", {0.0f, 0.0f}, {340, 70}, {180, 30}, {0.0f, 0.0f});
        u.plainText(effect, "txt", "", 38.0f, hex(0x5A7A3A), engine::TextAlign::Left);
        GameObject& buy = u.button(card, "buyButton", {1.0f, 0.5f}, {220, 140}, {-130, 0},
                                   hex(0x5BD15B), "");
        u.coin(buy, {0.0f, 0.5f}, 60.0f, {44, 4});
        GameObject& price = u.element(buy, "price", {1.0f, 0.5f}, {140, 80}, {-78, 4});
        u.count(price, 46.0f, engine::TextAlign::Right, 4.0f);
    }
    u.closeButton(panel);
    shopMenu.setActive(false);
}

// Seven days of coins: a gold frame on the one a claim pays today, a tick on those claimed.
void dailyPanel(ui& u, GameObject& daily) {
    u.dimBehind(daily);
    GameObject& panel = u.card(daily, "panel", {900, 1060}, {0, 0});
    u.title(panel, "DAILY REWARD", hex(0xE8556A));
    for (int d = 0; d < 7; ++d) {
        bool last = d == 6;
        Vec2 size = last ? Vec2{380, 220} : Vec2{180, 220};
        Vec2 at = d < 4 ? Vec2{float(d - 1.5f) * 200.0f, 210.0f}
                        : Vec2{last ? 200.0f : (float(d) - 5.5f) * 200.0f, -40.0f};
        GameObject& day = u.element(panel, "day" + std::to_string(d + 1), Vec2(0.5f), size, at);
        u.panel(day, last ? hex(0xFFE58A) : hex(0xF1E3C8), 30.0f, hex(0xE0CBA6), 5.0f, {0, 0, 0, 0});
        GameObject& frame = u.filling(day, "today", -8.0f);
        u.panel(frame, hex(0xFFFFFF, 0.0f), 36.0f, kGold, 10.0f, {0, 0, 0, 0}).raycastTarget = false;
        frame.setActive(false);
        u.plainText(u.element(day, "n", {0.5f, 1.0f}, {170, 56}, {0, -34}), "txt",
                    "Day " + std::to_string(d + 1), 38.0f, kBrown);
        u.coin(day, {0.5f, 0.5f}, 70.0f, {0, -4});
        GameObject& amount = u.element(day, "amount", {0.5f, 0.0f}, {size.x - 16, 60}, {0, 36});
        u.count(amount, 44.0f, engine::TextAlign::Center, 4.0f).shrinkToFit = true;
        GameObject& tick = u.filling(day, "tick");
        u.panel(tick, hex(0x2E8B3A, 0.55f), 30.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
        u.text(tick, "mark", "\u2713", 120.0f);
        tick.setActive(false);
    }
    GameObject& claim = u.button(panel, "claimBtn", {0.5f, 0.0f}, {560, 170}, {0, 250},
                                 hex(0x5BD15B), "CLAIM");
    claim.getComponent<engine::Button>()->disabledTint = {0.75f, 0.75f, 0.75f, 1.0f};
    u.plainText(u.element(panel, "soon", {0.5f, 0.0f}, {800, 80}, {0, 90}), "txt",
                "Come back every day!", 46.0f, kBrown);
    u.closeButton(panel);
    daily.setActive(false);
}

// A red dot on the DAILY button while today's reward waits.
void dailyBadge(ui& u, GameObject& menu) {
    engine::Transform* button = menu.transform().find("dailyBtn");
    if (!button) return;
    GameObject& badge = u.element(button->gameObject(), "badge", {1.0f, 1.0f}, {64, 64}, {-8, -8});
    u.panel(badge, hex(0xE8322A), 32.0f, hex(0xFFFFFF), 5.0f).raycastTarget = false;
    u.text(badge, "mark", "!", 46.0f);
    badge.setActive(false);
}

// "While you were away": the coins the hunters earned, and COLLECT.
void awayCard(ui& u, GameObject& canvas) {
    GameObject& card = u.filling(canvas, "awayCard");
    u.dimBehind(card);
    GameObject& panel = u.card(card, "panel", {880, 860}, {0, 40});
    u.title(panel, "WHILE YOU WERE AWAY", hex(0x4FA3E8)).fontSize = 56.0f;
    GameObject& away = u.element(panel, "away", {0.5f, 1.0f}, {800, 150}, {0, -170}, {0.5f, 1.0f});
    u.plainText(away, "txt", "", 44.0f, kBrown).wrap = true;
    GameObject& coins = u.element(panel, "coins", Vec2(0.5f), {600, 150}, {50, 10});
    u.text(coins, "txt", "+0", 110.0f, kGold).shrinkToFit = true;
    u.coin(panel, Vec2(0.5f), 130.0f, {-260, 10});
    u.plainText(u.element(panel, "note", {0.5f, 0.0f}, {800, 70}, {0, 250}), "txt",
                "Your hunters kept hunting!", 44.0f, kBrown);
    u.button(panel, "collectBtn", {0.5f, 0.0f}, {520, 170}, {0, 100}, hex(0x5BD15B), "COLLECT");
    card.setActive(false);
    // The counter and its flying coins stay over the card's dim, so the coins are seen landing.
    for (const char* over : {"coinTxtGrp", "coinFlyGrp"})
        if (engine::Transform* t = canvas.transform().find(over)) {
            t->setParent(nullptr, false);
            t->setParent(&canvas.transform(), false);
        }
}

}  // namespace

void dressMenus(UIController& controller, engine::GameObject& dailyReward) {
    GameObject& canvas = *controller.canvasGrp;
    ui u{canvas.scene()};
    menuButtons(u, controller);
    buyLesson(u, *controller.mainMunGrp);
    mergeLesson(u, *controller.mainMunGrp);
    levelPopup(u, *controller.mainMunGrp);
    newHunterMenu(u, canvas);
    if (controller.shopMenuGrp) shop(u, *controller.shopMenuGrp);
    dailyPanel(u, dailyReward);
    dailyBadge(u, *controller.mainMunGrp);
    awayCard(u, canvas);
}

}  // namespace game
