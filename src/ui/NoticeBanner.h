#pragma once

#include "engine/core/Component.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/TextLabel.h"
#include "ui/TextCatalogue.h"

#include <string>

// Shows the engine's player notices (a save that cannot be written, the game's files broken) in a
// box over the scene while there is one; the box is hidden otherwise. Both fields are set in the
// scene.
class NoticeBanner : public engine::Component {
public:
    engine::WeakRef<engine::SceneObject> _box;
    engine::WeakRef<engine::TextLabel> _text;

    // What the notice says in the language of texts.
    static std::string Say(const engine::PlayerNotices::Shown& notice, const TextCatalogue& texts);

protected:
    void OnCreate() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    void Refresh();
};
