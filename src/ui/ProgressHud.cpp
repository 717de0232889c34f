#include "ui/ProgressHud.h"

#include "contestants/Character.h"
#include "match/GameManager.h"
#include "match/LevelManager.h"

#include <algorithm>

namespace {

void SetIfChanged(const engine::WeakRef<engine::TextLabel>& label, const std::string& text) {
    if (engine::TextLabel* l = label.Get(); l != nullptr && l->Text() != text) {
        l->SetText(text);
    }
}

} // namespace

std::string ProgressHud::LevelText(int level) {
    return "Level " + std::to_string(level);
}

std::string ProgressHud::StandingText(int standing, int total) {
    return std::to_string(standing) + " of " + std::to_string(total) + " left";
}

std::string ProgressHud::WonText(int level) {
    return "Level " + std::to_string(level) + " won";
}

void ProgressHud::Refresh() {
    if (const LevelManager* levels = LevelManager::Instance.Get()) {
        const int level = levels->GetCurrentLevel();
        SetIfChanged(_levelText, LevelText(level));
        SetIfChanged(_wonText, WonText(level));
    }
    if (const GameManager* manager = GameManager::Instance.Get()) {
        const int standing =
            static_cast<int>(std::count_if(manager->_challengerList.begin(), manager->_challengerList.end(),
                                           [](const auto& entry) { return entry.Get() != nullptr; }));
        // The list only shrinks: its largest size is how many began.
        _total = std::max(_total, standing);
        SetIfChanged(_standingText, StandingText(standing, _total));
    }
}
