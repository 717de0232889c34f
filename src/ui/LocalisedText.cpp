/*
 * Keeps, beside a label, the function that words it, and runs that function again on each Refresh
 * with the catalogue of the current language. Both forms of Show end in the same path: store the
 * label and the function, then refresh.
 */
#include "ui/LocalisedText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "ui/LanguageSettings.h"

#include <utility>

void LocalisedText::Show(engine::TextLabel& label, Compose compose) {
    LocalisedText* text = label.Object().GetComponent<LocalisedText>();
    if (text == nullptr) {
        text = &label.Object().AddComponent<LocalisedText>();
    }
    // A second Show on the same object replaces what the first one left.
    text->_label = label;
    text->_compose = std::move(compose);
    text->Refresh();
}

void LocalisedText::Show(engine::TextLabel& label, TextKey key) {
    Show(label, [key](const TextCatalogue& texts) { return std::string(texts.Get(key)); });
}

void LocalisedText::Refresh() {
    if (engine::TextLabel* label = _label.Get(); label != nullptr && _compose) {
        label->SetText(Composed());
    }
}

std::string LocalisedText::Composed() const {
    return _compose ? _compose(LanguageSettings::Texts(GetEngine())) : std::string();
}
