// The board, the spawn dens and the camera's lens.
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"
#include "game/core/gameSaveData.h"
#include "game/scene/looks/looks.h"
#include "game/scene/looks/looks_kit.h"

namespace game {
namespace {

using namespace looks;
using engine::GameObject;
using engine::MeshRenderer;

constexpr float kTile = 2.5f;  // metres across an area's tile; areas stand 3 m apart

const Color kOpenTile = hex(0xC99A62);
const Color kOpenEdge = hex(0xFFF1C9);
const Color kLockedTile = hex(0x8B8F96);
const Color kLockedEdge = hex(0x5C6068);

// Keeps the areas' colours and locks in step with the number of unlocked areas: one look for
// the whole board, with work only in the frames that number changes.
class boardLook : public engine::Component {
public:
    struct area {
        MeshRenderer* tile = nullptr;
        MeshRenderer* edge = nullptr;
        GameObject* lock = nullptr;
    };
    const idleHeroGameManager* manager = nullptr;  // the board's, which outlives it
    std::vector<area> areas;                        // by index

    void update() override {
        if (!manager->gameStutasData) return;
        int unlocked = manager->gameStutasData->gameData.unlockedAreaNum;
        if (drawn_ && unlocked == shownUnlocked_) return;
        for (size_t i = 0; i < areas.size(); ++i) {
            bool open = int(i) < unlocked;
            if (!drawn_ || open != (int(i) < shownUnlocked_)) show(areas[i], open);
        }
        drawn_ = true;
        shownUnlocked_ = unlocked;
    }

private:
    static void show(const area& a, bool open) {
        if (!a.tile) return;  // an index no area was dressed for
        // An open tile shows its material, which the board swaps while a group is dragged.
        if (open) a.tile->properties.clear();
        else a.tile->properties.setColor("_Color", kLockedTile);
        a.edge->properties.setColor("_Color", open ? kOpenEdge : kLockedEdge);
        a.lock->setActive(!open);
    }

    bool drawn_ = false;
    int shownUnlocked_ = 0;
};

engine::MeshSourceRef tileMesh() {
    // A wooden deck: planks with thin gaps, as one white mesh the colour tints.
    static engine::MeshSourceRef mesh = meshWhenDrawn([] {
        Mesh m;
        const int planks = 5;
        float width = kTile / float(planks);
        for (int i = 0; i < planks; ++i) {
            float x = -kTile * 0.5f + width * (float(i) + 0.5f);
            float lift = (i % 2) * 0.012f;
            appendMesh(m, engine::makeBox({width - 0.05f, 0.12f, kTile - 0.1f}),
                       place({x, 0.06f + lift, 0}), shade(Color{}, (i % 2) ? -0.06f : 0.0f));
        }
        return m;
    });
    return mesh;
}

engine::MeshSourceRef edgeMesh() {
    static engine::MeshSourceRef mesh = meshWhenDrawn([] {
        Mesh m;
        float half = kTile * 0.5f + 0.08f;
        for (int side = 0; side < 4; ++side) {
            Vec3 size =
                side < 2 ? Vec3(kTile + 0.32f, 0.16f, 0.16f) : Vec3(0.16f, 0.16f, kTile + 0.32f);
            Vec3 at = side == 0   ? Vec3(0, 0.08f, half)
                      : side == 1 ? Vec3(0, 0.08f, -half)
                      : side == 2 ? Vec3(half, 0.08f, 0)
                                  : Vec3(-half, 0.08f, 0);
            appendMesh(m, engine::makeBox(size), place(at));
        }
        return m;
    });
    return mesh;
}

engine::MeshSourceRef lockMesh() {
    static engine::MeshSourceRef mesh = meshWhenDrawn([] {
        Mesh m;
        Color gold = hex(0xF2C14E), dark = hex(0x8A6A1F);
        appendMesh(m, engine::makeBox({0.7f, 0.55f, 0.25f}), place({0, 0.28f, 0}), gold);
        appendMesh(m, engine::makeBox({0.14f, 0.22f, 0.27f}), place({0, 0.26f, 0}), dark);
        // The shackle: two posts and a bar.
        for (float x : {-0.24f, 0.24f})
            appendMesh(m, engine::makeBox({0.1f, 0.38f, 0.1f}), place({x, 0.72f, 0}),
                       hex(0xC9CED6));
        appendMesh(m, engine::makeBox({0.58f, 0.1f, 0.1f}), place({0, 0.9f, 0}), hex(0xC9CED6));
        return m;
    });
    return mesh;
}

engine::MaterialRef whiteMaterial() {
    static engine::MaterialRef material = engine::makeMaterial(Color{});
    return material;
}

Mesh denMesh(int index) {
    Mesh m;
    lookRandom rnd(uint32_t(91 + index));
    // A trampled patch, a ring of stones and a banner pole behind it.
    appendMesh(m, engine::makeCylinder(2.2f, 0.04f, 12), place({0, 0.0f, 0}), hex(0x8A6A45));
    for (int i = 0; i < 7; ++i) {
        float a = 3.14159f * (0.15f + 0.7f * float(i) / 6.0f);
        Vec3 at{std::cos(a) * 2.3f, 0.15f, -std::sin(a) * 2.3f};
        appendMesh(m, lumpySphere(rnd.range(0.35f, 0.6f), 0.25f, uint32_t(index * 10 + i)),
                   place(at, rnd.range(0, 360), {1, 0.7f, 1}),
                   shade(hex(0x8E9399), rnd.range(-0.15f, 0.1f)));
    }
    appendMesh(m, engine::makeCylinder(0.07f, 3.2f, 6), place({1.4f, 0, -1.6f}), hex(0x6B4A2B));
    appendMesh(m, engine::makeBox({0.05f, 0.7f, 1.0f}), place({1.4f, 2.75f, -1.1f}), hex(0xD8443A));
    appendMesh(m, engine::makeCone(0.12f, 0.25f, 6), place({1.4f, 3.2f, -1.6f}), hex(0xF2C14E));
    return m;
}

// The dens' meshes, each made when first drawn.
engine::MeshSourceRef denSource(int index) {
    static engine::MeshSourceRef sources[3];
    engine::MeshSourceRef& source = sources[index % 3];
    if (!source) source = engine::meshSource([index] { return denMesh(index); });
    return source;
}

}  // namespace

const std::vector<engine::MaterialRef>& areaMaterials() {
    static const std::vector<engine::MaterialRef> materials = {
        engine::makeMaterial(kOpenTile),           // normal
        engine::makeMaterial(hex(0xFFE07A), true),  // under the finger: lit warm
        engine::makeMaterial(hex(0x8CF08C), true),  // a merge partner: glowing green
    };
    return materials;
}

void dressCamera(GameObject& camera) {
    camera.setTag("MainCamera");
    auto& lens = camera.addComponent<engine::Camera>();
    lens.fieldOfView = 55.0f;
    lens.nearClip = 0.5f;
    lens.farClip = 320.0f;
    lens.cullingMask = engine::kEveryLayer & ~(1u << gameLayer::preview);
}

void dressPreviewCamera(GameObject& camera) {
    auto& lens = camera.addComponent<engine::Camera>();
    lens.fieldOfView = 40.0f;
    lens.nearClip = 0.3f;
    lens.farClip = 20.0f;
    lens.cullingMask = 1u << gameLayer::preview;
    lens.overInterface = true;
    lens.depth = 1.0f;
}

void dressArea(GameObject& area, int index, const idleHeroGameManager& manager) {
    engine::Transform* outline = area.transform().find("areaOutline");
    engine::Transform* background = area.transform().find("areaBg");
    if (!outline || !background) return;
    // The board's look sits on the areas' parent: areas come and go only with the board.
    engine::Transform* parent = area.transform().parent();
    GameObject& board = parent ? parent->gameObject() : area;
    auto* look = board.getComponent<boardLook>();
    if (!look) {
        look = &board.addComponent<boardLook>();
        look->manager = &manager;
    }
    if (size_t(index) >= look->areas.size()) look->areas.resize(size_t(index) + 1);
    boardLook::area& shown = look->areas[size_t(index)];
    shown.tile = &background->gameObject().addComponent<MeshRenderer>(tileMesh(), areaMaterials()[0]);
    shown.edge = &outline->gameObject().addComponent<MeshRenderer>(edgeMesh(), whiteMaterial());
    GameObject& lock = area.scene().create("lockIcon", &area.transform());
    lock.transform().setLocalPosition({0, 0.12f, 0});
    lock.addComponent<MeshRenderer>(lockMesh(), whiteMaterial());
    lock.addComponent<engine::BlobShadow>().radius = 0.5f;
    shown.lock = &lock;
}

void dressSpawnPoint(GameObject& point, int index) {
    point.addComponent<MeshRenderer>(denSource(index), whiteMaterial());
}

}  // namespace game
