#pragma once

#include "ui/TextCatalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

// The language the interface speaks, kept with the save data under Key as its code ("fr").
class LanguageSettings {
public:
    LanguageSettings() = delete;

    static constexpr std::string_view Key = "Language";

    // The stored language; English when none is stored or the value is none the game speaks.
    static Language Current(engine::Engine& engine);
    static const TextCatalogue& Texts(engine::Engine& engine) { return TextCatalogue::For(Current(engine)); }
    // At launch, before the first scene: the language asked for (the command line), else the
    // stored one, else (the first launch) the first of the system's locales the game speaks, else
    // English. A stored value that is not a language code is reported, its file kept aside, and
    // English stored in its place. Stores the choice when it differs and traces it.
    static Language ChooseAtLaunch(engine::Engine& engine, std::optional<Language> asked,
                                   const std::vector<std::string>& systemLocales);
    // Stores the language (when it differs), traces it and shows the active scene's texts in it
    // at once.
    static void Set(engine::Engine& engine, Language language);
    // The language after this one, English again after the last: what the menu's row steps to.
    static Language Next(Language language);
};
