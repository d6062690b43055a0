// Headless builds have no sound device: they play on the silent backend.
#include "engine/audio/audio_backend.h"

namespace engine {

std::unique_ptr<AudioBackend> openAudioDevice() {
    return std::make_unique<SilentBackend>();
}

}  // namespace engine
