#include "engine/core/Resources.h"

#include "engine/core/RegularFile.h"

namespace engine {

namespace {

// The reader's messages quote what it read last; one bad asset must not flood a report with it.
std::string Shortened(std::string message) {
    constexpr std::size_t MaxLength = 300;
    if (message.size() <= MaxLength) {
        return message;
    }
    std::size_t cut = MaxLength;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0u) == 0x80u) {
        --cut; // not inside a UTF-8 sequence
    }
    message.resize(cut);
    return message + "…";
}

} // namespace

std::optional<std::string> Resources::PathFault(std::string_view path) {
    if (path.empty()) {
        return "the resource path is empty";
    }
    if (path.size() > MaxPathBytes) {
        return "a resource path of " + std::to_string(path.size()) + " bytes is longer than the " +
               std::to_string(MaxPathBytes) + " allowed";
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        return "a resource path must be relative and use '/'";
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return "a resource path may not hold empty, '.' or '..' parts";
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string Resources::AssetName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

AssetResult<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                       std::string_view extension) const {
    if (auto fault = PathFault(path)) {
        // The path is quoted in messages: a long one only in part.
        return AssetError{Shortened(std::string(path)), *fault};
    }
    std::filesystem::path file = _root / (std::string(path) + std::string(extension));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return AssetError{std::string(path), "no such asset (looked for " + file.string() + ")"};
    }
    return file;
}

AssetResult<DataAsset> Resources::ParseData(std::string_view path, std::string_view text) {
    // The JSON reader stops at a NUL as at the end of the text, and would ignore what follows.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return AssetError{std::string(path), "malformed JSON: a NUL byte at offset " + std::to_string(nul)};
    }
    try {
        return DataAsset{std::string(path), AssetName(path), nlohmann::json::parse(text)};
    } catch (const nlohmann::json::exception& error) {
        // Parse errors, and numbers out of range (1e400), alike.
        return AssetError{std::string(path), "malformed JSON: " + Shortened(error.what())};
    } catch (const std::exception& error) {
        return AssetError{std::string(path), "cannot be loaded: " + Shortened(error.what())};
    }
}

AssetResult<DataAsset> Resources::LoadData(std::string_view path, std::uint64_t maxBytes) const {
    auto file = FindFile(path, ".json");
    if (!file) {
        return file.Error();
    }
    const FileRead read = ReadRegularFile(file.Value(), maxBytes);
    if (!read.Ok()) {
        return AssetError{std::string(path), "cannot be read: " + read.error};
    }
    return ParseData(path, read.bytes);
}

} // namespace engine
