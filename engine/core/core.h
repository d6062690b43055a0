#pragma once
// The whole core API: objects, components, the scene and its clock and random numbers.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/input.h"
#include "engine/pool/pool.h"
#include "engine/schedule/scheduler.h"
