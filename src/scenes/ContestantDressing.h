#pragma once

#include "scenes/ContestantBody.h"

class Character;

// The contestant every contestant template starts from: the ragdoll body given primitive meshes
// in its colours, a Character with its label template and an animator playing the poses.
struct DressedContestant {
    ContestantBody body;
    Character* character = nullptr;
};

DressedContestant BuildDressedContestant(engine::Scene& scene, const std::string& name,
                                         const ContestantColours& colours);
