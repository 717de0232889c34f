#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace test_support {

// A folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
public:
    TempFolder() {
        static std::random_device device;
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

} // namespace test_support
