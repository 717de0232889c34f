#pragma once

#include "contestants/FlagInfo.h"

#include <vector>

// Every flag of the game in the enumeration's order, each with its picture "Flags/<NAME>".
std::vector<FlagInfo> GameFlags();
