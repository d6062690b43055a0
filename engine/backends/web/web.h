#pragma once
// What the browser platform offers beyond engine/backends/platform.h, for the web app's
// start-up, which runs in steps between the page's tasks: each of these may wait for the
// browser's GPU process, so each gets a task of its own. Call them after initPlatform.

#include "engine/render/render.h"

namespace engine {

class Scene;

// Whether the renderer's shaders are built, asked without waiting where the browser can tell.
bool webShadersBuilt();
// Whether they built and can draw (waits for them); false when this WebGL cannot run them.
bool webShadersUsable();
// Whether the GPU has made the offscreen target that initPlatform asked for at the canvas's
// size, asked without waiting.
bool webFrameMade();
// Makes the offscreen target at the canvas's size, ahead of the first frame.
void webPrepareFrame();
// Works out the next piece of what the upload of a mesh made ahead (makeNextMeshAhead) needs;
// true once it is all worked out. May come before initPlatform.
bool webPrepareMeshAhead(const MeshRef& mesh);
// Works out the next piece of the coarser copies of meshes that the scene's first frame
// draws far off; true once they all are. May come before initPlatform.
bool webPrepareViewsAhead(Scene& scene);
// Gives the GPU its copy of a mesh made ahead (makeNextMeshAhead), ahead of the first frame.
void webUploadMeshAhead(const MeshRef& mesh);
// Whether the browser took the WebGL context away (its GPU process went); it does not come back.
bool webContextLost();

}  // namespace engine
