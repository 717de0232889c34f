/*
 * Serves a scene's flags by random draw, by name or by type. Results are copies, so callers hold
 * nothing that points into _flags.
 */
#include "contestants/FlagManager.h"

#include "engine/core/Engine.h"

engine::WeakRef<FlagManager> FlagManager::Instance;

void FlagManager::OnCreate() {
    Instance = this;
    if (_flags.empty()) {
        GetEngine().GetLog().Error("FlagManager: the scene gives it no flags; every contestant shows none");
    }
}

FlagInfo FlagManager::First() const {
    // An empty list is a set-up error: an empty picture beats reading past the end.
    return _flags.empty() ? FlagInfo{} : _flags.front();
}

FlagInfo FlagManager::GetRandomFlag() {
    if (_flags.empty()) {
        return {};
    }
    // The upper bound is excluded: five flags give an index from 0 to 3.
    const int index = GetEngine().GetRandom().Range(0, static_cast<int>(_flags.size()) - 1);
    return _flags[static_cast<std::size_t>(index)];
}

FlagInfo FlagManager::GetFlag(std::string_view type) const {
    for (const FlagInfo& flag : _flags) {
        if (FlagTypeName(flag.flagType) == type) {
            return flag;
        }
    }
    // An unknown or empty saved name ends up here, so a contestant still gets a flag.
    return First();
}

FlagInfo FlagManager::GetFlag(FlagType type) const {
    for (const FlagInfo& flag : _flags) {
        if (flag.flagType == type) {
            return flag;
        }
    }
    return First();
}
