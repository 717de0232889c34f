#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Scene;
class SceneObject;

// An object template: a named factory that builds a fresh copy of an object hierarchy in a scene
// and returns its root (top level, not yet placed). Copied into scenes with Scene::Instantiate.
struct ObjectTemplate {
    std::string name;
    std::function<SceneObject&(Scene&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// The templates of the resources folder, registered by name.
class Templates {
public:
    void Register(ObjectTemplate objectTemplate);
    void Register(std::string name, std::function<SceneObject&(Scene&)> build);
    // The template of that name, or null.
    const ObjectTemplate* FindOrNull(std::string_view name) const;

private:
    std::map<std::string, ObjectTemplate, std::less<>> _templates;
};

} // namespace engine
