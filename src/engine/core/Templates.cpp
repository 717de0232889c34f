/*
 * Stores object templates in a map by name; registering a name again replaces the earlier one.
 */
#include "engine/core/Templates.h"

namespace engine {

void Templates::Register(ObjectTemplate objectTemplate) {
    // Copied, not moved, so the stored template keeps its own name.
    std::string key = objectTemplate.name;
    _templates.insert_or_assign(std::move(key), std::move(objectTemplate));
}

void Templates::Register(std::string name, std::function<SceneObject&(Scene&)> build) {
    Register(ObjectTemplate{std::move(name), std::move(build)});
}

const ObjectTemplate* Templates::FindOrNull(std::string_view name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

} // namespace engine
