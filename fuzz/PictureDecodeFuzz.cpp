// Any file in place of a picture, read as the game reads it (libpng's decoder behind the
// header's bounds): a picture within the bounds, or a reason; never a decode of a bomb.
#include "FuzzCheck.h"
#include "engine/core/PngHeader.h"
#include "engine/platform/PngFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        return base / ("brainfall-fuzz-picture-" + std::to_string(::getpid()) + ".png");
    }();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const auto image = engine::LoadImageFile(file, error);
    if (image == nullptr) {
        FUZZ_CHECK(!error.empty());
    } else {
        FUZZ_CHECK(image->Width() > 0 && image->Width() <= engine::MaxPictureSide);
        FUZZ_CHECK(image->Height() > 0 && image->Height() <= engine::MaxPictureSide);
        FUZZ_CHECK(static_cast<std::uint64_t>(image->Width()) * static_cast<std::uint64_t>(image->Height()) <=
                   engine::MaxPicturePixels);
    }
    return 0;
}
