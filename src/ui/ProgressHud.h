#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "ui/TextCatalogue.h"

#include <string>
#include <vector>

// How far the player has come, kept small in a corner: the level counter as the save data keeps
// it ("Level 7") and the contestants still in the match ("4 of 5 left"), and on the win card which
// level was won. Each label is optional; texts are only set when they change.
// The turn banner passes over the same corners: a pill it covers fades out until it has gone, so
// no sliver of a pill shows beside the box.
class ProgressHud : public engine::Component {
public:
    engine::WeakRef<engine::TextLabel> _levelText;
    engine::WeakRef<engine::TextLabel> _standingText;
    engine::WeakRef<engine::TextLabel> _wonText;
    // The pills that make way, and the box they make way for (both on screen canvases); optional.
    std::vector<engine::WeakRef<engine::UiRect>> _pills;
    engine::WeakRef<engine::UiRect> _makeWayFor;
    float _fadeSeconds = 0.15f;

    // The texts for a level counter and a count of contestants still in and at the start.
    static std::string LevelText(int level,
                                 const TextCatalogue& texts = TextCatalogue::For(Language::English));
    static std::string StandingText(int standing, int total,
                                    const TextCatalogue& texts = TextCatalogue::For(Language::English));
    static std::string WonText(int level, const TextCatalogue& texts = TextCatalogue::For(Language::English));

protected:
    void OnFrame() override {
        Refresh();
        MakeWay();
    }
    // At creation too: a level that opens behind the pause menu shows its corners filled.
    void OnCreate() override { Refresh(); }
    void OnFirstFrame() override { Refresh(); }

private:
    void Refresh();
    void MakeWay();

    int _total = 0;
};
