#pragma once
// The whole schedule API: behaviours with named operations, and the scheduler that calls them.
#include "engine/schedule/behaviour.h"
#include "engine/schedule/scheduler.h"
