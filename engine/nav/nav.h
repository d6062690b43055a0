#pragma once
// The whole navigation API: agents and the system that moves them.
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
