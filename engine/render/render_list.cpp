// The scene's list of enabled renderers, kept in step by the renderers themselves.
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/render.h"

namespace engine {

void Renderer::onEnable() {
    scene().system<RenderList>().add(*this);
    rendererEnabled();
}

void Renderer::onDisable() {
    if (RenderList* list = scene().findSystem<RenderList>()) list->remove(*this);
    rendererDisabled();
}

void RenderList::add(Renderer& renderer) {
    if (renderer.listIndex_ >= 0) return;
    renderer.listIndex_ = int(renderers_.size());
    renderers_.push_back(&renderer);
}

// Swap with the last: drawing order among opaque meshes does not matter, and this keeps a
// despawn O(1).
void RenderList::remove(Renderer& renderer) {
    int index = renderer.listIndex_;
    if (index < 0) return;
    assert(renderers_[size_t(index)] == &renderer && "RenderList out of step with a renderer");
    Renderer* last = renderers_.back();
    renderers_[size_t(index)] = last;
    last->listIndex_ = index;
    renderers_.pop_back();
    renderer.listIndex_ = -1;
}

void RenderList::forget(GameObject& object) {
    // Disabling took them out already; this keeps a renderer of a destroyed object from
    // lingering if it was never disabled.
    for (auto& component : object.components())
        if (auto* renderer = asA<Renderer>(*component)) remove(*renderer);
}

void RenderList::clear() {
    for (Renderer* renderer : renderers_) renderer->listIndex_ = -1;
    renderers_.clear();
}

}  // namespace engine
