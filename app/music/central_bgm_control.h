#pragma once

#include "engine/core/component.h"

// The music player on the app root's child "CentralBGM". Playback arrives with the music player.
class CentralBGMControl : public engine::Component {};
