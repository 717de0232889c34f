#pragma once

#include <string>
#include <string_view>

// The name as the player meant it: white space around it (spaces, tabs, no-break and wide
// spaces) left out, so "   " is no name and " Ann " is "Ann". Space inside the name stays.
std::string TrimmedName(std::string_view name);
