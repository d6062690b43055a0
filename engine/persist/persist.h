#pragma once
// The whole persistence API.
#include "engine/persist/preferences.h"
#include "engine/persist/save_serializer.h"
