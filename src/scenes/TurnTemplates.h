#pragma once

#include "engine/anim/AnimatorGraph.h"
#include "engine/core/Colour.h"

#include <string_view>

namespace engine {
class Scene;
class SceneObject;
class Templates;
} // namespace engine

// The object templates of a turn on screen, registered by these names.
inline constexpr std::string_view QuestionPanelTemplate = "QuestionPanel";
inline constexpr std::string_view TurnBannerTemplate = "TurnBanner";
inline constexpr std::string_view CharacterInfoCanvasTemplate = "CharacterInfoCanvas";
inline constexpr std::string_view PlayerContestantTemplate = "PlayerContestant";
inline constexpr std::string_view OpponentContestantTemplate = "OpponentContestant";

// Registers all five. The contestants find the label template by name when they are built, so
// any order of registration works as long as all are in before a scene instantiates one.
void RegisterTurnTemplates(engine::Templates& templates);

// One builder per template (each in its own source file).
engine::SceneObject& BuildQuestionPanel(engine::Scene& scene);
engine::SceneObject& BuildTurnBanner(engine::Scene& scene);
engine::SceneObject& BuildCharacterInfoCanvas(engine::Scene& scene);
engine::SceneObject& BuildPlayerContestant(engine::Scene& scene);
// An opponent dressed in palette colour paletteIndex (wrapping). A negative index, as the
// registered template passes, takes the number of opponents already in the scene, so opponents
// instantiated one after another by name each wear a different colour with nothing set after.
engine::SceneObject& BuildOpponentContestant(engine::Scene& scene, int paletteIndex);

// The friendly body colours of the opponents, in the order they are handed out.
engine::Colour OpponentBodyColour(int paletteIndex);

// The panel's controller: "Open" slides it up, "Close" down; a repeated trigger only consumes.
engine::AnimatorGraphPtr QuestionPanelGraph();
// A contestant's poses on the bools "Happy", "Sad" and "Fall".
engine::AnimatorGraphPtr ContestantPoseGraph();
