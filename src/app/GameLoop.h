#pragma once

#include "app/LaunchOptions.h"

// Starts the engine and the game's scenes and runs frames until the game quits.
// Returns the process exit code.
int RunGame(const LaunchOptions& options);
