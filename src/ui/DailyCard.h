#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

class MatchSummary;

// The daily arena on the end cards. On an ordinary level each card's side button (or the D key)
// goes to today's arena. On a daily arena the result is kept as the day's when it is its best, is
// traced and logged as the line to share, shown small above the buttons, and the side button (or
// S) copies that line to the clipboard ("Copied" once it is there).
class DailyCard : public engine::Component {
public:
    // Set in the scene.
    engine::WeakRef<MatchSummary> _summary;
    engine::WeakRef<engine::SceneObject> _winPage;
    engine::WeakRef<engine::SceneObject> _losePage;
    engine::WeakRef<engine::Button> _winButton;
    engine::WeakRef<engine::Button> _loseButton;
    engine::WeakRef<engine::TextLabel> _winCaption;
    engine::WeakRef<engine::TextLabel> _loseCaption;
    // Each card's small line above its buttons: on a daily, the line Share copies.
    engine::WeakRef<engine::TextLabel> _winNote;
    engine::WeakRef<engine::TextLabel> _loseNote;
    // The level's short name, as the shared line says it ("ice").
    std::string _levelKind;

    // The line to share; empty until a daily arena's card shows.
    const std::string& ShareLine() const { return _shareLine; }
    // Fades to today's arena (in the player's time zone); once.
    void GoToToday();
    // Copies the share line to the clipboard; nothing before there is one.
    void Share();

protected:
    // The side buttons say and do what this level's kind of card offers.
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool CardShown() const;
    void Record();
    void Caption(bool copied);

    bool _daily = false;
    bool _leaving = false;
    bool _recorded = false;
    std::string _shareLine;
};
