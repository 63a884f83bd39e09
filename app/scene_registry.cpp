#include "app/scene_registry.h"

void RegisterGameScenes() {}
