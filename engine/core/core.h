#pragma once
// The whole core API: objects, components, handles, the scene with its systems, clock and random
// numbers, the input of a frame and the device services.
#include "engine/core/component.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
