#pragma once

#include "ui/TextCatalogue.h"

#include <vector>

// Each language's entries, one file each (ui/detail/Texts<Language>.cpp), so a translator finds
// them together.
namespace detail {
std::vector<TextEntry> EnglishTexts();
std::vector<TextEntry> FrenchTexts();
std::vector<TextEntry> GermanTexts();
std::vector<TextEntry> ItalianTexts();
} // namespace detail
