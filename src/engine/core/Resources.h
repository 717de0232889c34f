#pragma once

#include "engine/core/Templates.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// What went wrong loading an asset: the resource path and the fault.
struct AssetError {
    std::string path;
    std::string fault;

    std::string Message() const { return path + ": " + fault; }
};

// A data asset: its resource path ("Questions/7"), its name (the last part, "7") and its content.
struct DataAsset {
    std::string path;
    std::string name;
    nlohmann::json data;
};

// Either a value or the error that prevented it.
template <class T> class AssetResult {
public:
    AssetResult(T value) : _value(std::move(value)) {}
    AssetResult(AssetError error) : _value(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<T>(_value); }
    explicit operator bool() const { return Ok(); }
    const T& Value() const { return std::get<T>(_value); }
    T& Value() { return std::get<T>(_value); }
    const AssetError& Error() const { return std::get<AssetError>(_value); }

private:
    std::variant<T, AssetError> _value;
};

// The resources folder: data assets by path and object templates by name. Resource paths are
// relative, use "/", never leave the folder ("..", absolute paths and backslashes are refused) and
// are at most MaxPathBytes long.
class Resources {
public:
    explicit Resources(std::filesystem::path root) : _root(std::move(root)) {}

    const std::filesystem::path& Root() const { return _root; }
    Templates& GetTemplates() { return _templates; }
    const Templates& GetTemplates() const { return _templates; }

    // The JSON data asset at path ("Questions/7" reads Questions/7.json). Anything wrong with it,
    // malformed or out-of-range numbers included, is an AssetError, never an exception.
    AssetResult<DataAsset> LoadData(std::string_view path, std::uint64_t maxBytes = MaxDataBytes) const;
    // The asset at path from its text, as LoadData reads it.
    static AssetResult<DataAsset> ParseData(std::string_view path, std::string_view text);
    // Far longer than any path of the game's assets; a longer one is a fault.
    static constexpr std::size_t MaxPathBytes = 200;
    // No data asset of the game comes near this; a larger file is a fault, not read.
    static constexpr std::uint64_t MaxDataBytes = 64u << 20;
    // The file of a resource with the given extension (".png", ".wav"), if the path is valid and it exists.
    AssetResult<std::filesystem::path> FindFile(std::string_view path, std::string_view extension) const;
    // Whether path is a well-formed resource path (see the class comment); the fault otherwise.
    static std::optional<std::string> PathFault(std::string_view path);
    // The last part of a resource path: its asset name.
    static std::string AssetName(std::string_view path);

    // A value made from the assets once a run and kept for the rest of it (a question parsed from
    // its file), so a loader used at every turn reads and parses each file once. key names the
    // kind of value and its path; make gives it (success or fault alike are kept).
    template <class T, class Make> std::shared_ptr<const T> Keep(const std::string& key, Make make) const {
        auto [it, fresh] = _kept.try_emplace(key);
        if (fresh) {
            it->second = std::shared_ptr<const T>(make());
        }
        return std::static_pointer_cast<const T>(it->second);
    }

private:
    std::filesystem::path _root;
    Templates _templates;
    mutable std::unordered_map<std::string, std::shared_ptr<const void>> _kept;
};

} // namespace engine
