#pragma once

#include <span>
#include <string_view>

// The built-in joke user names, in table order (entries repeat: see below).
//
// A few favourites are listed twice so they are handed out twice as often.
// The last entry is special: the game holds it back until the pool refills,
// so it is a name that appears only once.
std::span<const std::string_view> FakeNameTable();
