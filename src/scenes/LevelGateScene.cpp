/*
 * Builds the "LevelGate" scene by passing its name to BuildLevelScene.
 */
#include "scenes/LevelGateScene.h"

#include "scenes/LevelBuilder.h"

void BuildLevelGateScene(engine::Scene& scene) {
    BuildLevelScene(scene, "LevelGate");
}
