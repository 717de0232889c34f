/*
 * Flattens a hierarchy into a list once, so each layout is one forward loop in which a parent's
 * rect, stored earlier in the same pass, is ready when its children read it.
 */
#include "engine/ui/LayoutPlan.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void LayoutPlan::Build(const SceneObject& root) {
    _entries.clear();
    Add(root, -1);
    _mins.assign(_entries.size(), glm::vec2(0.0f));
    _sizes.assign(_entries.size(), glm::vec2(0.0f));
}

void LayoutPlan::Add(const SceneObject& object, std::int32_t parent) {
    for (SceneObject* child : object.Children()) {
        const auto index = static_cast<std::int32_t>(_entries.size());
        _entries.push_back({child->GetComponent<UiRect>(), parent});
        Add(*child, index);
    }
}

void LayoutPlan::Run(glm::vec2 min, glm::vec2 size) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        if (entry.rect == nullptr) {
            _mins[i] = glm::vec2(0.0f);
            _sizes[i] = glm::vec2(0.0f);
            continue;
        }
        const bool inRoot = entry.parent < 0;
        // For the root's children this is -1 turned into a huge index, which is why both reads
        // below hang on inRoot.
        const auto parent = static_cast<std::size_t>(entry.parent);
        entry.rect->Place(inRoot ? min : _mins[parent], inRoot ? size : _sizes[parent]);
        _mins[i] = entry.rect->RectMin();
        _sizes[i] = entry.rect->RectSize();
    }
}

} // namespace engine
