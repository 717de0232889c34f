// The preference store reading any file and saving over it: what it keeps reads back the same
// (checksum and all),
// a save stays small whatever the file nested, and nothing it kept is lost across a restart.
#include "FuzzCheck.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path Folder() {
    // Memory-backed when the system has it: every input writes and flushes files.
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("brainfall-fuzz-preferences-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::DecodedPreferences decoded = engine::PreferenceStore::Decode(text);
    const std::string encoded = engine::PreferenceStore::Encode(decoded.values);
    const engine::DecodedPreferences again = engine::PreferenceStore::Decode(encoded);
    FUZZ_CHECK(again.fault.empty() && again.dropped.empty() && again.repeated.empty() && again.checksummed);
    FUZZ_CHECK(again.values == decoded.values);
    // Escaping a control character takes six bytes; nothing else grows more, but for the checksum.
    FUZZ_CHECK(encoded.size() <= 6 * size + 64);
    FUZZ_CHECK(encoded.size() <= engine::PreferenceStore::MaxFileBytes);
    for (const auto& [key, value] : decoded.values.items()) {
        FUZZ_CHECK(value.is_string() || value.is_number_integer());
    }

    const std::filesystem::path file = Folder() / "preferences.json";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    {
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::Log log;
    log.SetEcho(false);
    {
        engine::PreferenceStore store(file, log);
        store.SetInt("FuzzCounter", 7);
    }
    engine::PreferenceStore restarted(file, log);
    FUZZ_CHECK(restarted.GetInt("FuzzCounter") == 7);
    if (decoded.fault.empty()) {
        for (const auto& [key, value] : decoded.values.items()) {
            if (key == "FuzzCounter") {
                continue;
            }
            // Fallbacks that differ from the value, so a lost key cannot pass for a kept one.
            FUZZ_CHECK(restarted.HasKey(key));
            if (value.is_string()) {
                const std::string kept = value.get<std::string>();
                FUZZ_CHECK(restarted.GetString(key, kept + "?") == kept);
            } else {
                const int kept = value.get<int>();
                FUZZ_CHECK(restarted.GetInt(key, kept ^ 1) == kept);
            }
        }
    }
    return 0;
}
