/*
 * Each frame the labels are filled from the level and match managers, then the pills under the
 * banner box are faded. Refresh skips the labels of a manager that isn't there, so they keep their
 * last text. A text is built once in the language in force, to compare with the label, and handed
 * on as a lambda that can build it in another. MakeWay works from screen boxes alone and shares no
 * state with Refresh.
 */
#include "ui/ProgressHud.h"

#include "contestants/Character.h"
#include "engine/anim/Animator.h"
#include "match/GameManager.h"
#include "match/LevelManager.h"
#include "ui/LanguageSettings.h"
#include "ui/LocalisedText.h"

#include <algorithm>
#include <utility>

namespace {

// compose is how the text is said in any language; text is what it says now.
void SetIfChanged(const engine::WeakRef<engine::TextLabel>& label, const std::string& text,
                  LocalisedText::Compose compose) {
    if (engine::TextLabel* l = label.Get(); l != nullptr && l->Text() != text) {
        LocalisedText::Show(*l, std::move(compose));
    }
}

struct ScreenBox {
    glm::vec2 min, max;
};

// Where a screen canvas's element lies, in the canvas's world units (window pixels).
ScreenBox OnScreen(const engine::UiRect& rect) {
    // RectMin is an offset from the object's position in its own units, so it is scaled before it
    // is added: position (100, 50), RectMin (-20, -10) and scale 2 give a min of (60, 30).
    const glm::vec2 scale(rect.Object().LossyScale());
    const glm::vec2 min = glm::vec2(rect.Object().Position()) + rect.RectMin() * scale;
    return {min, min + rect.RectSize() * scale};
}

// The comparisons are strict, so boxes that only touch do not overlap: 0 to 10 and 10 to 20 stay
// apart.
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

} // namespace

std::string ProgressHud::LevelText(int level, const TextCatalogue& texts) {
    return texts.Format(TextKey::HudLevel, {{"n", std::to_string(level)}});
}

std::string ProgressHud::StandingText(int standing, int total, const TextCatalogue& texts) {
    return texts.Format(TextKey::HudStanding,
                        {{"n", std::to_string(standing)}, {"m", std::to_string(total)}});
}

std::string ProgressHud::WonText(int level, const TextCatalogue& texts) {
    return texts.Format(TextKey::WinLine, {{"n", std::to_string(level)}});
}

void ProgressHud::Refresh() {
    const TextCatalogue& texts = LanguageSettings::Texts(GetEngine());
    if (const LevelManager* levels = LevelManager::Instance.Get()) {
        const int level = levels->GetCurrentLevel();
        SetIfChanged(_levelText, LevelText(level, texts),
                     [level](const TextCatalogue& t) { return LevelText(level, t); });
        SetIfChanged(_wonText, WonText(level, texts),
                     [level](const TextCatalogue& t) { return WonText(level, t); });
    }
    if (const GameManager* manager = GameManager::Instance.Get()) {
        const int listed =
            static_cast<int>(std::count_if(manager->_challengerList.begin(), manager->_challengerList.end(),
                                           [](const auto& entry) { return entry.Get() != nullptr; }));
        // The list only shrinks: its largest size is how many began.
        _total = std::max(_total, listed);
        // The player stays in the list after a fall: falling is leaving all the same.
        const int standing = static_cast<int>(std::count_if(
            manager->_challengerList.begin(), manager->_challengerList.end(), [](const auto& entry) {
                // A contestant without an animator counts as standing. If five began, one entry no
                // longer resolves and the player has fallen, listed is 4, _total stays 5 and
                // standing is 3.
                const Character* c = entry.Get();
                const engine::Animator* a = c != nullptr ? c->_animator.Get() : nullptr;
                return c != nullptr && (a == nullptr || !a->GetBool("Fall"));
            }));
        SetIfChanged(
            _standingText, StandingText(standing, _total, texts),
            [standing, total = _total](const TextCatalogue& t) { return StandingText(standing, total, t); });
    }
}

void ProgressHud::MakeWay() {
    const engine::UiRect* box = _makeWayFor.Get();
    // An invisible box (the banner waits off screen, see-through) is no reason to hide.
    const bool boxShown = box != nullptr && box->alpha > 0.0f && box->Object().ActiveInHierarchy();
    // The share of a whole fade that this frame covers: 0.03 s of 0.15 s gives 0.2, so five such
    // frames finish it. A fade time of zero or less jumps in one frame and avoids the division.
    const float step = _fadeSeconds > 0.0f ? DeltaTime() / _fadeSeconds : 1.0f;
    for (const auto& pillRef : _pills) {
        engine::UiRect* pill = pillRef.Get();
        if (pill == nullptr) {
            continue;
        }
        // boxShown is tested first because it also proves that box is not null.
        const bool covered = boxShown && Overlap(OnScreen(*box), OnScreen(*pill));
        // The step starts from the present alpha, so a pill uncovered halfway through its fade
        // turns back from there without a jump.
        pill->alpha = std::clamp(pill->alpha + (covered ? -step : step), 0.0f, 1.0f);
    }
}
