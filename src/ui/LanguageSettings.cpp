/*
 * Decides which language the interface speaks and keeps that choice in the engine's preferences.
 * ChooseAtLaunch settles it once from the request, the stored code and the system's locales, then
 * hands it to Set, which stores and traces it and refreshes the active scene's texts. Nothing is
 * cached here: Current decodes the stored code at each call, so Set must store before it
 * refreshes.
 */
#include "ui/LanguageSettings.h"

#include "engine/core/Engine.h"
#include "ui/LocalisedText.h"

#include <algorithm>

Language LanguageSettings::Current(engine::Engine& engine) {
    return LanguageFromCode(engine.Preferences().GetString(Key)).value_or(Language::English);
}

Language LanguageSettings::ChooseAtLaunch(engine::Engine& engine, std::optional<Language> asked,
                                          const std::vector<std::string>& systemLocales) {
    engine::PreferenceStore& preferences = engine.Preferences();
    std::optional<Language> chosen = asked;
    if (preferences.HasKey(Key)) {
        const std::optional<Language> stored = LanguageFromCode(preferences.GetString(Key, "\x01"));
        if (!stored) {
            // A hand edit or another version's value: not guessed at. The store keeps the file
            // as it is before English goes in; a whole number it reports itself as it replaces it.
            const bool number = preferences.GetInt(Key, 0) != 0 || preferences.GetInt(Key, 1) != 1;
            // Two reads with different fallbacks tell a stored number from other values: a stored
            // 0 comes back as 0 both times and so differs from 1, while a value that is no number
            // gives 0 and then 1.
            if (!number) {
                preferences.ReportUnusable(Key, "which is not a language the game speaks (en, fr, de, it); "
                                                "using English");
            }
            chosen = chosen.value_or(Language::English);
        } else if (!chosen) {
            chosen = stored;
        }
    } else if (!chosen) {
        chosen = PreferredLanguage(systemLocales);
        engine.GetLog().Info("First launch: the interface speaks " + std::string(LanguageCode(*chosen)) +
                             (systemLocales.empty() ? std::string(" (the system names no language)")
                                                    : " (the system prefers " + systemLocales.front() + ")"));
    }
    Set(engine, *chosen);
    return *chosen;
}

void LanguageSettings::Set(engine::Engine& engine, Language language) {
    const std::string_view code = LanguageCode(language);
    engine::PreferenceStore& preferences = engine.Preferences();
    // An unchanged code is not written again, though the trace and the refresh below still happen.
    if (!preferences.HasKey(Key) || preferences.GetString(Key, "\x01") != code) {
        preferences.SetString(Key, code);
    }
    engine.GetTrace().Write("language", {{"code", code}});
    for (LocalisedText* text : engine.ActiveScene().FindComponents<LocalisedText>(true)) {
        text->Refresh();
    }
}

Language LanguageSettings::Next(Language language) {
    const auto at = std::find(AllLanguages.begin(), AllLanguages.end(), language);
    // The end test comes first, so a language not in the list also gives the first one and at + 1
    // is never formed from end().
    return at == AllLanguages.end() || at + 1 == AllLanguages.end() ? AllLanguages.front() : *(at + 1);
}
