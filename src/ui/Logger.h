#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <utility>
#include <vector>

// An on-screen list of named values, one "key: value" line each, in the order keys first came.
class Logger : public engine::Component {
public:
    engine::WeakRef<engine::TextLabel> _logLabel;

    // Sets the value shown for key (a new key goes last, a known one keeps its line) and redraws.
    void AddLog(const std::string& key, const std::string& log);

private:
    // Few keys: a list keeps first-insertion order without a second index.
    std::vector<std::pair<std::string, std::string>> _logMap;
};
