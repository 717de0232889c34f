#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// Builds a scene's objects, in a fixed order, into a fresh scene.
using SceneBuilder = std::function<void(Scene&)>;

// The scenes the game can load, by name.
class SceneRegistry {
public:
    void Register(std::string name, SceneBuilder builder) {
        _builders.insert_or_assign(std::move(name), std::move(builder));
    }
    const SceneBuilder* FindOrNull(std::string_view name) const {
        auto it = _builders.find(name);
        return it == _builders.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, builder] : _builders) {
            names.push_back(name);
        }
        return names;
    }

private:
    std::map<std::string, SceneBuilder, std::less<>> _builders;
};

} // namespace engine
