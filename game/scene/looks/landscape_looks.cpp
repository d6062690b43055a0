// [SECTION] styles      what each landscape kind and variant looks like
// [SECTION] plants      trees, bushes, rocks and small things, appended into one mesh
// [SECTION] ground      the flat battlefield and the relief around it
// [SECTION] camp, wall  the tribe's tents and fire, and the barrier
// [SECTION] dressing    objects, light, fog, and the meshes made when first shown
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"

namespace game {
namespace {

using namespace looks;
using engine::GameObject;
using engine::makeBox;
using engine::makeCone;
using engine::makeCylinder;
using engine::Vec4;

// World layout (design): the field runs from the spawn points near z = 0 to the barrier at
// z = 35, the board and camp stand behind it, and the cameras look from +z toward -z.
constexpr float kBarrierZ = 35.0f;
// Half the field's width in metres. The field's colour, the area kept free of scenery, the spread
// of the pebbles and the wall's length all follow from it, but the lane ends are written out
// separately and stay put when it changes.
constexpr float kFieldHalfWidth = 11.0f;

// [SECTION] styles ----------------------------------------------------------------------------

enum class plant { pine, round, birch, acacia };
enum class wallKind { palisade, stone, thorn };

// One landscape's look as plain data. A kind function sets its base over these defaults, one
// variant case overrides part of that, and the mesh makers and dressLandscape then only read it.
// The counts are numbers of tries, so fewer objects may end up standing.
struct landscapeStyle {
    Color grass, grassAlt, field, lane, camp;
    Color leaf, leafAlt, trunk, rock, flowerA, flowerB;
    engine::Atmosphere air;
    Color sun;
    engine::Vec3 sunEuler{50.0f, 160.0f, 0.0f};
    float hills = 4.0f;  // metres the relief rises to around the field
    plant primary = plant::pine;
    plant secondary = plant::round;
    // Chance that a tree is of the secondary kind, drawn anew for each tree: with 160 trees and
    // 0.25, about 40.
    float secondaryShare = 0.25f;
    int trees = 160;
    int rocks = 40;
    int bushes = 40;
    int tufts = 160;
    // Tries for the loose flowers only. The scenery also plants some between the lanes whatever
    // this count is, so flowerA and flowerB need colours even where it is 0.
    int flowers = 60;
    int ferns = 0;
    int mounds = 0;
    // Whitens only the high facets of the far ground. Low ground turns white through the grass and
    // field colours that winter sets, which is how a pass can have snowy tops over green grass.
    bool snow = false;
    // Sinks a band of the relief at negative x, lays a bank and a water strip over it, and keeps
    // scenery off the strips.
    bool river = false;
    // Adds large flattened lumps in the grass colour to the scenery; the ground mesh itself does
    // not change.
    bool dunes = false;
    wallKind wall = wallKind::palisade;
    bool huts = false;  // round huts instead of tents
};

// Colours are given as 0xRRGGBB. Only the ambient pair is altered on the way in, so those two
// numbers do not appear in the atmosphere as written.
engine::Atmosphere air(uint32_t top, uint32_t horizon, uint32_t fog, float fogStart, float fogEnd,
                       uint32_t ambient, uint32_t bounce) {
    engine::Atmosphere a;
    a.skyTop = hex(top);
    a.skyHorizon = hex(horizon);
    a.fogColor = hex(fog);
    a.fogStart = fogStart;
    a.fogEnd = fogEnd;
    // Ambient and sun together should light an upward face to about its own colour.
    a.ambientSky = shade(hex(ambient), -0.3f);
    a.ambientGround = shade(hex(bounce), -0.2f);
    return a;
}

constexpr int kVariants = 10;  // of each landscape kind

// Snow on the ground and the tops, dark evergreens, cold light.
void winter(landscapeStyle& s) {
    // Leaves the trunk, the relief, the trees, rocks and bushes, the river and the wall as they
    // were. Everything it does set replaces earlier values, so a case calls it first and makes its
    // own changes afterwards.
    s.snow = true;
    s.primary = plant::pine;
    s.secondary = plant::round;
    s.grass = hex(0xE4ECF0);
    s.grassAlt = hex(0xD5E0E6);
    s.field = hex(0xEDF2F5);
    s.lane = hex(0xC3CDD5);
    s.camp = hex(0xBAC3CA);
    s.leaf = hex(0x1F5E45);
    s.leafAlt = hex(0x2A6E50);
    s.rock = hex(0x8F9AA5);
    s.flowers = 0;
    s.tufts = 40;
    s.ferns = 0;
    s.mounds = 0;
    s.dunes = false;
    s.air = air(0x7FA6D6, 0xE8F0F8, 0xE6EEF6, 50.0f, 170.0f, 0xB4C4D8, 0x8A96A2);
    s.sun = hex(0xF4F8FF);
    s.sunEuler = {30.0f, 160.0f, 0.0f};
}

// An evening sky: the sun low and orange, long warm haze.
void dusk(landscapeStyle& s) {
    // Touches nothing but the air and the sun, so a case still has to darken its own grass and
    // leaves. The first angle is the sun's height: 16 degrees here against 30 in winter.
    s.air = air(0x3A3F7A, 0xF5A66B, 0xE8A070, 45.0f, 150.0f, 0x9A7C8C, 0x5A4636);
    s.sun = hex(0xFFB070);
    s.sunEuler = {16.0f, 150.0f, 0.0f};
}

// What is set before the switch is both variant 0's look and the base for the others. What is not
// set at all, such as the 160 trees, the palisade and the sun's angles, comes from
// landscapeStyle's defaults.
landscapeStyle forest(int variant) {
    landscapeStyle s;
    s.grass = hex(0x7CC046);
    s.grassAlt = hex(0x66AE3C);
    s.field = hex(0x8FC955);
    s.lane = hex(0xB89460);
    s.camp = hex(0xA98A5C);
    s.leaf = hex(0x2F8F4E);
    s.leafAlt = hex(0x46A84A);
    s.trunk = hex(0x7A5230);
    s.rock = hex(0x9AA1A8);
    s.flowerA = hex(0xFFF07A);
    s.flowerB = hex(0xFFFFFF);
    s.air = air(0x3E8EDE, 0xBDE4F7, 0xC9E8F2, 55.0f, 170.0f, 0x8FA9C8, 0x5A6B3A);
    s.sun = hex(0xFFF0D2);
    s.hills = 5.0f;
    // The remainder wraps high numbers: variant 13 takes the style of 3. Its meshes still differ,
    // because landscapeMeshes seeds its random numbers from the unwrapped number. Remainder 0, or
    // a negative one, reaches the default case.
    switch (variant % kVariants) {
        case 1:  // birch glade: light trunks, bright grass, soft haze
            s.primary = plant::birch;
            s.secondaryShare = 0.3f;
            s.grass = hex(0x92D150);
            s.grassAlt = hex(0x7DC247);
            s.leaf = hex(0x7CC242);
            s.leafAlt = hex(0x9AD24C);
            s.air = air(0x55A0E8, 0xE2F1D8, 0xE3F0D5, 50.0f, 160.0f, 0x9FB9C9, 0x6B7A45);
            s.sunEuler = {42.0f, 140.0f, 0.0f};
            s.flowers = 110;
            break;
        case 2:  // fern hollow: round dark crowns, ferns underneath, green haze
            s.primary = plant::round;
            s.secondary = plant::pine;
            s.leaf = hex(0x2E7D3A);
            s.leafAlt = hex(0x3E9440);
            s.grass = hex(0x5FA33B);
            s.grassAlt = hex(0x4F9233);
            s.field = hex(0x78B64A);
            s.ferns = 140;
            s.air = air(0x4C93C9, 0xC6E6D2, 0xBFDDC8, 45.0f, 150.0f, 0x89A7A8, 0x4B5F32);
            s.sunEuler = {56.0f, 190.0f, 0.0f};
            break;
        case 3:  // deep forest: dense dark pines, near fog
            s.trees = 260;
            s.leaf = hex(0x1F6B45);
            s.leafAlt = hex(0x2C7F4C);
            s.grass = hex(0x5E9E44);
            s.grassAlt = hex(0x4E8C3B);
            s.air = air(0x3A74B0, 0xA9CBC7, 0xA6C6C0, 38.0f, 130.0f, 0x7F98A8, 0x42502F);
            s.sunEuler = {60.0f, 175.0f, 0.0f};
            s.flowers = 30;
            break;
        case 4:  // autumn wood: orange and red crowns over faded grass
            s.primary = plant::round;
            s.secondary = plant::birch;
            s.secondaryShare = 0.35f;
            s.leaf = hex(0xD9822B);
            s.leafAlt = hex(0xC4532A);
            s.grass = hex(0x9DB44E);
            s.grassAlt = hex(0x8EA445);
            s.field = hex(0xAFC05E);
            s.flowerA = hex(0xF2A33A);
            s.flowerB = hex(0xE0603A);
            s.air = air(0x5A8FCC, 0xF1DDB8, 0xEBD7B4, 50.0f, 160.0f, 0xA99E92, 0x6E5A36);
            s.sun = hex(0xFFE2B8);
            s.sunEuler = {38.0f, 150.0f, 0.0f};
            break;
        case 5:  // snowy pines: white ground, dark pines, cold air
            winter(s);
            s.trees = 200;
            break;
        case 6:  // misty marsh: a slow river, ferns and near grey fog
            s.river = true;
            s.secondary = plant::birch;
            s.grass = hex(0x6E9A4A);
            s.grassAlt = hex(0x5F8A40);
            s.field = hex(0x7FA857);
            s.leaf = hex(0x3F7040);
            s.leafAlt = hex(0x55864A);
            s.ferns = 120;
            s.flowers = 20;
            s.air = air(0x6F8FA8, 0xC8D6D2, 0xC2CFCB, 30.0f, 115.0f, 0x8E9EA6, 0x4C5A3A);
            s.sunEuler = {62.0f, 180.0f, 0.0f};
            break;
        case 7:  // blossom vale: pink and white crowns, bright meadow
            s.primary = plant::round;
            s.secondary = plant::birch;
            s.leaf = hex(0xF2A0C4);
            s.leafAlt = hex(0xFBE3EE);
            s.grass = hex(0x8CCB55);
            s.grassAlt = hex(0x7BBB4B);
            s.field = hex(0x9DD463);
            s.flowerA = hex(0xFF8CC0);
            s.flowerB = hex(0xFFFFFF);
            s.flowers = 180;
            s.trees = 130;
            s.air = air(0x5AA4EA, 0xF5E2EC, 0xEEDFE8, 55.0f, 170.0f, 0xA8B0CC, 0x687A45);
            break;
        case 8:  // dusk wood: the sun low and orange behind dark pines
            dusk(s);
            s.leaf = hex(0x1F5A3E);
            s.leafAlt = hex(0x2C6A44);
            s.grass = hex(0x5E8E40);
            s.grassAlt = hex(0x50803A);
            s.field = hex(0x6E9A48);
            break;
        case 9:  // frozen lake: snow, birches and an iced river
            // winter makes pine the primary tree and sets the leaf colours, so the birches and
            // pale leaves below hold only because they come after the call.
            winter(s);
            s.river = true;
            s.primary = plant::birch;
            s.secondary = plant::pine;
            s.secondaryShare = 0.4f;
            s.leaf = hex(0xC9D6A0);
            s.leafAlt = hex(0xE0E6C8);
            break;
        default:  // pine edge
            break;
    }
    return s;
}

// Built like forest, with a base and then one case. The base differs most in its relief, 16 m
// against 5, in having fewer trees and more rocks, and in the stone wall, which all its variants
// keep.
landscapeStyle hills(int variant) {
    landscapeStyle s;
    s.grass = hex(0xA7D25C);
    s.grassAlt = hex(0x93C453);
    s.field = hex(0xB6D96E);
    s.lane = hex(0xC9A86E);
    s.camp = hex(0xB59A66);
    s.leaf = hex(0x4E9A3A);
    s.leafAlt = hex(0x66AE42);
    s.trunk = hex(0x80593A);
    s.rock = hex(0xA9AEB3);
    s.flowerA = hex(0xFF7BA9);
    s.flowerB = hex(0xFFE066);
    s.air = air(0x3F9BEA, 0xCDEBFA, 0xD5EEF8, 65.0f, 190.0f, 0x9AB7D2, 0x6C7247);
    s.sun = hex(0xFFF5DD);
    s.hills = 16.0f;
    s.primary = plant::round;
    s.secondary = plant::pine;
    s.secondaryShare = 0.2f;
    s.trees = 70;
    s.rocks = 90;
    s.bushes = 70;
    s.flowers = 120;
    s.wall = wallKind::stone;
    switch (variant % kVariants) {
        case 1:  // stone ridge: boulders everywhere, cooler grass
            s.grass = hex(0x9DBA68);
            s.grassAlt = hex(0x8AA95C);
            s.field = hex(0xAFC777);
            s.rocks = 200;
            s.trees = 40;
            s.rock = hex(0x9EA3A8);
            s.sunEuler = {45.0f, 200.0f, 0.0f};
            s.air = air(0x4C8FD6, 0xD2E2EE, 0xD3E0EA, 60.0f, 180.0f, 0x98A9BE, 0x6A6A55);
            break;
        case 2:  // heather moor: purple heather on brown-green ground
            s.grass = hex(0x9BAF5A);
            s.grassAlt = hex(0x8C9F52);
            s.flowerA = hex(0xB56CD8);
            s.flowerB = hex(0x9A57C2);
            s.flowers = 420;
            s.trees = 35;
            s.air = air(0x6C8FD8, 0xE7DDF0, 0xE2DAEC, 55.0f, 170.0f, 0xA39DC0, 0x6B6446);
            s.sunEuler = {38.0f, 150.0f, 0.0f};
            break;
        case 3:  // high pass: snow on the tops, pines, thin bright air
            // Set without calling winter, so the grass stays green and only facets reaching above
            // 0.62 of the 24 m, about 14.9 m, turn white.
            s.snow = true;
            s.hills = 24.0f;
            s.primary = plant::pine;
            s.secondary = plant::round;
            s.leaf = hex(0x2F7D55);
            s.grass = hex(0x8FBF6A);
            s.grassAlt = hex(0x7FB060);
            s.trees = 110;
            s.air = air(0x2F7FE0, 0xE3F1FF, 0xE6F2FD, 70.0f, 210.0f, 0xA8C2E2, 0x6F7766);
            s.sunEuler = {55.0f, 165.0f, 0.0f};
            break;
        case 4:  // golden hills: ripe grass and autumn copses
            s.grass = hex(0xD4BE5A);
            s.grassAlt = hex(0xC6AE50);
            s.field = hex(0xDCC86C);
            s.leaf = hex(0xC47A2C);
            s.leafAlt = hex(0xA8622A);
            s.flowerA = hex(0xF4D35E);
            s.flowers = 40;
            s.air = air(0x4F8FD8, 0xF2E2BC, 0xEEDDBA, 60.0f, 180.0f, 0xAFA592, 0x7A6A40);
            s.sun = hex(0xFFE6B8);
            s.sunEuler = {40.0f, 140.0f, 0.0f};
            break;
        case 5:  // lake hills: a river below green slopes
            s.river = true;
            s.grass = hex(0x86C45A);
            s.grassAlt = hex(0x76B450);
            s.field = hex(0x98CF68);
            s.rocks = 60;
            s.trees = 90;
            s.air = air(0x3A96E6, 0xD6EEF6, 0xD4EAF2, 60.0f, 185.0f, 0x98B8D4, 0x5E7446);
            break;
        case 6:  // snowfield: white slopes, a few pines
            winter(s);
            s.hills = 20.0f;
            s.trees = 50;
            s.rocks = 70;
            s.wall = wallKind::stone;
            break;
        case 7:  // green terraces: low rolling hills thick with bushes
            s.hills = 10.0f;
            s.grass = hex(0x6CC24A);
            s.grassAlt = hex(0x5CB241);
            s.field = hex(0x7ECD58);
            s.bushes = 140;
            s.flowerA = hex(0xFFFFFF);
            s.flowerB = hex(0xFFE066);
            s.flowers = 90;
            s.air = air(0x3C9CEA, 0xD4F0F4, 0xD0EDF0, 65.0f, 190.0f, 0x92BAD0, 0x5A7A40);
            s.sunEuler = {52.0f, 210.0f, 0.0f};
            break;
        case 8:  // dusk ridge: boulders against an evening sky
            dusk(s);
            s.rocks = 150;
            s.trees = 45;
            s.grass = hex(0x8FA05A);
            s.grassAlt = hex(0x809050);
            s.field = hex(0x9FAE66);
            break;
        case 9:  // glacier pass: ice-blue snow, bare rock, high peaks
            winter(s);
            s.hills = 28.0f;
            s.rocks = 170;
            s.trees = 30;
            s.rock = hex(0x7E8C9A);
            s.grass = hex(0xD8E6F0);
            s.grassAlt = hex(0xC8DAE8);
            s.field = hex(0xE2EDF5);
            s.wall = wallKind::stone;
            break;
        default:  // windy downs
            break;
    }
    return s;
}

// The only kind with huts, a thorn wall and mounds. The mounds belong to the base, so a case that
// should have none must set them to 0 itself.
landscapeStyle savanna(int variant) {
    landscapeStyle s;
    s.grass = hex(0xE2C06E);
    s.grassAlt = hex(0xD3AE5B);
    s.field = hex(0xE9CC88);
    s.lane = hex(0xC4915A);
    s.camp = hex(0xC89A63);
    s.leaf = hex(0x6E8F3A);
    s.leafAlt = hex(0x86A145);
    s.trunk = hex(0x6A4A32);
    s.rock = hex(0xB39C86);
    s.flowerA = hex(0xF6E27A);
    s.flowerB = hex(0xFFFFFF);
    s.air = air(0x4FA0E2, 0xF7E3B6, 0xF3DEB2, 60.0f, 185.0f, 0xB8B9C0, 0x8A6E45);
    s.sun = hex(0xFFE2B5);
    s.hills = 3.0f;
    s.primary = plant::acacia;
    s.secondary = plant::round;
    s.secondaryShare = 0.1f;
    s.trees = 45;
    s.rocks = 30;
    s.bushes = 60;
    s.tufts = 260;
    s.flowers = 0;
    s.mounds = 14;
    s.wall = wallKind::thorn;
    s.huts = true;
    s.sunEuler = {48.0f, 150.0f, 0.0f};
    switch (variant % kVariants) {
        case 1:  // acacia plain: more trees, greener grass
            s.trees = 95;
            s.grass = hex(0xD1C36A);
            s.grassAlt = hex(0xC1B25E);
            s.field = hex(0xDCCB7E);
            s.mounds = 6;
            s.sunEuler = {40.0f, 200.0f, 0.0f};
            break;
        case 2:  // red dunes: red sand, dunes, hardly a plant
            s.dunes = true;
            s.hills = 7.0f;
            s.grass = hex(0xE09A5A);
            s.grassAlt = hex(0xD68B4D);
            s.field = hex(0xE8AC6C);
            s.lane = hex(0xC07443);
            s.camp = hex(0xC8824F);
            s.rock = hex(0xB0745A);
            s.trees = 14;
            s.bushes = 20;
            s.tufts = 90;
            s.mounds = 0;
            s.air = air(0x4E9BD8, 0xF6CDA0, 0xF1C49A, 55.0f, 175.0f, 0xC2A9A8, 0x8C5A3A);
            s.sun = hex(0xFFD8A8);
            s.sunEuler = {35.0f, 160.0f, 0.0f};
            break;
        case 3:  // river delta: green banks and a river along the side
            s.river = true;
            s.grass = hex(0xB8C96A);
            s.grassAlt = hex(0xA5BA5E);
            s.field = hex(0xCBD180);
            s.trees = 80;
            s.bushes = 110;
            s.flowers = 60;
            s.mounds = 4;
            s.air = air(0x3F98E0, 0xE4EDD0, 0xE1EACD, 60.0f, 185.0f, 0xA6BFC8, 0x6F7447);
            break;
        case 4:  // salt flat: white crust, hardly a plant
            s.grass = hex(0xEDE6D6);
            s.grassAlt = hex(0xE2D9C6);
            s.field = hex(0xF4EFE4);
            s.lane = hex(0xD8CBB0);
            s.camp = hex(0xD2C4A6);
            s.rock = hex(0xB8AFA0);
            s.trees = 10;
            s.bushes = 25;
            s.tufts = 60;
            s.mounds = 0;
            s.air = air(0x3F9BE6, 0xF4F0E6, 0xF2EEE4, 70.0f, 200.0f, 0xB8BCC6, 0x9A9078);
            s.sun = hex(0xFFF4E0);
            break;
        case 5:  // oasis: a river with green banks and thick bushes
            s.river = true;
            s.grass = hex(0xC9CF74);
            s.grassAlt = hex(0xB8C068);
            s.field = hex(0xD6D684);
            s.secondaryShare = 0.4f;
            s.trees = 75;
            s.bushes = 130;
            s.flowers = 40;
            s.air = air(0x45A0E4, 0xF2E8C4, 0xEFE4C0, 60.0f, 185.0f, 0xAEBBC0, 0x787A46);
            break;
        case 6:  // rocky canyon: red rock heaped high around the field
            s.hills = 14.0f;
            // Being above 150, this count also makes the scenery enlarge each of these rocks by
            // half.
            s.rocks = 230;
            s.trees = 12;
            s.bushes = 30;
            s.grass = hex(0xC98A58);
            s.grassAlt = hex(0xBC7C4E);
            s.field = hex(0xD89B66);
            s.lane = hex(0xB06A40);
            s.rock = hex(0xA0583E);
            s.mounds = 0;
            s.air = air(0x4A96D6, 0xF2CCA4, 0xEDC49C, 55.0f, 170.0f, 0xC0A4A0, 0x8A5438);
            s.sunEuler = {44.0f, 210.0f, 0.0f};
            break;
        case 7:  // dusk savanna: acacias black against the setting sun
            dusk(s);
            s.grass = hex(0xD2A060);
            s.grassAlt = hex(0xC49254);
            s.field = hex(0xDCAE6E);
            s.leaf = hex(0x4E6A30);
            s.leafAlt = hex(0x5E7A36);
            break;
        case 8:  // green rains: the plain green after the rains
            s.grass = hex(0x9DC25A);
            s.grassAlt = hex(0x8DB450);
            s.field = hex(0xAFCB6A);
            s.trees = 110;
            s.bushes = 100;
            s.flowers = 90;
            s.flowerA = hex(0xFFE066);
            s.air = air(0x4C98DA, 0xDCEBD6, 0xD8E6D2, 55.0f, 175.0f, 0xA2B8C4, 0x627640);
            break;
        case 9:  // ash plain: grey volcanic ground under a hazy sky
            s.grass = hex(0x8C8478);
            s.grassAlt = hex(0x7A7268);
            s.field = hex(0x9A9286);
            s.lane = hex(0x6E665C);
            s.camp = hex(0x857B6E);
            s.rock = hex(0x4E4A48);
            s.leaf = hex(0x5E6A3A);
            s.rocks = 130;
            s.trees = 14;
            s.tufts = 80;
            s.mounds = 0;
            s.hills = 9.0f;
            s.air = air(0x6A7E96, 0xD8C4AE, 0xCDB9A4, 45.0f, 150.0f, 0xA09C9C, 0x5E5448);
            s.sun = hex(0xFFD0A0);
            s.sunEuler = {34.0f, 170.0f, 0.0f};
            break;
        default:  // dry savanna
            break;
    }
    return s;
}

// The forest case leaves the switch instead of returning, so the last line serves both it and a
// type value that matches no case.
landscapeStyle styleFor(SCENE_TYPE type, int variant) {
    switch (type) {
        case SCENE_TYPE::HILLS:
            return hills(variant);
        case SCENE_TYPE::AFRICAPLANE:
            return savanna(variant);
        case SCENE_TYPE::FOREST:
            break;
    }
    return forest(variant);
}

// [SECTION] plants ----------------------------------------------------------------------------

// A part leaning `tilt` degrees away from upright, toward `yaw`.
Mat4 leaning(Vec3 at, float yaw, float tilt, Vec3 scale) {
    // The matrices apply from right to left: scale, tilt, turn, then move. Tilting before turning
    // is what makes `yaw` the direction of the lean; swapped, each part would tip toward the same
    // side. The part's own origin stays at `at`.
    return glm::translate(Mat4(1.0f), at) *
           glm::rotate(Mat4(1.0f), glm::radians(yaw), engine::kUp) *
           glm::rotate(Mat4(1.0f), glm::radians(tilt), engine::kRight) *
           glm::scale(Mat4(1.0f), scale);
}

// A thin disc lifted 1 cm so that it does not flicker against the ground. It is an opaque shade of
// `ground`, with no transparency, so the caller must pass the colour of the ground it lies on.
void groundShadow(Mesh& m, Vec3 at, float radius, Color ground) {
    appendMesh(m, makeCylinder(radius, 0.02f, 9), place(at + Vec3(0.0f, 0.01f, 0.0f)),
               shade(ground, -0.32f));
}

// `at` is the foot and `h` scales every part. For h = 10 the trunk ends at 3.2 m and the cones
// span 2.0 to 5.6, 4.0 to 7.2 and 5.8 to 8.8 m. Each part overlaps the next, so no gap shows, and
// the top stays a little under h.
void pine(Mesh& m, Vec3 at, float h, const landscapeStyle& s, lookRandom& rnd) {
    appendMesh(m, makeCylinder(0.05f * h, 0.32f * h, 6), place(at), s.trunk);
    const float radius[3] = {0.30f, 0.24f, 0.17f}, height[3] = {0.36f, 0.32f, 0.30f},
                base[3] = {0.2f, 0.4f, 0.58f};
    Color leaf = blend(s.leaf, s.leafAlt, rnd.next() * 0.6f);
    float yaw = rnd.range(0, 360);
    // Each tier is turned 20 degrees further, so the corners of the seven-sided cones do not line
    // up, and shaded a step more than the one below it.
    for (int i = 0; i < 3; ++i)
        appendMesh(m, makeCone(radius[i] * h, height[i] * h, 7),
                   place(at + Vec3(0, base[i] * h, 0), yaw + float(i) * 20.0f),
                   shade(leaf, 0.05f * float(i)));
}

// The trunk ends at 0.5 h, inside the main crown, which is centred at 0.66 h with radius 0.3 h and
// so starts near 0.36 h. Two smaller lumps on opposite sides break up its outline.
void round(Mesh& m, Vec3 at, float h, const landscapeStyle& s, lookRandom& rnd) {
    appendMesh(m, makeCylinder(0.06f * h, 0.5f * h, 6), place(at, rnd.range(0, 360)), s.trunk);
    Color leaf = blend(s.leaf, s.leafAlt, rnd.next());
    // One draw serves the whole crown: the three lumps use this seed and the next two, so they
    // differ in shape without taking more random numbers.
    auto seed = uint32_t(rnd.next() * 10000.0f);
    appendMesh(m, lumpySphere(0.3f * h, 0.18f, seed),
               place(at + Vec3(0, 0.66f * h, 0), rnd.range(0, 360)), leaf);
    appendMesh(m, lumpySphere(0.2f * h, 0.2f, seed + 1),
               place(at + Vec3(0.17f * h, 0.52f * h, 0.05f * h)), shade(leaf, -0.06f));
    appendMesh(m, lumpySphere(0.18f * h, 0.2f, seed + 2),
               place(at + Vec3(-0.14f * h, 0.58f * h, -0.1f * h)), shade(leaf, 0.06f));
}

void birch(Mesh& m, Vec3 at, float h, const landscapeStyle& s, lookRandom& rnd) {
    // The bark has a fixed colour, so a style's trunk colour has no effect on birches.
    appendMesh(m, makeCylinder(0.035f * h, 0.72f * h, 6), place(at), hex(0xEEEDE4));
    // Dark bands at 0.12, 0.26, 0.40 and 0.54 of h. The boxes are 0.075 h wide and the trunk is
    // 0.07 h across, so they stand out just enough to be seen around it.
    for (int i = 0; i < 4; ++i)
        appendMesh(m, makeBox({0.075f * h, 0.018f * h, 0.075f * h}),
                   place(at + Vec3(0, (0.12f + 0.14f * float(i)) * h, 0), rnd.range(0, 90)),
                   hex(0x3A3A38));
    Color leaf = blend(s.leaf, s.leafAlt, rnd.next());
    auto seed = uint32_t(rnd.next() * 10000.0f);
    appendMesh(m, lumpySphere(0.2f * h, 0.2f, seed),
               place(at + Vec3(0, 0.75f * h, 0), 0, {1.0f, 1.35f, 1.0f}), leaf);
    appendMesh(m, lumpySphere(0.14f * h, 0.2f, seed + 1), place(at + Vec3(0.1f * h, 0.58f * h, 0)),
               shade(leaf, 0.08f));
}

// A trunk to a fork at 0.55 h, then two limbs to opposite sides with tips at 0.80 h. The crown is
// a sphere flattened to 0.26 and centred at 0.86 h, about 0.125 h thick each way, so the tips end
// inside it.
void acacia(Mesh& m, Vec3 at, float h, const landscapeStyle& s, lookRandom& rnd) {
    float yaw = rnd.range(0, 360);
    Vec3 fork = at + Vec3(0, 0.55f * h, 0);
    appendMesh(m, engine::makeFrustum(0.06f * h, 0.04f * h, 1.0f, 6), between(at, fork), s.trunk);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 tip = fork + Vec3(std::cos(glm::radians(yaw)) * side * 0.28f * h, 0.25f * h,
                               std::sin(glm::radians(yaw)) * side * 0.28f * h);
        appendMesh(m, engine::makeFrustum(0.035f * h, 0.02f * h, 1.0f, 5), between(fork, tip),
                   s.trunk);
    }
    Color leaf = blend(s.leaf, s.leafAlt, rnd.next());
    appendMesh(m, lumpySphere(0.48f * h, 0.12f, uint32_t(rnd.next() * 9999.0f), 9, 4),
               place(at + Vec3(0, 0.86f * h, 0), yaw, {1.0f, 0.26f, 0.8f}), leaf);
}

// Lets one range of heights serve all kinds. Scenery draws 6 to 10, which the pine uses as it is
// and the others reduce: a round tree or an acacia gets 4.8 to 8.
void tree(Mesh& m, plant kind, Vec3 at, float h, const landscapeStyle& s, lookRandom& rnd) {
    switch (kind) {
        case plant::pine:
            pine(m, at, h, s, rnd);
            break;
        case plant::round:
            round(m, at, h * 0.8f, s, rnd);
            break;
        case plant::birch:
            birch(m, at, h * 0.85f, s, rnd);
            break;
        case plant::acacia:
            acacia(m, at, h * 0.8f, s, rnd);
            break;
    }
}

// The centre is only 0.2 of the size above `at`, while the half height is about 0.55 to 0.85 of
// it. The lower part is therefore buried, and the rock shows no gap underneath on a slope.
void rock(Mesh& m, Vec3 at, float size, const landscapeStyle& s, lookRandom& rnd) {
    appendMesh(m, lumpySphere(size, 0.32f, uint32_t(rnd.next() * 99999.0f), 7, 4),
               place(at + Vec3(0, size * 0.2f, 0), rnd.range(0, 360),
                     {1.0f, rnd.range(0.55f, 0.85f), rnd.range(0.8f, 1.1f)}),
               shade(s.rock, rnd.range(-0.12f, 0.12f)));
}

// The blend starts at leafAlt and goes at most halfway to leaf, the reverse of the trees, so
// bushes stand out from the crowns above them even with the same two colours.
void bush(Mesh& m, Vec3 at, float size, const landscapeStyle& s, lookRandom& rnd) {
    Color leaf = blend(s.leafAlt, s.leaf, rnd.next() * 0.5f);
    for (int i = 0; i < 3; ++i) {
        Vec3 offset{rnd.range(-0.6f, 0.6f) * size, 0.3f * size, rnd.range(-0.5f, 0.5f) * size};
        appendMesh(m,
                   lumpySphere(size * rnd.range(0.5f, 0.75f), 0.22f,
                               uint32_t(rnd.next() * 99999.0f), 6, 4),
                   place(at + offset, 0, {1.0f, 0.75f, 1.0f}),
                   shade(leaf, rnd.range(-0.08f, 0.08f)));
    }
}

void tuft(Mesh& m, Vec3 at, Color color, lookRandom& rnd) {
    for (int i = 0; i < 4; ++i)
        appendMesh(m, makeCone(0.06f, rnd.range(0.35f, 0.6f), 3),
                   leaning(at, rnd.range(0, 360), rnd.range(8, 28), Vec3(1.0f)),
                   shade(color, rnd.range(-0.1f, 0.1f)));
}

void flower(Mesh& m, Vec3 at, Color color, lookRandom& rnd) {
    float h = rnd.range(0.25f, 0.4f);
    appendMesh(m, makeCylinder(0.02f, h, 3), place(at), hex(0x4F8A2E));
    appendMesh(m, engine::makeSphere(0.09f, 5, 3), place(at + Vec3(0, h, 0)), color);
}

// Six fronds 60 degrees apart, each a cone pressed thin. Leaning 62 degrees, a frond 1.1 m long
// reaches about 0.97 m outward and only 0.52 m up, which gives the low, spread shape.
void fern(Mesh& m, Vec3 at, Color color, lookRandom& rnd) {
    float yaw = rnd.range(0, 360);
    for (int i = 0; i < 6; ++i)
        appendMesh(m, makeCone(0.5f, 1.1f, 3),
                   leaning(at, yaw + float(i) * 60.0f, 62.0f, {0.35f, 1.0f, 0.08f}),
                   shade(color, rnd.range(-0.1f, 0.08f)));
}

// Both cones take their size from one drawn height: for h = 2 the main one is 2 m high with radius
// 0.55, the side one 1.4 m with radius 0.3. The clay colour is fixed and does not follow the
// style.
void mound(Mesh& m, Vec3 at, lookRandom& rnd) {
    Color clay = hex(0xB5683C);
    float h = rnd.range(1.4f, 2.6f);
    appendMesh(m, makeCone(0.55f * h * 0.5f, h, 7), place(at, rnd.range(0, 360)), clay);
    appendMesh(m, makeCone(0.3f * h * 0.5f, h * 0.7f, 6), place(at + Vec3(0.35f, 0, 0.2f)),
               shade(clay, -0.08f));
}

// [SECTION] ground ----------------------------------------------------------------------------

// How far (metres) a point lies outside the flat middle: field, board and camp.
float outsideMiddle(float x, float z) {
    // The middle is the rectangle with x from -16 to 16 and z from -14 to 64; within it both parts
    // are 0. Past a corner the two combine: at x = 20, z = 67 they are 4 and 3, so the distance is
    // 5.
    float dx = std::max(std::abs(x) - 16.0f, 0.0f);
    float dz = std::max(std::max(-14.0f - z, z - 64.0f), 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

float relief(float x, float z, const landscapeStyle& s) {
    // The rise is 0 in the middle and full 30 m outside it, halfway up at 15 m. The wave below
    // stays between 0 and 1, since its parts add up to 0.5 plus or minus 0.5, so the height lies
    // between 0 and s.hills.
    float rise = glm::smoothstep(0.0f, 30.0f, outsideMiddle(x, z));
    float wave = 0.5f + 0.25f * std::sin(x * 0.071f + z * 0.037f) +
                 0.15f * std::sin(x * 0.19f - z * 0.13f + 1.3f) +
                 0.1f * std::sin(z * 0.29f + x * 0.05f);
    float height = rise * s.hills * wave;
    // The height so far is not negative, so the minimum makes the whole band a flat bed at -0.8,
    // whatever the hills around it do. That keeps slopes from rising through the river strips that
    // ground lays over it.
    if (s.river && x > -32.0f && x < -13.0f) height = std::min(height, -0.8f);
    return height;
}

// A trodden path laid just above the ground: a strip whose edges wander a little.
Mesh path(Vec3 from, Vec3 to, Color color, lookRandom& rnd) {
    Mesh m;
    const int steps = 18;
    // Points to +x for a path running toward +z. `from` and `to` must differ on the ground plane:
    // for equal points or a vertical path the cross product is zero and cannot be normalized.
    Vec3 side = glm::normalize(glm::cross(engine::kUp, to - from));
    // Half widths at the end of the previous piece. Each piece starts with them, so neighbours
    // share an edge and the strip has no notches, though its width wanders between 1.7 and 2.5 m.
    float lastLeft = 1.0f, lastRight = 1.0f;
    for (int i = 0; i < steps; ++i) {
        Vec3 a = glm::mix(from, to, float(i) / float(steps)),
             b = glm::mix(from, to, float(i + 1) / float(steps));
        float left = rnd.range(0.85f, 1.25f), right = rnd.range(0.85f, 1.25f);
        Color c = shade(color, rnd.range(-0.05f, 0.05f));
        Vec3 lift{0.0f, 0.03f, 0.0f};
        Mesh piece;
        piece.vertices = {{a + lift - side * lastLeft, engine::kUp, Vec4(1.0f)},
                          {b + lift - side * left, engine::kUp, Vec4(1.0f)},
                          {b + lift + side * right, engine::kUp, Vec4(1.0f)},
                          {a + lift + side * lastRight, engine::kUp, Vec4(1.0f)}};
        // Both triangles are wound so that the cross product of their edges points up. Reversed,
        // the recomputed normals would point into the ground.
        piece.indices = {0, 1, 2, 0, 2, 3};
        engine::recomputeFlatNormals(piece);
        appendMesh(m, piece, Mat4(1.0f), c);
        lastLeft = left;
        lastRight = right;
    }
    return m;
}

Mesh ground(const landscapeStyle& s, lookRandom& rnd) {
    // The far ground: coarse relief; under the middle it dips just below the fine ground. The
    // height is worked out once a corner, not at each of the six faces that share it.
    constexpr int kCells = 44;
    // One cell is about 7.7 m wide. This puts three columns of corners, near x = -30.9, -23.2 and
    // -15.5, inside the band that relief sinks for a river, so the ground stays below the strips
    // laid there.
    constexpr float kSide = 340.0f, kStep = kSide / float(kCells);
    std::vector<float> heights(size_t(kCells + 1) * size_t(kCells + 1));
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // The grid is shifted 20 m toward +z, so it covers z from -150 to 190. The vertex loop
            // below must use the same shift to find the right heights.
            float x = -kSide * 0.5f + kStep * float(i), z = -kSide * 0.5f + kStep * float(j) + 20.0f;
            // Ground under the middle goes to -0.15 because the fine ground lies there at 0; at
            // equal heights the two surfaces would flicker through each other.
            heights[size_t(j * (kCells + 1) + i)] =
                outsideMiddle(x, z) <= 0.0f ? -0.15f : std::max(relief(x, z, s), -0.8f);
        }
    Mesh far = engine::makePlane({kSide, kSide}, {kCells, kCells});
    for (engine::Vertex& v : far.vertices) {
        // Turns a coordinate back into a grid index: -170 gives 0, 0 gives 22 and 170 gives 44.
        // Rounding absorbs small float errors that plain truncation would turn into the
        // neighbouring corner.
        auto corner = [](float at) { return int(std::lround((at + kSide * 0.5f) / kStep)); };
        v.position.z += 20.0f;
        v.position.y = heights[size_t(corner(v.position.z - 20.0f) * (kCells + 1) + corner(v.position.x))];
    }
    // Has to follow the height changes, since the plane was made flat and its normals all pointed
    // up.
    engine::recomputeFlatNormals(far);
    // Three vertices in a row make one triangle. Giving all three the same colour keeps each facet
    // evenly coloured instead of blending across it.
    for (size_t i = 0; i + 2 < far.vertices.size(); i += 3) {
        float top = std::max({far.vertices[i].position.y, far.vertices[i + 1].position.y,
                              far.vertices[i + 2].position.y});
        Color c = blend(s.grass, s.grassAlt, rnd.next());
        // The higher limit is tested first, or the rock tint would take the snow's facets too.
        // With hills of 24 m, facets reaching above 14.9 m turn white and those between 13.2 and
        // 14.9 m get some rock colour; without snow the tint applies all the way up.
        if (s.snow && top > s.hills * 0.62f)
            c = shade(hex(0xF4F8FF), rnd.range(-0.04f, 0.0f));
        else if (top > s.hills * 0.55f)
            c = blend(c, s.rock, 0.35f);
        for (size_t k = 0; k < 3; ++k) far.vertices[i + k].color = Vec4(c.r, c.g, c.b, 1.0f);
    }

    // The fine ground of the middle: field, lanes to the barrier, the camp's trampled earth.
    Mesh fine = engine::makePlane({36.0f, 84.0f}, {24, 56});
    // The outer lanes close in from 6 to 4 m off the centre line and stop half a metre before the
    // barrier. laneX in scenery repeats these x values to keep pebbles off the lanes, so the two
    // tables must change together.
    const Vec3 lanes[3][2] = {{{-6, 0, -2}, {-4, 0, kBarrierZ - 0.5f}},
                              {{0, 0, 0}, {0, 0, kBarrierZ - 0.5f}},
                              {{6, 0, -2}, {4, 0, kBarrierZ - 0.5f}}};
    for (size_t i = 0; i + 2 < fine.vertices.size(); i += 3) {
        Vec3 c3 = (fine.vertices[i].position + fine.vertices[i + 1].position +
                   fine.vertices[i + 2].position) /
                  3.0f;
        // The plane is still centred on the origin here and is moved 22 m only when appended
        // below. Adding the same 22 lets the tests use world positions; if one changes, so must
        // the other.
        c3.z += 22.0f;
        Color c = blend(s.grass, s.grassAlt, rnd.next() * 0.7f);
        // Decided by each triangle's centre, so the borders follow the 1.5 m cells and look
        // slightly ragged. Field and camp do not overlap: one ends at z = 35 and the other starts
        // beyond 36.
        if (std::abs(c3.x) < kFieldHalfWidth && c3.z > -8.0f && c3.z < kBarrierZ)
            c = blend(s.field, s.grass, rnd.next() * 0.35f);
        if (std::abs(c3.x) < 6.0f && c3.z > kBarrierZ + 1.0f && c3.z < 53.0f)
            c = blend(s.camp, s.grass, rnd.next() * 0.2f);
        for (size_t k = 0; k < 3; ++k) fine.vertices[i + k].color = Vec4(c.r, c.g, c.b, 1.0f);
    }
    appendMesh(far, fine, place({0.0f, 0.0f, 22.0f}));
    for (const auto& lane : lanes) appendMesh(far, path(lane[0], lane[1], s.lane, rnd), Mat4(1.0f));
    // The river runs beside the field, over the fine ground's edge, with sandy banks.
    if (s.river) {
        appendMesh(far, engine::makePlane({8.5f, 340.0f}, {1, 1}), place({-19.0f, 0.05f, 20.0f}),
                   hex(0xE6D39A));
        // The water is 2 m narrower than the bank strip and 3 cm higher, which leaves a metre of
        // sand showing on each side: water from x = -22.25 to -15.75, sand from -23.25 to -14.75.
        appendMesh(far, engine::makePlane({6.5f, 340.0f}, {1, 1}), place({-19.0f, 0.08f, 20.0f}),
                   hex(0x4DA6DB));
    }
    return far;
}

// Where scenery may stand: not on the field, the board, the camp or the cameras' view of them.
bool keptClear(float x, float z, const landscapeStyle& s) {
    // Holds along the whole length of the river, and leaves a little under a metre beyond each
    // edge of the bank strip. Tested points are centres, so large things may still lean over.
    if (s.river && x > -24.0f && x < -14.0f) return true;  // the river and its banks
    if (std::abs(x) < kFieldHalfWidth + 1.5f && z > -10.0f && z < kBarrierZ + 1.0f)
        return true;                                                      // field
    if (std::abs(x) < 14.0f && z >= kBarrierZ && z < 58.0f) return true;  // board and camp
    if (std::abs(x) < 14.0f && z >= 58.0f && z < 90.0f) return true;      // under the cameras
    return false;
}

// Every loop draws from the same random numbers, in this order. Changing a count, or adding one
// draw to an early loop, therefore moves everything placed after it, though the result stays the
// same for a given seed and style.
Mesh scenery(const landscapeStyle& s, lookRandom& rnd) {
    Mesh m;
    // Tries up to 40 random places and keeps the first that is allowed, with `at` set to the
    // relief's height there. If none fits it returns false and leaves `at` alone, so callers must
    // check before using it.
    auto spot = [&](float reach, Vec3& at) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            float x = rnd.range(-reach, reach), z = rnd.range(-reach * 0.9f, reach * 0.9f) + 10.0f;
            if (keptClear(x, z, s)) continue;
            // Thinner far away, where the fog takes it anyway.
            float distance = glm::length(glm::vec2(x, z - 20.0f));
            // Beyond 45 m a place is kept with the chance 45 / distance: half of them at 90 m,
            // about two in five at 110. A refused place uses up an attempt.
            if (distance > 45.0f && rnd.next() > 45.0f / distance) continue;
            at = {x, relief(x, z, s), z};
            return true;
        }
        return false;
    };
    Vec3 at;
    for (int i = 0; i < s.trees; ++i)
        if (spot(110.0f, at)) {
            plant kind = rnd.next() < s.secondaryShare ? s.secondary : s.primary;
            float h = rnd.range(6.0f, 10.0f);
            // The shadow is a level disc, so it is left out on raised ground, where it would stick
            // out of the slope.
            if (at.y < 0.5f) groundShadow(m, at, h * 0.22f, s.grass);
            tree(m, kind, at, h, s, rnd);
        }
    // Only counts above 150 get the larger rocks, so the dusk ridge with exactly 150 keeps the
    // normal 0.4 to 1.6, while the stone ridge with 200 goes up to 2.4.
    for (int i = 0; i < s.rocks; ++i)
        if (spot(90.0f, at))
            rock(m, at, rnd.range(0.4f, 1.6f) * (s.rocks > 150 ? 1.5f : 1.0f), s, rnd);
    for (int i = 0; i < s.bushes; ++i)
        if (spot(70.0f, at)) bush(m, at, rnd.range(0.7f, 1.3f), s, rnd);
    for (int i = 0; i < s.ferns; ++i)
        if (spot(55.0f, at)) fern(m, at, s.leafAlt, rnd);
    for (int i = 0; i < s.mounds; ++i)
        if (spot(70.0f, at)) mound(m, at, rnd);
    // Spheres stretched to 1.6 and flattened to 0.32, then sunk by a metre: one of radius 10 is 32
    // m long and shows a little over 2 m of height above the ground at its centre.
    if (s.dunes)
        for (int i = 0; i < 26; ++i)
            if (spot(120.0f, at))
                appendMesh(m, lumpySphere(rnd.range(7.0f, 14.0f), 0.06f, uint32_t(i), 10, 5),
                           place(at - Vec3(0, 1.0f, 0), rnd.range(0, 360), {1.6f, 0.32f, 1.0f}),
                           shade(s.grass, rnd.range(-0.06f, 0.04f)));
    // Pebbles and flowers between the lanes, never on them.
    const float laneX[3][2] = {{-6.0f, -4.0f}, {0.0f, 0.0f}, {6.0f, 4.0f}};
    // These are 40 tries, and those on a lane are dropped without a new draw of place. The field
    // is flat, so the height is simply 0.
    for (int i = 0; i < 40; ++i) {
        float z = rnd.range(-4.0f, kBarrierZ - 3.0f),
              x = rnd.range(-kFieldHalfWidth + 1.0f, kFieldHalfWidth - 1.0f);
        // Runs from 0 where the outer lanes start, at z = -2, to 1 at the barrier, and gives each
        // lane's centre at this z. At z = 16.5 it is 0.5 and the centres are -5, 0 and 5. The 1.9
        // m limit exceeds a lane's greatest half width of 1.25, leaving room for the pebble
        // itself.
        float t = (z + 2.0f) / (kBarrierZ + 2.0f);
        bool onLane = false;
        for (const auto& lane : laneX)
            onLane = onLane || std::abs(x - glm::mix(lane[0], lane[1], t)) < 1.9f;
        if (onLane) continue;
        if (i % 3 == 0)
            rock(m, {x, 0.0f, z}, rnd.range(0.15f, 0.35f), s, rnd);
        else
            flower(m, {x, 0.0f, z}, i % 2 ? s.flowerA : s.flowerB, rnd);
    }
    // Small things close in, on the field's edges too.
    for (int i = 0; i < s.tufts; ++i) {
        float x = rnd.range(-30.0f, 30.0f), z = rnd.range(-20.0f, 62.0f);
        bool onField = std::abs(x) < kFieldHalfWidth - 1.0f && z > -6.0f && z < kBarrierZ;
        bool onBoard = std::abs(x) < 6.0f && z > kBarrierZ - 1.0f && z < 54.0f;
        bool inRiver = s.river && x > -24.0f && x < -14.0f;
        if (onBoard || inRiver || (onField && rnd.next() < 0.75f)) continue;
        tuft(m, {x, relief(x, z, s), z}, shade(s.grassAlt, -0.12f), rnd);
    }
    // keptClear also covers the river, but its answer lets one flower in five through. The river
    // is therefore tested by itself first, or some flowers would stand in the water.
    for (int i = 0; i < s.flowers; ++i) {
        float x = rnd.range(-34.0f, 34.0f), z = rnd.range(-24.0f, 66.0f);
        if ((s.river && x > -24.0f && x < -14.0f) || (keptClear(x, z, s) && rnd.next() < 0.8f))
            continue;
        flower(m, {x, relief(x, z, s), z}, rnd.next() < 0.5f ? s.flowerA : s.flowerB, rnd);
    }
    return m;
}

// [SECTION] camp, wall ------------------------------------------------------------------------

void tent(Mesh& m, Vec3 at, Color hide, Color band, float yaw) {
    appendMesh(m, makeCone(1.5f, 3.2f, 8), place(at, yaw), hide);
    appendMesh(m, engine::makeFrustum(1.22f, 1.02f, 0.35f, 8), place(at + Vec3(0, 0.6f, 0), yaw),
               band);
    // The poles start together inside the cone at 2.6 m and lean outward to 3.9 m, so they come
    // through the hide just below its 3.2 m tip and cross there. The extra 20 degrees keeps them
    // off the door's line.
    for (int i = 0; i < 4; ++i) {
        float a = glm::radians(yaw + float(i) * 90.0f + 20.0f);
        Vec3 tip = at + Vec3(std::cos(a) * 0.35f, 3.9f, std::sin(a) * 0.35f);
        appendMesh(m, makeCylinder(0.045f, 1.0f, 4), between(at + Vec3(0, 2.6f, 0), tip),
                   hex(0x6B4A2B));
    }
    // The door: a dark flap facing the board.
    Vec3 facing{std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))};
    appendMesh(m, makeBox({0.7f, 1.1f, 0.1f}),
               leaning(at + Vec3(0, 0.05f, 0) + facing * 1.08f, yaw, -24.0f, Vec3(1.0f)),
               hex(0x4A3322));
}

void hut(Mesh& m, Vec3 at, Color wall, Color roof, float yaw) {
    appendMesh(m, makeCylinder(1.4f, 1.6f, 9), place(at, yaw), wall);
    appendMesh(m, makeCone(1.95f, 1.9f, 9), place(at + Vec3(0, 1.5f, 0), yaw), roof);
    // The horizontal direction that `yaw` turns +z into: 90 gives +x. The door's centre sits 1.35
    // m out in a wall of radius 1.4, so the 0.2 m thick box reaches through and stands slightly
    // proud.
    Vec3 facing{std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))};
    appendMesh(m, makeBox({0.7f, 1.1f, 0.2f}), place(at + facing * 1.35f + Vec3(0, 0.55f, 0), yaw),
               hex(0x4A3322));
}

// Takes no random numbers from outside: the edging stones use their own fixed seed. The camp can
// therefore be made before or after the other meshes without changing any of them, and its stones
// lie alike in every landscape.
Mesh camp(const landscapeStyle& s) {
    Mesh m;
    Color hide = s.huts ? hex(0xC98F55) : hex(0xE8D3A8),
          band = s.huts ? hex(0xE9C66B) : hex(0xC4553F);
    const Vec3 homes[] = {{-7.6f, 0, 39.6f},
                          {-8.2f, 0, 45.8f},
                          {-9.6f, 0, 52.0f},
                          {7.6f, 0, 41.0f},
                          {9.4f, 0, 51.0f}};
    for (const Vec3& at : homes) {
        // Homes at negative x face +x and the others face -x, so both rows look inward.
        float yaw = at.x < 0 ? 90.0f : -90.0f;  // doors toward the board
        if (s.huts)
            hut(m, at, hide, band, yaw);
        else
            tent(m, at, hide, band, yaw);
        groundShadow(m, at, 1.8f, s.camp);
    }
    // The fire: stones in a ring and crossed logs.
    Vec3 fire{7.2f, 0.0f, 46.4f};
    // Eight stones 45 degrees apart. Their centre is also written out in campfire, which puts the
    // flames there, so moving the fire means changing both places.
    for (int i = 0; i < 8; ++i) {
        float a = 6.2831853f * float(i) / 8.0f;
        appendMesh(m, engine::makeSphere(0.2f, 5, 3),
                   place(fire + Vec3(std::cos(a) * 0.75f, 0.1f, std::sin(a) * 0.75f)),
                   hex(0x8D9196));
    }
    for (float yaw : {0.0f, 60.0f, 120.0f})
        appendMesh(m, makeBox({1.1f, 0.16f, 0.16f}), place(fire + Vec3(0, 0.12f, 0), yaw),
                   hex(0x5E3E24));
    // A totem pole by the fire: stacked painted blocks under a winged top.
    Vec3 totem{-6.8f, 0.0f, 36.6f};
    const uint32_t paint[] = {0xC4553F, 0x3E7CB1, 0xE9B949, 0x3F8F5A};
    // Blocks 0.75 m high are set 0.76 m apart, from a centre of 0.38, so the pole stands on the
    // ground and its top reaches about 3.03 m, just into the wing board. Each block is turned 8
    // degrees more than the one below.
    for (int i = 0; i < 4; ++i)
        appendMesh(m, makeBox({0.7f, 0.75f, 0.7f}),
                   place(totem + Vec3(0, 0.38f + 0.76f * float(i), 0), float(i) * 8.0f),
                   hex(paint[i]));
    appendMesh(m, makeBox({2.0f, 0.18f, 0.35f}), place(totem + Vec3(0, 3.0f, 0)), hex(0xE9B949));
    appendMesh(m, makeCone(0.35f, 0.6f, 4), place(totem + Vec3(0, 3.1f, 0), 45.0f), hex(0xC4553F));
    // Stones edging the board's ground.
    lookRandom stones(17);
    // Fifteen stones a side, from z = 36.6 to 52. The shape's seed comes from the position; z * 10
    // outweighs the negative x, which keeps it positive, as the conversion to an unsigned number
    // requires.
    for (float z = kBarrierZ + 1.6f; z < 53.0f; z += 1.1f)
        for (float x : {-5.6f, 5.6f})
            appendMesh(m,
                       lumpySphere(stones.range(0.2f, 0.32f), 0.25f, uint32_t(z * 10.0f + x), 5, 3),
                       place({x + stones.range(-0.15f, 0.15f), 0.06f, z}, stones.range(0, 360),
                             {1, 0.6f, 1}),
                       shade(s.rock, stones.range(-0.1f, 0.1f)));
    // Log piles and drums.
    for (int i = 0; i < 3; ++i)
        appendMesh(m, makeCylinder(0.18f, 1.6f, 6),
                   leaning({-7.2f + float(i) * 0.38f, 0.18f, 42.6f}, 0, 90, Vec3(1.0f)),
                   hex(0x7A5230));
    appendMesh(m, makeCylinder(0.35f, 0.55f, 8), place({7.0f, 0, 37.8f}), hex(0xB5683C));
    appendMesh(m, makeCylinder(0.36f, 0.06f, 8), place({7.0f, 0.55f, 37.8f}), hex(0xF1E4C6));
    return m;
}

// The barrier along the field's end, in the wall object's space (its origin on the line).
Mesh wall(const landscapeStyle& s) {
    Mesh m;
    // One metre past the field on each side, so the wall runs from x = -12 to 12.
    const float half = kFieldHalfWidth + 1.0f;
    // A fixed seed of its own, so making the wall does not disturb the numbers that ground and
    // scenery share, and the same kind of wall has the same unevenness everywhere.
    lookRandom rnd(7);
    if (s.wall == wallKind::palisade) {
        // Stakes 0.48 m thick stand every 0.46 m, so they overlap slightly and leave no gaps. A
        // larger step would let light through between them.
        for (float x = -half; x <= half; x += 0.46f) {
            float h = rnd.range(1.5f, 1.9f);
            Color wood = shade(hex(0x9A6B3F), rnd.range(-0.1f, 0.06f));
            appendMesh(m, makeCylinder(0.24f, h, 7), place({x, 0, 0}), wood);
            appendMesh(m, makeCone(0.24f, 0.5f, 7), place({x, h, 0}), shade(wood, 0.15f));
        }
        // The rails reach from z = -0.34 to -0.22, which just touches the stakes, on the side
        // facing the field.
        for (float y : {0.5f, 1.2f})
            appendMesh(m, makeBox({half * 2.0f, 0.16f, 0.12f}), place({0, y, -0.28f}),
                       hex(0x6B4A2B));
    } else if (s.wall == wallKind::stone) {
        // Odd rows shift by half of the 0.9 m step, so the joints do not run straight up. Blocks
        // are 4 cm shorter and 2 cm lower than their spacing, which leaves visible joints.
        for (int row = 0; row < 4; ++row)
            for (float x = -half + (row % 2) * 0.45f; x < half; x += 0.9f) {
                Color stone = shade(hex(0xB8B2A7), rnd.range(-0.14f, 0.08f));
                appendMesh(m, makeBox({0.86f, 0.5f, 0.7f}),
                           place({x, 0.26f + 0.52f * float(row), 0}, rnd.range(-3, 3)), stone);
            }
        // Battlements 0.9 m wide every 1.8 m, so stones and gaps are equal. The rows below end at
        // 2.07 m and these start at 2.1.
        for (float x = -half; x < half; x += 1.8f)
            appendMesh(m, makeBox({0.9f, 0.4f, 0.76f}), place({x, 2.3f, 0}), hex(0xA49E93));
    } else {
        // A mud wall with a crown of thorn branches.
        appendMesh(m, makeBox({half * 2.0f, 1.4f, 0.9f}), place({0, 0.7f, 0}), hex(0xC08A55));
        // x starts at -12, so the 500 added to the seed below keeps it positive, from 380 upward;
        // converting a negative float to an unsigned number is undefined.
        for (float x = -half; x < half; x += 0.7f) {
            appendMesh(m, makeCone(0.09f, 0.9f, 3),
                       leaning({x, 1.35f, 0}, rnd.range(0, 360), rnd.range(15, 45), Vec3(1.0f)),
                       hex(0x6A4A32));
            appendMesh(m, lumpySphere(0.3f, 0.3f, uint32_t(x * 10.0f + 500.0f), 5, 3),
                       place({x + 0.3f, 1.55f, rnd.range(-0.2f, 0.2f)}), hex(0x7D7A3A));
        }
    }
    // Watchtowers at both ends.
    for (float side : {-1.0f, 1.0f}) {
        // Centred 1.1 m beyond each end of the wall, so the 2 m platform clears the wall by 10 cm.
        // The railing goes on the -z side, toward the field.
        Vec3 base{side * (half + 1.1f), 0, 0.2f};
        for (float dx : {-0.7f, 0.7f})
            for (float dz : {-0.7f, 0.7f})
                appendMesh(m, makeCylinder(0.13f, 4.0f, 5), place(base + Vec3(dx, 0, dz)),
                           hex(0x7A5230));
        appendMesh(m, makeBox({2.0f, 0.2f, 2.0f}), place(base + Vec3(0, 3.6f, 0)), hex(0x9A6B3F));
        appendMesh(m, makeBox({2.0f, 0.6f, 0.12f}), place(base + Vec3(0, 4.0f, -0.95f)),
                   hex(0x8A5E36));
        appendMesh(m, makeCone(1.6f, 1.4f, 4), place(base + Vec3(0, 4.6f, 0), 45.0f),
                   s.huts ? hex(0xE9C66B) : hex(0xC4553F));
    }
    return m;
}

// [SECTION] dressing --------------------------------------------------------------------------

// A landscape's meshes, each made when first drawn or asked for ahead, so a start-up can make
// them in turns and a build that draws nothing makes none. The scenery draws on from where the
// ground left the random numbers. Kept in place for the process: the sources point back here.
struct landscapeMeshes {
    landscapeStyle style;
    // Shared by ground and scenery alone, and moved on by each of them, so these two depend on the
    // order in which they are made.
    lookRandom rnd;
    engine::MeshSourceRef ground, scenery, camp, wall;

    enum class part { Ground, Scenery, Camp, Wall };

    // The seed comes only from the kind and the unwrapped variant, so a landscape looks the same
    // each time it is built. For a combined number of 103 it is 815670. No mesh is built here; the
    // four members only receive their makers.
    landscapeMeshes(SCENE_TYPE type, int variant)
        : style(styleFor(type, variant)), rnd(uint32_t((int(type) * 100 + variant) * 7919 + 13)),
          ground(later(part::Ground)), scenery(later(part::Scenery)), camp(later(part::Camp)),
          wall(later(part::Wall)) {}
    // The makers hold this object's address, so a copy would carry sources that still draw on the
    // original's style and random numbers.
    landscapeMeshes(const landscapeMeshes&) = delete;
    landscapeMeshes& operator=(const landscapeMeshes&) = delete;

    // One kind of maker for the four keeps the code small (the web build's download).
    engine::MeshSourceRef later(part p) {
        // Captures `this`, so the object must outlive each source handed out and must not move.
        return engine::meshSource([this, p] { return make(p); });
    }
    Mesh make(part p) {
        switch (p) {
            case part::Ground:
                // The game:: is needed: within this struct the bare name means the mesh source
                // member, which hides the function.
                return game::ground(style, rnd);
            case part::Scenery:
                // Called for its effect on rnd, with the mesh itself ignored. If the scenery were
                // asked for first without this, it would start from the fresh seed and come out
                // differently from a run where the ground was drawn first.
                ground->mesh();
                return game::scenery(style, rnd);
            case part::Camp:
                return game::camp(style);
            case part::Wall:
                break;
        }
        return game::wall(style);
    }
};

landscapeMeshes& meshesFor(SCENE_TYPE type, int variant) {
    // A map keeps its entries where they are while others are added, which the makers' stored
    // `this` relies on; a vector could move them. Nothing is removed, so returned references last
    // as long as the map.
    static std::map<int, landscapeMeshes> made;
    // Distinct for each pair as long as variant stays between 0 and 99; 100 of one kind would
    // share its key with 0 of the next.
    int key = int(type) * 100 + variant;
    auto it = made.find(key);
    // try_emplace builds the entry in place from the type and variant, which is required because
    // landscapeMeshes can be neither copied nor moved.
    if (it == made.end()) it = made.try_emplace(key, type, variant).first;
    return it->second;
}

void meshHolder(GameObject& parent, const char* name, const engine::MeshSourceRef& mesh) {
    // One white material, made on the first call, serves every mesh here, since the colours are in
    // the vertices. Tinting it would tint all landscapes at once.
    static engine::MaterialRef white = engine::makeMaterial(Color{});
    GameObject& o = parent.scene().create(name, &parent.transform());
    o.addComponent<engine::MeshRenderer>(mesh, white);
}

void campfire(GameObject& landscape) {
    GameObject& fire = landscape.scene().create("campfire", &landscape.transform());
    // The centre of the stones and logs that camp lays, raised 0.2 m so the flames start at the
    // top of the logs.
    fire.transform().setLocalPosition({7.2f, 0.2f, 46.4f});
    fire.transform().setLocalEulerAngles({0, 0, 0});
    auto& flames = fire.addComponent<engine::ParticleSystem>();
    flames.looping = true;
    flames.duration = 1.0f;
    // At 26 a second and at most 0.9 s of life, about 23 particles are alive at once, well under
    // the limit of 40. Raising the rate or lifetime much further would run into that limit.
    flames.rate = 26.0f;
    flames.shape = engine::EmitShape::Cone;
    flames.coneAngle = 12.0f;
    flames.shapeRadius = 0.35f;
    flames.speed = {1.0f, 1.8f};
    flames.lifetime = {0.5f, 0.9f};
    flames.size = {0.35f, 0.55f};
    flames.endSizeFactor = 0.15f;
    flames.startColor = hex(0xFFD45A, 0.95f);
    // Alpha 0 at the end, together with the shrinking size, lets each flame fade out instead of
    // vanishing suddenly.
    flames.endColor = hex(0xE8482C, 0.0f);
    flames.maxParticles = 40;
}

}  // namespace

// Adds the air, sun, meshes and fire to `landscape`. The child objects are made anew on each call,
// while the mesh sources are shared by all landscapes of the same type and index. Call it once per
// object, and after its wallBuilding child exists.
void dressLandscape(GameObject& landscape, SCENE_TYPE type, int index) {
    landscapeStyle style = styleFor(type, index);
    landscape.addComponent<engine::Environment>().atmosphere = style.air;
    GameObject& sun = landscape.scene().create("sun", &landscape.transform());
    sun.transform().setLocalEulerAngles(style.sunEuler);
    auto& light = sun.addComponent<engine::Light>();
    light.color = style.sun;
    light.intensity = 0.7f;

    landscapeMeshes& meshes = meshesFor(type, index);
    meshHolder(landscape, "ground", meshes.ground);
    meshHolder(landscape, "scenery", meshes.scenery);
    meshHolder(landscape, "camp", meshes.camp);
    // The wall mesh is built around its own origin, so the wallBuilding object's place decides
    // where the barrier stands. If none is found, the mesh hangs on the landscape itself, at that
    // object's origin.
    engine::Transform* wallBuilding = landscape.transform().find("wallBuilding");
    meshHolder(wallBuilding ? wallBuilding->gameObject() : landscape, "wall", meshes.wall);
    campfire(landscape);
}

}  // namespace game
