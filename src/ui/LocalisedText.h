#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "ui/TextCatalogue.h"

#include <functional>
#include <string>

namespace engine {
class TextLabel;
}

// What a label says, kept as how to say it in any language, so that a change of language shows
// on every label of the scene at once (LanguageSettings::Set refreshes them all).
class LocalisedText : public engine::Component {
public:
    using Compose = std::function<std::string(const TextCatalogue&)>;

    // Shows on label what compose gives in the current language, and again after every change of
    // language. The label's object carries the LocalisedText (added the first time).
    static void Show(engine::TextLabel& label, Compose compose);
    // The key's entry, as it is.
    static void Show(engine::TextLabel& label, TextKey key);

    // Sets the label's text again in the current language.
    void Refresh();
    // What the label is to say in the current language, before any fitting cuts it.
    std::string Composed() const;

private:
    engine::WeakRef<engine::TextLabel> _label;
    Compose _compose;
};
