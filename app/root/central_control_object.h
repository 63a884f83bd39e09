#pragma once

#include "engine/core/game_object.h"

// Builds the app root "CentralControl" with its overlay children, as the splash scene holds it.
engine::GameObject* BuildCentralControl();
