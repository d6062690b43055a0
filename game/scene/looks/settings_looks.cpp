// The settings panel (three switches and three links) and the rating panel (five stars and a
// confirm button). The switches are toggles that are on while their feature is off, so each
// shows a green "ON" face ("Background_on") that its "OFF" face covers while it is on.
#include <string>

#include "game/scene/looks/interface_kit.h"
#include "game/scene/looks/looks.h"
#include "game/ui/UIController.h"

namespace game {
namespace {

using namespace looks;

const Color kOn = hex(0x5BD15B);
const Color kOff = hex(0xB8AFA4);

// One face of a switch: its track colour, its word and the knob at one end.
GameObject& switchFace(ui& u, GameObject& toggle, const char* name, Color color, const char* word,
                       float knobSide) {
    GameObject& face = u.filling(toggle, name);
    u.panel(face, color, 45.0f, hex(0xFFFFFF), 5.0f, {0, 0, 0, 0}).raycastTarget = false;
    GameObject& knob = u.element(face, "knob", {0.5f, 0.5f}, {74, 74}, {knobSide * 58.0f, 0});
    u.panel(knob, hex(0xFFFFFF), 37.0f, {}, 0.0f, hex(0x000000, 0.25f), {0, -4}).raycastTarget =
        false;
    GameObject& label = u.element(face, "word", {0.5f, 0.5f}, {120, 70}, {-knobSide * 40.0f, 0});
    u.text(label, "txt", word, 40.0f).outlineWidth = 3.0f;
    return face;
}

// A switch row. `onMeansOn`: the toggle is on while its feature is on (less motion), where
// the others are on while theirs is off.
void settingRow(ui& u, GameObject& panel, const char* name, const char* icon, const char* words,
                float y, bool onMeansOn = false) {
    GameObject& row = u.element(panel, name + std::string("Row"), {0.5f, 1.0f}, {760, 140},
                                {0, y}, {0.5f, 1.0f});
    u.panel(row, hex(0xF1E3C8), 40.0f, hex(0xE0CBA6), 5.0f, {0, 0, 0, 0});
    row.addComponent<engine::Button>().pressedScale = 0.98f;  // the whole row flips its switch
    GameObject& badge = u.element(row, "icon", {0.0f, 0.5f}, {96, 96}, {70, 0});
    u.panel(badge, hex(0x7A6FA8), 48.0f, {}, 0.0f, {0, 0, 0, 0}).raycastTarget = false;
    u.text(badge, "mark", icon, 54.0f).outlineWidth = 2.0f;
    GameObject& caption = u.element(row, "caption", {0.0f, 0.5f}, {320, 90}, {290, 0});
    u.plainText(caption, "txt", words, 50.0f, kBrown, engine::TextAlign::Left);
    GameObject& toggle = u.element(row, name, {1.0f, 0.5f}, {200, 90}, {-130, 0});
    u.panel(toggle, hex(0x000000, 0.0f), 45.0f, {}, 0.0f, {0, 0, 0, 0});
    GameObject* shownWhileOn = nullptr;
    if (onMeansOn) {
        switchFace(u, toggle, "Background_off", kOff, "OFF", -1.0f);
        shownWhileOn = &switchFace(u, toggle, "Background_on", kOn, "ON", 1.0f);
    } else {
        switchFace(u, toggle, "Background_on", kOn, "ON", 1.0f);
        shownWhileOn = &switchFace(u, toggle, "Background_off", kOff, "OFF", -1.0f);
    }
    auto& control = toggle.addComponent<engine::Toggle>();
    control.graphic = shownWhileOn;
}

void linkButton(ui& u, GameObject& panel, const char* name, const char* words, Color color,
                float y) {
    u.button(panel, name, {0.5f, 0.0f}, {620, 136}, {0, y}, color, words);
}

void settingsPanel(ui& u, GameObject& settings) {
    u.dimBehind(settings);
    GameObject& panel = u.card(settings, "panel", {880, 1320}, {0, 0});
    u.title(panel, "SETTINGS", hex(0x7A6FA8));
    settingRow(u, panel, "musicToggle", "\u266B", "Music", -185);
    settingRow(u, panel, "soundToggle", "\u266A", "Sound", -340);
    settingRow(u, panel, "vibrateToggle", "\u2248", "Vibration", -495);
    settingRow(u, panel, "motionToggle", "\u2022", "Less motion", -650, true);
    linkButton(u, panel, "rateBtn", "RATE US", hex(0xFFB02E), 420);
    linkButton(u, panel, "moreAppBtn", "MORE GAMES", hex(0x4FA3E8), 268);
    linkButton(u, panel, "privacyBtn", "PRIVACY POLICY", hex(0xA99F93), 116);
    u.closeButton(panel);
    settings.setActive(false);
}

void ratingPanel(ui& u, GameObject& rating) {
    u.dimBehind(rating);
    // It opens over the win screen, whose continue button stands below the card: a touch
    // beside the card goes through to it, so the offer never holds the player up.
    rating.transform().find("dim")->gameObject().getComponent<engine::Image>()->raycastTarget = false;
    GameObject& panel = u.card(rating, "panel", {880, 760}, {0, 0});
    u.title(panel, "ENJOYING THE HUNT?", hex(0xFF8A3D)).fontSize = 62.0f;
    GameObject& ask = u.element(panel, "ask", {0.5f, 1.0f}, {780, 90}, {0, -180}, {0.5f, 1.0f});
    u.plainText(ask, "txt", "Tap a star to rate us", 46.0f, kBrown);
    for (int k = 1; k <= 5; ++k) {
        GameObject& slot = u.element(panel, "star" + std::to_string(k), {0.5f, 0.5f}, {140, 140},
                                     {float(k - 3) * 150.0f, 10});
        u.panel(slot, hex(0x000000, 0.0f), 70.0f, {}, 0.0f, {0, 0, 0, 0});
        u.text(slot, "empty", "\u2605", 130.0f, hex(0xD9CFC0)).outlineWidth = 0.0f;
        GameObject& lit = u.filling(slot, "lit");
        u.text(lit, "txt", "\u2605", 134.0f, kGold).outlineWidth = 5.0f;
        slot.addComponent<engine::Button>().pressedScale = 0.85f;
    }
    u.button(panel, "rateBtn", {0.5f, 0.0f}, {460, 160}, {0, 120}, hex(0x5BD15B), "RATE");
    u.closeButton(panel);
    rating.setActive(false);
}

}  // namespace

void dressSettings(UIController& controller, GameObject& rating) {
    ui u{rating.scene()};
    if (controller.settingMenuObj) settingsPanel(u, *controller.settingMenuObj);
    ratingPanel(u, rating);
}

}  // namespace game
