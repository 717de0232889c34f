#include "ui/SetName.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "match/LevelManager.h"
#include "ui/DrawnLength.h"
#include "ui/Logger.h"
#include "ui/TrimmedName.h"

void SetName::OnButtonClick() {
    if (_confirmed) {
        return;
    }
    const std::string name = TrimmedName(_input->Text());
    if (!Acceptable(_input->Text())) {
        ++_refusals;
        return;
    }
    const glm::vec3 marker = _rayTarget->Position();
    const std::vector<engine::UiHit> hits = engine::RaycastUi(GetScene(), {marker.x, marker.y});
    if (Logger* logger = _logger.Get()) {
        logger->AddLog("RayCount", std::to_string(hits.size()));
    }
    if (hits.empty()) {
        return;
    }
    // One write: a stored name skips this screen for good, so it must never be saved without its flag.
    GetEngine().Preferences().SetStrings({{"PlayerName", name}, {"PlayerFlag", hits.front().name}});
    if (Logger* logger = _logger.Get()) {
        logger->AddLog("Flag", hits.front().name);
    }
    _confirmed = true;
    _levelManager->LoadNextLevel();
}

bool SetName::Acceptable(std::string_view typed) {
    // Trimmed of white space, and of characters that draw nothing, a name must still show three.
    return DrawnLength(TrimmedName(typed)) >= MinimumNameLength;
}
