#pragma once

#include "engine/core/game_object.h"

// Builds the app root's child "AuthParent": the dimming (child 0), the pop-up (child 1) with the
// spelled-out numbers, the nine round number buttons and the close button, and the gate itself.
engine::GameObject* BuildAuthParent(engine::GameObject* root);
