/*
 * Builds the "LevelCatapul" scene by passing its name to BuildLevelScene.
 */
#include "scenes/LevelCatapulScene.h"

#include "scenes/LevelBuilder.h"

void BuildLevelCatapulScene(engine::Scene& scene) {
    BuildLevelScene(scene, "LevelCatapul");
}
