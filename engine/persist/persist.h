#pragma once
// The whole persistence API.
#include "engine/persist/data_folder.h"
#include "engine/persist/plain_file.h"
#include "engine/persist/preferences.h"
#include "engine/persist/save_serializer.h"
