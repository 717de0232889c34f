#pragma once

#include "TempFolder.h"
#include "engine/core/Engine.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A fresh engine per test, with a throwaway data folder and a quiet log.
using test_support::TempFolder;

inline std::unique_ptr<engine::Engine> MakeTestEngine(const std::filesystem::path& dataFolder = {},
                                                      const std::filesystem::path& assetsFolder = {}) {
    engine::EngineConfig config;
    config.seed = 1234;
    config.dataFolder = dataFolder;
    config.assetsFolder = assetsFolder;
    config.echoLog = false;
    return std::make_unique<engine::Engine>(config);
}

// Every line of a JSON-lines file, parsed.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> records;
    while (std::getline(in, line)) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}
