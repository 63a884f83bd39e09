#pragma once

#include "engine/core/game_object.h"

// Builds the app root's child "CentralBGM": the music player, switched off until the splash
// enables it, its source routed through the music mixer group, the main clip, and the child
// "CrossSceneAudio" whose source plays the click sounds of every scene.
engine::GameObject* BuildCentralBGM(engine::GameObject* root);
