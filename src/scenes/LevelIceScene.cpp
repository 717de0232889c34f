/*
 * Builds the "LevelIce" scene by passing its name to BuildLevelScene.
 */
#include "scenes/LevelIceScene.h"

#include "scenes/LevelBuilder.h"

void BuildLevelIceScene(engine::Scene& scene) {
    BuildLevelScene(scene, "LevelIce");
}
