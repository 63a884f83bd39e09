#pragma once

// Registers every scene builder and object template of the game with the engine.
void RegisterGameScenes();
