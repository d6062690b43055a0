#pragma once
// The ads and the usage statistics in the scene: the SDK stand-ins set up from the scene
// data, the scheduler, both network wrappers and the analytics start-up on objects of their
// own, and the controls that start rewarded videos (the free coins, REVIVE).
#include <filesystem>

namespace engine {
class Scene;
}

namespace game {

struct sceneData;
class UIController;

// `saveFolder` is where the events file and the collector's queue go.
void buildAds(engine::Scene& scene, const sceneData& data, UIController& ui,
              const std::filesystem::path& saveFolder);

}  // namespace game
