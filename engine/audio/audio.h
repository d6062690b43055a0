#pragma once
// The whole audio API: clips, the sources that play them, the scene's Audio system with the
// global listener and the frame's sound step, the device backends (one that opens late) and
// the synthesiser.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/late_device.h"
#include "engine/audio/synth.h"
