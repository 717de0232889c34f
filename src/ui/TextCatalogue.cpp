/*
 * Interface texts are looked up by key in one catalogue per language, with English filling the
 * gaps, and languages are matched to codes and system locales. Format and Counted both take their
 * pattern through Get, so the fallback holds for them too. The locale functions build on each
 * other: PreferredLanguage tries each locale through LanguageOfLocale, which ends in
 * LanguageFromCode.
 */
#include "ui/TextCatalogue.h"

#include "ui/detail/TextTables.h"

#include <algorithm>
#include <cctype>

TextCatalogue::TextCatalogue(Language language, std::vector<TextEntry> entries)
    : _language(language), _entries(std::move(entries)) {
    for (const TextEntry& entry : _entries) {
        // A key outside the range is skipped. A key without an entry stays empty, which is what
        // sends Get to the English text.
        const auto index = static_cast<std::size_t>(entry.key);
        // The first of two entries for a key holds: the test reports the second.
        if (index < TextKeyCount && !_byKey[index]) {
            _byKey[index] = entry.text;
        }
    }
}

const TextCatalogue& TextCatalogue::For(Language language) {
    // All four are built on the first call, whichever language is asked for, and live until the
    // program ends, so the returned reference can be kept.
    static const TextCatalogue english(Language::English, detail::EnglishTexts());
    static const TextCatalogue french(Language::French, detail::FrenchTexts());
    static const TextCatalogue german(Language::German, detail::GermanTexts());
    static const TextCatalogue italian(Language::Italian, detail::ItalianTexts());
    switch (language) {
    case Language::French:
        return french;
    case Language::German:
        return german;
    case Language::Italian:
        return italian;
    case Language::English:
        break;
    }
    return english;
}

std::optional<std::string_view> TextCatalogue::TryGet(TextKey key) const {
    const auto index = static_cast<std::size_t>(key);
    return index < TextKeyCount ? _byKey[index] : std::nullopt;
}

std::string_view TextCatalogue::Get(TextKey key) const {
    if (const auto text = TryGet(key)) {
        return *text;
    }
    // Without this test a key missing from English would make the English catalogue call itself
    // without end; it gives an empty text instead.
    if (_language != Language::English) {
        return For(Language::English).Get(key);
    }
    return {};
}

// Replaces each {name} that has a value: "{n} of {m}" with n = 4 and m = 5 gives "4 of 5". If a
// name is given twice, the first value counts.
std::string TextCatalogue::Format(TextKey key,
                                  const std::vector<std::pair<std::string_view, std::string>>& values) const {
    const std::string_view pattern = Get(key);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view name = pattern.substr(i + 1, close - i - 1);
                bool replaced = false;
                for (const auto& [placeholder, value] : values) {
                    if (placeholder == name) {
                        // A name goes in as it is: a brace in it is never read as a placeholder.
                        out += value;
                        replaced = true;
                        break;
                    }
                }
                if (replaced) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a brace that opens no known placeholder. Only that one character is
        // copied and the scan goes on behind it, so "{a{n}" with n = 4 gives "{a4".
        out += pattern[i++];
    }
    return out;
}

std::string TextCatalogue::Counted(TextKey one, TextKey many, int count,
                                   std::vector<std::pair<std::string_view, std::string>> values) const {
    // French counts nought as one ("0 bonne réponse"); the others only one itself.
    const bool single = _language == Language::French ? count == 0 || count == 1 : count == 1;
    // A caller's own "n" is kept, for instance one written in another form; count still picks the
    // wording.
    if (std::none_of(values.begin(), values.end(), [](const auto& value) { return value.first == "n"; })) {
        values.emplace_back("n", std::to_string(count));
    }
    return Format(single ? one : many, values);
}

std::string_view LanguageCode(Language language) {
    switch (language) {
    case Language::French:
        return "fr";
    case Language::German:
        return "de";
    case Language::Italian:
        return "it";
    case Language::English:
        break;
    }
    return "en";
}

// The match is exact, so "FR" finds nothing; LanguageOfLocale lowers the case first.
std::optional<Language> LanguageFromCode(std::string_view code) {
    for (Language language : AllLanguages) {
        if (LanguageCode(language) == code) {
            return language;
        }
    }
    return std::nullopt;
}

std::optional<Language> LanguageOfLocale(std::string_view locale) {
    // The language is the part before the region, script or encoding: "de" of "de_AT.UTF-8".
    std::string language;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        // The cast matters: std::tolower is undefined for negative values, which a plain char may
        // hold.
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return LanguageFromCode(language);
}

// The first locale with a known language wins: "pt_BR", "it_IT", "de_DE" gives Italian. An empty
// list gives English.
Language PreferredLanguage(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        if (const auto language = LanguageOfLocale(locale)) {
            return *language;
        }
    }
    return Language::English;
}
