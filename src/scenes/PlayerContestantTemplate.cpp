#include "scenes/ContestantDressing.h"
#include "scenes/TurnTemplates.h"

engine::SceneObject& BuildPlayerContestant(engine::Scene& scene) {
    // The player wears the warm coral of the default colours: the one the eye looks for.
    return *BuildDressedContestant(scene, "Player", ContestantColours{}).body.root;
}
