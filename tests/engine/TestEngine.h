#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

// A fresh engine per test, with a throwaway data folder and a quiet log.
class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() / ("brainfall-test-" + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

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
