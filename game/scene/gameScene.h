#pragma once
// Builds the game's scene: the objects at the paths the game finds them by, the templates of
// the things that come and go, and the wiring of the scene's controls to the manager.
namespace engine {
class Scene;
class SaveSerializer;
}  // namespace engine

namespace game {

struct sceneData;

// The whole scene; `store` keeps the save file and must outlive the scene.
void buildGameScene(engine::Scene& scene, const sceneData& data, engine::SaveSerializer& store);

}  // namespace game
