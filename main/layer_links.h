#pragma once

// A lower layer reaches a higher one only through hooks: the game catalog the lobby reads, the
// followers of the game's language, the parent area's openers. This installs them all; the
// program calls it at start and the test runtime after every reset of the process state.
void ConnectLayers();
