#pragma once

// What a headless run of the game leaves behind, read back by the end-to-end tests.

#include "engine/core/Image.h"
#include "engine/platform/PngFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace run_output {

// The run's trace file, one record a line; none when it was never written.
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        records.push_back(nlohmann::json::parse(line));
    }
    return records;
}

// A screenshot the run saved; a failed expectation (and null) when it cannot be read.
inline std::shared_ptr<engine::Image> LoadShot(const std::filesystem::path& file) {
    std::string error;
    auto image = engine::LoadImageFile(file, error);
    EXPECT_NE(image, nullptr) << error;
    return image;
}

// The mean colour of the 5 x 5 square around (x, y) of a screenshot, 0..1 per channel.
inline glm::vec3 MeanColour(const engine::Image& image, int x, int y) {
    glm::vec3 sum{0.0f};
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const std::uint8_t* p = image.Pixels() + ((y + dy) * image.Width() + (x + dx)) * 4;
            sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
        }
    }
    return sum / 25.0f;
}

} // namespace run_output
