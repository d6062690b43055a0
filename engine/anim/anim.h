#pragma once
// The whole animation API: state machine definitions shared by a template's instances, the
// animator component that plays one, and the scene system that steps them.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_definition.h"
