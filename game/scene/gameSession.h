#pragma once
// One run of the game: its scene data, save folder and scene, and what the scripted driver
// asks of it. The headless app, the tests and the tools all start the game through this.
#include <cstdint>
#include <filesystem>

#include "engine/core/scene.h"
#include "engine/persist/save_serializer.h"
#include "engine/driver/driver.h"
#include "game/core/sceneData.h"

namespace game {

class gameSession {
public:
    // Builds the scene and runs its first frame, so the game has started (menu shown). A
    // windowed app gives its platform's `device`; else the scene's recording one serves. With
    // `startNow` false the first frame waits for the first tickFrame (the web build runs the
    // two in tasks of their own, so neither holds the page long).
    gameSession(sceneData data, const std::filesystem::path& saveFolder, uint32_t seed,
                engine::Screen screen = {}, engine::Device* device = nullptr,
                bool startNow = true);
    gameSession(const gameSession&) = delete;
    gameSession& operator=(const gameSession&) = delete;

    engine::Scene& scene() { return scene_; }
    engine::SaveSerializer& store() { return store_; }
    // One frame: the driver's fixed length, or the real time a windowed app measured (the
    // scene's clock keeps a stall from becoming one huge step).
    void tickFrame(float delta = engine::Driver::frameDelta) { scene_.tick(delta); }
    // The driver's `state`, `set`, `query` and `press`.
    engine::DriverHooks driverHooks();

private:
    sceneData data_;
    engine::SaveSerializer store_;
    engine::Scene scene_;
};

// The driver's state object: gameData, manager, counts and shown.
nlohmann::json gameState();
// The driver's `set OBJECT.FIELD VALUE` for gameData and manager; empty on success.
std::optional<std::string> setGameField(const std::string& object, const std::string& field,
                                        const std::string& value);

}  // namespace game
