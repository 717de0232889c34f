#pragma once

namespace engine {
class Scene;
}

// Adds the interface demo to a scene: text in several scripts, tinted pictures, an animated
// badge, a button with a click counter and a text field, on a canvas of its own.
void AddUiShowcase(engine::Scene& scene);
