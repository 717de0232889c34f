#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class SceneObject;
class UiRect;

// The descendants of an interface root in layout order (depth first, children in order, inactive
// ones too), each with the entry whose rect it is laid out in. Laying out from it places every
// element exactly as a walk of the hierarchy would, without the walk and the component look-ups
// that were most of a headless frame's layout. Valid while the scene's StructureVersion is the
// one it was built at; the owner rebuilds it otherwise.
class LayoutPlan {
public:
    // Lists root's descendants as the hierarchy holds them now.
    void Build(const SceneObject& root);
    // Places each element in its parent's rect; the root's children in the rect min, size (the
    // root's units). An entry without a UiRect gives its children an empty rect at 0.
    void Run(glm::vec2 min, glm::vec2 size);
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        UiRect* rect;        // null: the object has none
        std::int32_t parent; // index of the entry it lies in; -1: the root
    };
    void Add(const SceneObject& object, std::int32_t parent);

    std::vector<Entry> _entries;
    // Each entry's laid-out rect (min corner and size), kept to spare the allocation each run.
    std::vector<glm::vec2> _mins;
    std::vector<glm::vec2> _sizes;
};

} // namespace engine
