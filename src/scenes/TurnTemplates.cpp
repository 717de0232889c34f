/*
 * Ties each turn template name to the function that builds it, so that scenes can instantiate the
 * objects by name.
 */
#include "scenes/TurnTemplates.h"

#include "engine/core/Templates.h"

void RegisterTurnTemplates(engine::Templates& templates) {
    templates.Register(std::string(QuestionPanelTemplate), BuildQuestionPanel);
    templates.Register(std::string(TurnBannerTemplate), BuildTurnBanner);
    templates.Register(std::string(CharacterInfoCanvasTemplate), BuildCharacterInfoCanvas);
    templates.Register(std::string(PlayerContestantTemplate), BuildPlayerContestant);
    // A registered builder receives just the scene, so the lambda supplies the palette index.
    templates.Register(
        std::string(OpponentContestantTemplate),
        [](engine::Scene& scene) -> engine::SceneObject& { return BuildOpponentContestant(scene, -1); });
}
